#!/usr/bin/env python3
"""Lays out the browser build's content from a desktop build's content root:

  OUT/content/             what the page loads before the game starts
                           (packed into tidynest.data by the link)
  OUT/tidynest-later.data  the rest, fetched once the game runs, and
  OUT/tidynest-later.json  its table of contents ({"files": [{"path",
                           "start", "end"}]}, paths below the content root)

Sounds go over the network as Ogg Vorbis (oggenc, quality 3) in place of
the generators' WAV files; the game reads either. Pictures are recompressed
losslessly (optipng), when it is there.

  python3 scripts/web_content.py CONTENT_ROOT LATER_LIST OUT
"""
import fnmatch
import json
import os
import shutil
import subprocess
import sys


def patterns(path):
    with open(path) as f:
        return [line.strip() for line in f if line.strip() and not line.startswith("#")]


def optimise_pngs(folder):
    optipng = shutil.which("optipng")
    if not optipng:
        return
    pngs = []
    for dirpath, _, filenames in os.walk(folder):
        pngs += [os.path.join(dirpath, n) for n in filenames if n.endswith(".png")]
    for i in range(0, len(pngs), 40):
        subprocess.run([optipng, "-quiet", "-o1", "-strip", "all"] + pngs[i:i + 40], check=True)


def main():
    root, later_list, out = sys.argv[1:4]
    later = patterns(later_list)
    first_dir = os.path.join(out, "content")
    shutil.rmtree(first_dir, ignore_errors=True)
    os.makedirs(first_dir)
    oggenc = shutil.which("oggenc")
    staged = os.path.join(out, "content-staged")
    shutil.rmtree(staged, ignore_errors=True)
    shutil.copytree(root, staged)
    optimise_pngs(staged)
    root = staged
    packed = []
    blob = bytearray()
    for dirpath, dirnames, filenames in os.walk(root):
        dirnames.sort()
        for name in sorted(filenames):
            src = os.path.join(dirpath, name)
            rel = os.path.relpath(src, root).replace(os.sep, "/")
            data = None
            if rel.endswith(".wav") and oggenc:
                rel = rel[:-4] + ".ogg"
                data = subprocess.run([oggenc, "-Q", "-q", "3", "-o", "-", src], check=True,
                                      stdout=subprocess.PIPE).stdout
            if any(fnmatch.fnmatchcase(rel, p) for p in later):
                if data is None:
                    with open(src, "rb") as f:
                        data = f.read()
                packed.append({"path": rel, "start": len(blob), "end": len(blob) + len(data)})
                blob += data
                continue
            dest = os.path.join(first_dir, rel)
            os.makedirs(os.path.dirname(dest), exist_ok=True)
            if data is None:
                shutil.copyfile(src, dest)
            else:
                with open(dest, "wb") as f:
                    f.write(data)
    with open(os.path.join(out, "tidynest-later.data"), "wb") as f:
        f.write(blob)
    with open(os.path.join(out, "tidynest-later.json"), "w") as f:
        json.dump({"files": packed}, f, indent=0)
    shutil.rmtree(staged, ignore_errors=True)
    print(f"web: {len(packed)} files ({len(blob) // 1024} KB) fetched after the start")
    return 0


if __name__ == "__main__":
    sys.exit(main())
