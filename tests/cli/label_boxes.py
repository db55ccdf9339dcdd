#!/usr/bin/python3
"""Measures the result labels of zole-cli's SVG pictures as the picture's font sets them and
reports every pair that covers each other. Exit status 1 when one does.

The pictures name IPAGothic first (Debian's fonts-ipafont-gothic), a font of fixed widths:
every character below U+0080 is half an em wide and every other one a whole em; its glyphs
reach 0.88 em above the baseline and 0.12 em below. A result label is a bold <text> with a
white halo (paint-order="stroke"), translated to its start, scaled in x by its width factor.
"""
import re
import sys
import xml.etree.ElementTree as ElementTree

SVG = "{http://www.w3.org/2000/svg}"
ABOVE_EM = 0.88
BELOW_EM = 0.12


def advance(text):
    return sum(0.5 if ord(c) < 0x80 else 1.0 for c in text)


def boxes(path):
    found = []
    for node in ElementTree.parse(path).iter(SVG + "text"):
        if node.get("font-weight") != "bold" or node.get("paint-order") != "stroke":
            continue
        match = re.match(r"translate\(([-0-9.]+) ([-0-9.]+)\) rotate\(([-0-9.]+)\) scale\(([-0-9.]+) 1\)",
                         node.get("transform", ""))
        if not match or float(match.group(3)) != 0 or node.get("text-anchor", "start") != "start":
            raise ValueError(f"{path}: a result label drawn otherwise than the measure knows: {node.attrib}")
        x, y, sx = float(match.group(1)), float(match.group(2)), float(match.group(4))
        size = float(node.get("font-size"))
        text = node.text or ""
        halo = float(node.get("stroke-width", "0")) / 2
        found.append((text, (x - halo, y - ABOVE_EM * size - halo,
                             x + advance(text) * size * sx + halo, y + BELOW_EM * size + halo)))
    return found


def covers(a, b):
    return min(a[2], b[2]) > max(a[0], b[0]) and min(a[3], b[3]) > max(a[1], b[1])


def main(paths):
    failures = 0
    for path in paths:
        labels = boxes(path)
        for i, (text_a, a) in enumerate(labels):
            for text_b, b in labels[:i]:
                if covers(a, b):
                    print(f"{path}: '{text_a}' covers '{text_b}'")
                    failures += 1
        print(f"{path}: {len(labels)} labels")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
