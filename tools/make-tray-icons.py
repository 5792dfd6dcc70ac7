#!/usr/bin/env python3
"""Draws the built-in tray pictures: a prompt chevron and cursor on a rounded tile, at 16 and 32
pixels. The XP picture keeps to hard edges (its tray draws alpha poorly); the other one is
smoothed with an alpha channel. Run from the repository root to rewrite the .ico files."""
import struct

TILE = (0x8A, 0x3D, 0x12)   # BGR: deep blue
MARK = (0xFF, 0xF0, 0xC8)   # BGR: pale cyan


def coverage(x, y, n, shape):
    """Fraction of pixel (x, y) inside shape(u, v) on a 4x4 grid, u and v in 0..1."""
    hits = 0
    for i in range(4):
        for j in range(4):
            if shape((x + (i + 0.5) / 4) / n, (y + (j + 0.5) / 4) / n):
                hits += 1
    return hits / 16


def tile(u, v):
    r = 0.18
    cu, cv = min(max(u, r), 1 - r), min(max(v, r), 1 - r)
    return (u - cu) ** 2 + (v - cv) ** 2 <= r * r and 0.02 <= u <= 0.98 and 0.02 <= v <= 0.98


def mark(u, v):
    # ">" from (0.22, 0.25) to (0.52, 0.5) to (0.22, 0.75), and a cursor bar.
    def near(ax, ay, bx, by, w):
        dx, dy = bx - ax, by - ay
        t = max(0, min(1, ((u - ax) * dx + (v - ay) * dy) / (dx * dx + dy * dy)))
        return (u - ax - t * dx) ** 2 + (v - ay - t * dy) ** 2 <= w * w
    w = 0.085
    chevron = near(0.24, 0.26, 0.50, 0.50, w) or near(0.50, 0.50, 0.24, 0.74, w)
    cursor = 0.56 <= u <= 0.80 and 0.66 <= v <= 0.78
    return chevron or cursor


def image(n, smooth):
    rows = []
    for y in range(n - 1, -1, -1):  # bottom-up rows
        row = b""
        for x in range(n):
            t, m = coverage(x, y, n, tile), coverage(x, y, n, mark)
            if not smooth:
                t, m = float(t >= 0.5), float(m >= 0.5)
            colour = [round(TILE[k] * (1 - m) + MARK[k] * m) for k in range(3)]
            alpha = round(255 * t)
            row += bytes(colour) + bytes([alpha])
        rows.append(row)
    pixels = b"".join(rows)
    mask_stride = ((n + 31) // 32) * 4
    mask = b""
    for y in range(n - 1, -1, -1):
        bits = 0
        line = bytearray(mask_stride)
        for x in range(n):
            if coverage(x, y, n, tile) < 0.5:
                line[x // 8] |= 0x80 >> (x % 8)
        mask += bytes(line)
    header = struct.pack("<IiiHHIIiiII", 40, n, 2 * n, 1, 32, 0, len(pixels) + len(mask), 0, 0, 0, 0)
    return header + pixels + mask


def write(path, smooth):
    images = [image(n, smooth) for n in (16, 32)]
    out = struct.pack("<HHH", 0, 1, len(images))
    offset = 6 + 16 * len(images)
    for n, data in zip((16, 32), images):
        out += struct.pack("<BBBBHHII", n, n, 0, 0, 1, 32, len(data), offset)
        offset += len(data)
    out += b"".join(images)
    with open(path, "wb") as f:
        f.write(out)


write("launcher/console/icons/tray-xp.ico", smooth=False)
write("launcher/console/icons/tray.ico", smooth=True)
