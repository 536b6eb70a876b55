#!/usr/bin/env python3
"""Prints what a player of the browser build downloads, compressed as a web
server sends it (gzip, level 6): before level 1 starts (the page, the code and
the content that opens the game) and the whole game. Exits 1 when either is
over its budget (3 MB and 12 MB).

  python3 scripts/web_sizes.py build-web
"""
import gzip
import os
import sys

FIRST_BUDGET = 3 * 1024 * 1024
TOTAL_BUDGET = 12 * 1024 * 1024
# What the page loads before the game's first frame; everything else in the
# folder (bundles fetched later) counts toward the whole game only.
FIRST = ["index.html", "tidynest.js", "tidynest.wasm", "tidynest.data"]
SKIP = {"_deps", "cmake", "content", "content-staged", "shots"}


def gz(path):
    with open(path, "rb") as f:
        return len(gzip.compress(f.read(), compresslevel=6, mtime=0))


def mb(n):
    return f"{n / (1024 * 1024):.2f} MB"


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else "build-web"
    first = 0
    total = 0
    for dirpath, dirnames, filenames in os.walk(root):
        dirnames[:] = [d for d in dirnames if d not in SKIP]
        for name in filenames:
            path = os.path.join(dirpath, name)
            size = gz(path)
            total += size
            if os.path.relpath(path, root) in FIRST:
                first += size
    print(f"web: before level 1: {mb(first)} (gzip; budget {mb(FIRST_BUDGET)})")
    print(f"web: whole game:     {mb(total)} (gzip; budget {mb(TOTAL_BUDGET)})")
    ok = first <= FIRST_BUDGET and total <= TOTAL_BUDGET
    if not ok:
        print("web: over budget", file=sys.stderr)
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
