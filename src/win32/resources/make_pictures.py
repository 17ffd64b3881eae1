#!/usr/bin/env python3
"""Draws the window's pictures and writes them as Windows resources.

general_picture.bmp: the "General" page's 120 x 100 picture, 256 colours.
program_icon.ico: the program's 32 x 32 icon of 16 colours, also on "Info".
The motif is the Linux window's: a dusk sky with a crescent moon over hills
and a tower. Only the standard library; the same bytes on every run.
"""
import functools
import struct
import sys
from pathlib import Path

VGA = [
    (0x00, 0x00, 0x00), (0x80, 0x00, 0x00), (0x00, 0x80, 0x00), (0x80, 0x80, 0x00),
    (0x00, 0x00, 0x80), (0x80, 0x00, 0x80), (0x00, 0x80, 0x80), (0xc0, 0xc0, 0xc0),
    (0x80, 0x80, 0x80), (0xff, 0x00, 0x00), (0x00, 0xff, 0x00), (0xff, 0xff, 0x00),
    (0x00, 0x00, 0xff), (0xff, 0x00, 0xff), (0x00, 0xff, 0xff), (0xff, 0xff, 0xff),
]
SAMPLES = 4  # per pixel and axis


def in_circle(x, y, cx, cy, r):
    return (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def in_crescent(x, y, cx, cy, r, bx, by):
    return in_circle(x, y, cx, cy, r) and not in_circle(x, y, cx + bx, cy + by, r * 0.9)


@functools.lru_cache(maxsize=None)
def quad_y(p0, p1, p2, x):
    """The y of a quadratic curve whose x grows with its parameter, at x."""
    lo, hi = 0.0, 1.0
    for _ in range(30):
        t = (lo + hi) / 2
        xt = (1 - t) ** 2 * p0[0] + 2 * (1 - t) * t * p1[0] + t * t * p2[0]
        if xt < x:
            lo = t
        else:
            hi = t
    t = (lo + hi) / 2
    return (1 - t) ** 2 * p0[1] + 2 * (1 - t) * t * p1[1] + t * t * p2[1]


def below_ridge(x, y, left, bend1, middle, bend2, right):
    if x <= middle[0]:
        return y >= quad_y(left, bend1, middle, x)
    return y >= quad_y(middle, bend2, right, x)


def mix(a, b, f):
    return tuple(a[i] + (b[i] - a[i]) * f for i in range(3))


def sky(y):
    top, mid, low = (0x1b, 0x10, 0x35), (0x5a, 0x2a, 0x6e), (0xe0, 0x7a, 0x3c)
    f = min(max(y / 72.0, 0.0), 1.0)
    return mix(top, mid, f / 0.55) if f < 0.55 else mix(mid, low, (f - 0.55) / 0.45)


STARS = {(12, 9), (31, 20), (54, 7), (67, 28), (109, 11), (20, 34), (44, 25)}
FAR_HILLS = ((0, 74), (25, 52), (52, 68), (80, 50), (120, 64))
NEAR_HILLS = ((0, 88), (40, 70), (78, 84), (100, 90), (120, 82))
SHADOW = (0x14, 0x0b, 0x1c)


def general_sample(x, y):
    colour = sky(y)
    if in_crescent(x, y, 90, 24, 11, 5, -4):
        colour = (0xf2, 0xe6, 0xc0)
    if below_ridge(x, y, *FAR_HILLS):
        colour = (0x3a, 0x20, 0x48)
    if below_ridge(x, y, *NEAR_HILLS):
        colour = SHADOW
    if 34 <= x < 43 and 58 <= y < 80:
        colour = (0xff, 0xcc, 0x55) if 37 <= x < 39 and 64 <= y < 67 else SHADOW
    if 55 <= y < 59 and any(33 + 4 * m <= x < 36 + 4 * m for m in range(3)):
        colour = SHADOW
    return colour


def general_picture():
    pixels = []
    for py in range(100):
        row = []
        for px in range(120):
            if (px, py) in STARS:
                row.append((0xf4, 0xee, 0xff))
                continue
            total = [0.0, 0.0, 0.0]
            for sy in range(SAMPLES):
                for sx in range(SAMPLES):
                    c = general_sample(px + (sx + 0.5) / SAMPLES, py + (sy + 0.5) / SAMPLES)
                    total = [total[i] + c[i] for i in range(3)]
            row.append(tuple(int(round(v / SAMPLES ** 2)) for v in total))
        pixels.append(row)
    return pixels


def palette_of(pixels):
    """At most 256 colours: the drawn ones, with fewer bits per channel until they fit."""
    for shift in range(0, 8):
        quantised = [[tuple((c >> shift) << shift for c in p) for p in row] for row in pixels]
        colours = sorted({p for row in quantised for p in row})
        if len(colours) <= 256:
            return quantised, colours
    raise RuntimeError("no palette fits")


def bmp_8bit(pixels):
    pixels, colours = palette_of(pixels)
    index = {c: i for i, c in enumerate(colours)}
    height, width = len(pixels), len(pixels[0])
    stride = (width + 3) & ~3
    rows = b"".join(bytes(index[p] for p in row) + b"\0" * (stride - width)
                    for row in reversed(pixels))
    table = b"".join(bytes((b, g, r, 0)) for r, g, b in colours)
    table += b"\0\0\0\0" * (256 - len(colours))
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 8, 0, len(rows), 2835, 2835, 256, 0)
    offset = 14 + len(info) + len(table)
    header = struct.pack("<2sIHHI", b"BM", offset + len(rows), 0, 0, offset)
    return header + info + table + rows


