#!/usr/bin/env python3
"""Counts the drawing-entity tables of DXF files the way the reader fills them, written
independently of the C++ reader, and compares with `zole-cli info --json`.

usage: count_dxf_tables.py ZOLE_CLI FILE.dxf...   (exit 1 on any difference)
       count_dxf_tables.py --print FILE.dxf...
"""
import json
import re
import subprocess
import sys

TABLES = ["DxfLines", "DxfCircles", "DxfArcs", "DxfPolylines", "DxfVertices", "DxfTexts",
          "DxfEllipses", "DxfInserts", "DxfFaces", "DxfPoints", "DxfBlocks", "DxfBlockLines",
          "DxfBlockCircles", "DxfBlockArcs", "DxfBlockPolylines", "DxfBlockVertices",
          "DxfBlockTexts", "DxfBlockEllipses", "DxfBlockInserts", "DxfLayers", "DxfViews"]

KIND = {"LINE": "Lines", "CIRCLE": "Circles", "ARC": "Arcs", "LWPOLYLINE": "Polylines",
        "POLYLINE": "Polylines", "TEXT": "Texts", "ATTRIB": "Texts", "MTEXT": "Texts",
        "ELLIPSE": "Ellipses", "INSERT": "Inserts", "3DFACE": "Faces"}


def pairs(path):
    with open(path, "rb") as f:
        lines = re.split(rb"\r\n|\r|\n", f.read())
    if lines and lines[-1] == b"":
        lines.pop()
    for i in range(0, len(lines), 2):
        code = lines[i].strip(b" \t")
        value = lines[i + 1] if i + 1 < len(lines) else b""
        if i + 1 >= len(lines) and code == b"":
            return
        yield int(code), value.decode("latin-1")
        if int(code) == 0 and value == b"EOF":
            return


def records(path):
    """(section, entity type, [(code, value)...], in block) for every code-0 record."""
    section, pending, in_block = None, False, False
    current = None
    for code, value in pairs(path):
        if code == 0:
            if current:
                yield current
            current = None
            if value in ("SECTION", "ENDSEC"):
                pending, section, in_block = value == "SECTION", None, False
                continue
            pending = False
            if section == "BLOCKS":
                if value == "BLOCK":
                    in_block = True
                    current = (section, "BLOCK", [], False)
                elif value == "ENDBLK":
                    in_block = False
                elif in_block:
                    current = (section, value, [], True)
            else:
                current = (section, value, [], False)
        elif pending and code == 2:
            section, pending = value, False
        elif current:
            current[2].append((code, value))
    if current:
        yield current


def count(path):
    n = {t: 0 for t in TABLES}
    layers = []  # names in order of appearance
    table = None
    colour_layers = []
    polyline_open = False
    for section, kind, groups, in_block in records(path):
        if section == "TABLES":
            if kind == "TABLE":
                table = dict(groups).get(2)
            elif kind == "LAYER" and table == "LAYER":
                layers.append(dict(groups).get(2, ""))
            elif kind == "VIEW" and table == "VIEW":
                n["DxfViews"] += 1
            continue
        if section == "BLOCKS" and kind == "BLOCK":
            n["DxfBlocks"] += 1
            polyline_open = False
            continue
        if section not in ("ENTITIES", "BLOCKS"):
            continue
        prefix = "DxfBlock" if in_block else "Dxf"
        if polyline_open:
            if kind == "VERTEX":
                n[prefix + "Vertices"] += sum(1 for c, _ in groups if c == 10)
                continue
            polyline_open = False
            if kind == "SEQEND":
                continue
        if kind == "POINT":
            n["DxfPoints"] += 1
            continue
        if kind not in KIND or (in_block and kind == "3DFACE"):
            continue
        if kind in ("TEXT", "ATTRIB", "MTEXT"):
            if not "".join(v for c, v in groups if c in (1, 3)):
                continue
        n[prefix + KIND[kind]] += 1
        if kind == "LWPOLYLINE":
            n[prefix + "Vertices"] += sum(1 for c, _ in groups if c == 10)
        if kind == "POLYLINE":
            polyline_open = True
        g = dict(groups)
        default_layer = "" if kind in ("TEXT", "ATTRIB", "MTEXT") else "0"
        colours = [int(v) for c, v in groups if c == 62]
        if not colours or colours[-1] == 256:
            colour_layers.append(g.get(8, default_layer))
    known = list(layers)
    for name in colour_layers:
        if name not in known:
            known.append(name)
    n["DxfLayers"] = max(len(known), 1)
    return n


def main(argv):
    if argv[1] == "--print":
        for path in argv[2:]:
            print(path, json.dumps(count(path)))
        return 0
    failures = 0
    for path in argv[2:]:
        expected = count(path)
        out = subprocess.run([argv[1], "info", "--json", path], capture_output=True, check=True)
        got = json.loads(out.stdout)
        diff = {t: (expected[t], got.get(t)) for t in TABLES if expected[t] != got.get(t)}
        print(("MISMATCH " if diff else "ok ") + path + (" " + str(diff) if diff else ""))
        failures += bool(diff)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
