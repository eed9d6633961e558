#!/usr/bin/env python3
"""Draws res/fernwick.ico: a fern-green rounded tile with white capture corners
and a leaf, as 32-bit images of 16, 32, 48 and 64 pixels. Run it to redraw."""
import math
import struct
import sys

SIZES = (16, 32, 48, 64)
GREEN = (46, 125, 70)
DARK = (28, 84, 46)
WHITE = (255, 255, 255)


def coverage(inside, x, y, samples=4):
    """Fraction of pixel (x, y) covered by the shape, by supersampling."""
    hits = 0
    for sy in range(samples):
        for sx in range(samples):
            if inside(x + (sx + 0.5) / samples, y + (sy + 0.5) / samples):
                hits += 1
    return hits / (samples * samples)


def draw(size):
    s = float(size)
    radius = s * 0.2

    def tile(px, py):
        cx = min(max(px, radius), s - radius)
        cy = min(max(py, radius), s - radius)
        return (px - cx) ** 2 + (py - cy) ** 2 <= radius ** 2

    stroke = max(1.0, s / 14)
    inset = s * 0.2
    arm = s * 0.22

    def corners(px, py):
        for (ox, oy, dx, dy) in ((inset, inset, 1, 1), (s - inset, inset, -1, 1),
                                 (inset, s - inset, 1, -1), (s - inset, s - inset, -1, -1)):
            rx, ry = (px - ox) * dx, (py - oy) * dy
            if 0 <= rx <= arm and 0 <= ry <= stroke:
                return True
            if 0 <= ry <= arm and 0 <= rx <= stroke:
                return True
        return False

    def leaf(px, py):
        # An ellipse tilted 45 degrees in the middle of the frame.
        cx, cy = s / 2, s / 2
        u, v = px - cx, py - cy
        a = math.radians(-45)
        lu = u * math.cos(a) - v * math.sin(a)
        lv = u * math.sin(a) + v * math.cos(a)
        return (lu / (s * 0.2)) ** 2 + (lv / (s * 0.09)) ** 2 <= 1.0

    rows = []
    for y in range(size):
        row = []
        for x in range(size):
            t = coverage(tile, x, y)
            if t == 0:
                row.append((0, 0, 0, 0))
                continue
            shade = y / max(1, size - 1)
            base = tuple(int(GREEN[i] * (1 - shade) + DARK[i] * shade) for i in range(3))
            w = max(coverage(corners, x, y), coverage(leaf, x, y))
            rgb = tuple(int(base[i] * (1 - w) + WHITE[i] * w + 0.5) for i in range(3))
            row.append(rgb + (int(255 * t + 0.5),))
        rows.append(row)
    return rows


def bmp_entry(size, rows):
    header = struct.pack('<IiiHHIIiiII', 40, size, size * 2, 1, 32, 0, 0, 0, 0, 0, 0)
    xor = bytearray()
    for row in reversed(rows):  # bottom-up
        for (r, g, b, a) in row:
            xor += bytes((b, g, r, a))
    mask_stride = ((size + 31) // 32) * 4
    mask = bytearray()
    for row in reversed(rows):
        bits = bytearray(mask_stride)
        for x, px in enumerate(row):
            if px[3] == 0:
                bits[x // 8] |= 0x80 >> (x % 8)
        mask += bits
    return header + bytes(xor) + bytes(mask)


def main(path):
    images = [(size, bmp_entry(size, draw(size))) for size in SIZES]
    out = bytearray(struct.pack('<HHH', 0, 1, len(images)))
    offset = 6 + 16 * len(images)
    for size, data in images:
        out += struct.pack('<BBBBHHII', size % 256, size % 256, 0, 0, 1, 32, len(data), offset)
        offset += len(data)
    for _, data in images:
        out += data
    with open(path, 'wb') as f:
        f.write(out)


if __name__ == '__main__':
    main(sys.argv[1] if len(sys.argv) > 1 else 'fernwick.ico')
