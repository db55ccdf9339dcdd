#!/usr/bin/python3
"""Writes examples/sample-site.dxf: a small Japanese urban site as a CAD would export it.

DXF 2000, code page 932, millimetres, CR LF. A five-storey planned building (about 16 m) with an
L-shaped plan (closed LWPOLYLINE with thickness), a two-storey lower wing drawn as LINEs with
thickness, a round stair tower (CIRCLE with thickness), two neighbouring buildings to the
north and east, the site boundary, and measuring-point marks 5 m and 10 m north of the site,
each a circle with its number. The site lies in Tokyo (35°41′ north); north is up.

Run with Debian's python3-ezdxf:  /usr/bin/python3 examples/make_sample_site.py
"""

import pathlib
import sys

import ezdxf
from ezdxf.enums import TextEntityAlignment

OUT = pathlib.Path(__file__).with_name("sample-site.dxf")

# Layer name, ACI colour.
LAYERS = [
    ("計画建物", 1),          # planned building, main body
    ("計画建物_低層棟", 3),   # planned building, lower wing
    ("計画建物_階段室", 6),   # planned building, stair tower
    ("隣地建物", 8),          # neighbouring buildings
    ("敷地境界線", 4),        # site boundary
    ("測定点", 2),            # measuring points
    ("注記", 7),              # notes
]


def main() -> int:
    # Fixed dates and GUIDs keep the file the same from run to run.
    ezdxf.options.write_fixed_meta_data_for_testing = True
    doc = ezdxf.new("R2000", units=4)  # 4 = millimetres
    doc.encoding = "cp932"  # written as $DWGCODEPAGE ANSI_932
    doc.header["$MEASUREMENT"] = 1
    doc.header["$LUNITS"] = 2
    doc.header["$TEXTSTYLE"] = "Standard"
    for name, colour in LAYERS:
        doc.layers.add(name, color=colour)
    msp = doc.modelspace()

    # Site boundary: a 40 m x 30 m lot with a splayed corner at the street (south-east).
    msp.add_lwpolyline(
        [(0, 0), (37000, 0), (40000, 3000), (40000, 30000), (0, 30000)],
        close=True, dxfattribs={"layer": "敷地境界線"})

    # Planned building: L-shaped plan, five storeys, 16.0 m.
    msp.add_lwpolyline(
        [(5000, 4000), (25000, 4000), (25000, 12000), (13000, 12000), (13000, 22000), (5000, 22000)],
        close=True, dxfattribs={"layer": "計画建物", "thickness": 16000})

    # Lower wing east of it: two storeys, 7.0 m, drawn edge by edge.
    wing = [(25000, 4000), (33000, 4000), (33000, 10000), (25000, 10000)]
    for a, b in zip(wing, wing[1:] + wing[:1]):
        msp.add_line((*a, 0), (*b, 0), dxfattribs={"layer": "計画建物_低層棟", "thickness": 7000})

    # Round stair tower in the inner corner of the L, rising 3.5 m above the roof.
    msp.add_circle((14500, 13500, 0), 2500, dxfattribs={"layer": "計画建物_階段室", "thickness": 19500})

    # Neighbours: a three-storey house to the north-west, a two-storey shop to the east.
    msp.add_lwpolyline(
        [(2000, 34000), (14000, 34000), (14000, 43000), (2000, 43000)],
        close=True, dxfattribs={"layer": "隣地建物", "thickness": 9000})
    msp.add_lwpolyline(
        [(44000, 6000), (53000, 6000), (53000, 17000), (44000, 17000)],
        close=True, dxfattribs={"layer": "隣地建物", "thickness": 6500})

    # Measuring points 5 m and 10 m beyond the north boundary, numbered.
    points = [(8000, 35000), (20000, 35000), (32000, 35000), (8000, 40000), (20000, 40000), (32000, 40000)]
    for number, (x, y) in enumerate(points, start=1):
        msp.add_circle((x, y, 0), 300, dxfattribs={"layer": "測定点"})
        msp.add_text(str(number), height=600, dxfattribs={"layer": "測定点"}).set_placement(
            (x + 450, y + 450), align=TextEntityAlignment.LEFT)

    msp.add_text("計画敷地 東京都 北緯35°41′ 真北=上", height=700, dxfattribs={"layer": "注記"}).set_placement(
        (0, -2500), align=TextEntityAlignment.LEFT)
    msp.add_text("5m", height=500, dxfattribs={"layer": "注記"}).set_placement((38000, 35000))
    msp.add_text("10m", height=500, dxfattribs={"layer": "注記"}).set_placement((38000, 40000))

    auditor = doc.audit()
    if auditor.has_errors:
        auditor.print_error_report()
        return 1
    doc.saveas(OUT)
    # A CAD on Windows ends its lines with CR LF.
    data = OUT.read_bytes().replace(b"\r\n", b"\n").replace(b"\n", b"\r\n")
    OUT.write_bytes(data)

    check = ezdxf.readfile(OUT)
    if check.audit().has_errors:
        print("sample-site.dxf does not pass the audit", file=sys.stderr)
        return 1
    print(f"wrote {OUT}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
