#!/usr/bin/python3
"""Writes examples/rectangular-site.dxf: a 20 m x 15 m site on a 6 m road to the south, with two
planned buildings to try the sky-factor check on (one at a time, by its layer).

A bare DXF (an ENTITIES section only, millimetres, CR LF), as small as a CAD reads:
  SITE       the site boundary, four LINEs
  PLAN_PASS  a slender tower that stands above the road's slant plane at its front and still
             passes by the sky factor: it leaves the road more sky than the conforming building
  PLAN_NARROW  a block over most of the site, nearer the west: it passes, by a fraction of a point
             at the road's western end, and fails there when a margin above that is asked
  PLAN_FAIL  a slab over the whole frontage, above the road's slant plane: it fails at the road
Each planned building is four LINEs with thickness (their height), as a CAD draws a box.

Run with Debian's python3:  /usr/bin/python3 examples/make_rectangular_site.py
"""

import pathlib
import sys

OUT = pathlib.Path(__file__).with_name("rectangular-site.dxf")

SITE = [(0, 0), (20000, 0), (20000, 15000), (0, 15000)]

# Layer, ACI colour, plan corners (mm), height (mm).
PLANS = [
    ("PLAN_PASS", 5, [(7000, 3000), (13000, 3000), (13000, 11000), (7000, 11000)], 24000),
    ("PLAN_NARROW", 6, [(2000, 2000), (17000, 2000), (17000, 12000), (2000, 12000)], 12000),
    ("PLAN_FAIL", 4, [(0, 1000), (20000, 1000), (20000, 5000), (0, 5000)], 18000),
]


def line(layer, a, b, colour=None, thickness=None):
    pairs = [(0, "LINE"), (8, layer)]
    if colour is not None:
        pairs.append((62, colour))
    if thickness is not None:
        pairs.append((39, thickness))
    pairs += [(10, a[0]), (20, a[1]), (30, 0), (11, b[0]), (21, b[1]), (31, 0)]
    return pairs


def ring(corners):
    return zip(corners, corners[1:] + corners[:1])


def main() -> int:
    pairs = [(0, "SECTION"), (2, "ENTITIES")]
    for a, b in ring(SITE):
        pairs += line("SITE", a, b)
    for layer, colour, corners, height in PLANS:
        for a, b in ring(corners):
            pairs += line(layer, a, b, colour, height)
    pairs += [(0, "ENDSEC"), (0, "EOF")]
    text = "".join(f"{code}\r\n{value}\r\n" for code, value in pairs)
    OUT.write_bytes(text.encode("ascii"))
    print(f"wrote {OUT}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
