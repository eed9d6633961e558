#!/usr/bin/env python3
"""Decodes the GIF files the unit tests left in a folder with Python's imaging
library, a decoder that shares nothing with the program, and checks each
against what it should hold: size, loop, images, their rectangles, delays and
disposal, and for exact cases every pixel shown after each image."""
import glob
import json
import os
import sys

try:
    from PIL import Image
except ImportError:
    print("python3-pil is not installed: nothing to check with")
    sys.exit(77)

folder = sys.argv[1]
cases = sorted(glob.glob(os.path.join(folder, "*.json")))
if not cases:
    print("no GIF cases in " + folder)
    sys.exit(1)

failures = 0


def check(ok, what):
    global failures
    if not ok:
        failures += 1
        print("FAILED: " + what)


for case in cases:
    name = os.path.splitext(os.path.basename(case))[0]
    with open(case) as f:
        want = json.load(f)
    with open(os.path.join(folder, name + ".rgb"), "rb") as f:
        rgb = f.read()
    frame_bytes = want["width"] * want["height"] * 3
    im = Image.open(os.path.join(folder, name + ".gif"))
    check(im.format == "GIF", name + ": read as GIF")
    check(im.size == (want["width"], want["height"]), name + ": size %s" % (im.size,))
    check(im.info.get("loop") == 0, name + ": loops forever (loop %r)" % im.info.get("loop"))
    check(im.n_frames == len(want["rects"]), name + ": %d images, want %d" % (im.n_frames, len(want["rects"])))
    for i in range(min(im.n_frames, len(want["rects"]))):
        im.seek(i)
        extent = list(im.tile[0][1]) if im.tile else None
        check(extent == want["rects"][i], "%s image %d: rectangle %r, want %r" % (name, i, extent, want["rects"][i]))
        check(im.info.get("duration") == want["delays"][i] * 10,
              "%s image %d: duration %r ms, want %d" % (name, i, im.info.get("duration"), want["delays"][i] * 10))
        check(getattr(im, "disposal_method", None) == 1, "%s image %d: disposal %r" % (name, i, im.disposal_method))
        shown = im.convert("RGB").tobytes()
        if want["exact"]:
            check(shown == rgb[i * frame_bytes:(i + 1) * frame_bytes], "%s image %d: pixels differ" % (name, i))
    print("checked " + name)

sys.exit(1 if failures else 0)
