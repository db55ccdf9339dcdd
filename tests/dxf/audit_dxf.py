#!/usr/bin/python3
"""Opens DXF files written by Zole with ezdxf (a real DXF library), runs its auditor and prints
what it found: one "ok" line per file with its model-space entity counts and one line per
text. Exit status 1 when a file does not load or the auditor reports an error.

Run with Debian's /usr/bin/python3, which sees the python3-ezdxf package.
"""
import collections
import sys

import ezdxf


def main(paths):
    failures = 0
    for path in paths:
        try:
            # The encoding as the file's header names it ($DWGCODEPAGE), as any reader takes it.
            doc = ezdxf.readfile(path)
        except Exception as error:  # any failure to load is a finding
            print(f"{path}: does not load: {type(error).__name__}: {error}")
            failures += 1
            continue
        auditor = doc.audit()
        for entry in auditor.errors:
            print(f"{path}: audit error {entry.code}: {entry.message}")
        if auditor.has_errors:
            failures += 1
            continue
        msp = doc.modelspace()
        counts = collections.Counter(e.dxftype() for e in msp)
        print(f"{path}: ok " + " ".join(f"{k}={v}" for k, v in sorted(counts.items())))
        for text in msp.query("TEXT"):
            print(f"{path}: text {text.dxf.text}")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