def nearest_vga(c):
    return min(range(16), key=lambda i: sum((c[k] - VGA[i][k]) ** 2 for k in range(3)))


def icon_sample(x, y):
    """The colour at a point, or None outside the icon's disc."""
    cx = cy = 15.5
    if not in_circle(x, y, cx, cy, 15.0):
        return None
    if not in_circle(x, y, cx, cy, 14.0):
        return VGA[0]
    if in_crescent(x, y, 18, 12, 7, -3.5, -2.5):
        return VGA[11]
    hill = below_ridge(x, y, (3, 22), (12, 15), (20, 21), (25, 18), (29, 21))
    return VGA[5] if hill else VGA[4]


def program_icon():
    """32 x 32 indexes into VGA, None where transparent."""
    stars = {(8, 10), (11, 6), (24, 19)}
    icon = []
    for py in range(32):
        row = []
        for px in range(32):
            samples = [icon_sample(px + (sx + 0.5) / SAMPLES, py + (sy + 0.5) / SAMPLES)
                       for sy in range(SAMPLES) for sx in range(SAMPLES)]
            covered = [s for s in samples if s is not None]
            if len(covered) * 2 < len(samples):
                row.append(None)
            elif (px, py) in stars:
                row.append(15)
            else:
                mean = tuple(sum(c[k] for c in covered) / len(covered) for k in range(3))
                row.append(nearest_vga(mean))
        icon.append(row)
    return icon


def ico_4bit(icon):
    size = 32
    xor = bytearray()
    for row in reversed(icon):
        for x in range(0, size, 2):
            hi, lo = row[x] or 0, row[x + 1] or 0
            xor.append((hi << 4) | lo)
    mask = bytearray()
    for row in reversed(icon):
        bits = 0
        for x in range(size):
            bits = (bits << 1) | (1 if row[x] is None else 0)
        mask += bits.to_bytes(4, "big")
    table = b"".join(bytes((b, g, r, 0)) for r, g, b in VGA)
    info = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 4, 0, len(xor) + len(mask), 0, 0,
                       16, 0)
    image = info + table + bytes(xor) + bytes(mask)
    directory = struct.pack("<HHH", 0, 1, 1)
    entry = struct.pack("<BBBBHHII", size, size, 16, 0, 1, 4, len(image), 6 + 16)
    return directory + entry + image


def main():
    out = Path(sys.argv[1] if len(sys.argv) > 1 else ".")
    out.mkdir(parents=True, exist_ok=True)
    (out / "general_picture.bmp").write_bytes(bmp_8bit(general_picture()))
    (out / "program_icon.ico").write_bytes(ico_4bit(program_icon()))


if __name__ == "__main__":
    main()
