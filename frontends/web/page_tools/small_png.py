#!/usr/bin/env python3
"""Rewrites a PNG of few colours, as rsvg-convert draws the icons, as the same picture with a
palette: every pixel the same, a fraction of the bytes.
    small_png.py IN.png OUT.png"""
import struct
import sys
import zlib


def chunks(data):
    at = 8
    while at < len(data):
        (length,) = struct.unpack('>I', data[at:at + 4])
        yield data[at + 4:at + 8], data[at + 8:at + 8 + length]
        at += 12 + length


def unfilter(raw, width, height, bpp):
    stride = width * bpp
    rows, prev, at = [], bytearray(stride), 0
    for _ in range(height):
        kind, line = raw[at], bytearray(raw[at + 1:at + 1 + stride])
        at += 1 + stride
        for x in range(stride):
            a = line[x - bpp] if x >= bpp else 0
            b = prev[x]
            c = prev[x - bpp] if x >= bpp else 0
            if kind == 1:
                line[x] = (line[x] + a) & 255
            elif kind == 2:
                line[x] = (line[x] + b) & 255
            elif kind == 3:
                line[x] = (line[x] + (a + b) // 2) & 255
            elif kind == 4:
                pa, pb, pc = abs(b - c), abs(a - c), abs(a + b - 2 * c)
                line[x] = (line[x] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(bytes(line))
        prev = line
    return rows


def chunk(kind, body):
    return struct.pack('>I', len(body)) + kind + body + struct.pack('>I', zlib.crc32(kind + body))


def main(source, target):
    data = open(source, 'rb').read()
    idat = b''
    for kind, body in chunks(data):
        if kind == b'IHDR':
            width, height, depth, colour = struct.unpack('>IIBB', body[:10])
        elif kind == b'IDAT':
            idat += body
    bpp = {6: 4, 2: 3}.get(colour)
    if depth != 8 or bpp is None:
        open(target, 'wb').write(data)
        return
    rows = unfilter(zlib.decompress(idat), width, height, bpp)
    pixels = [row[x:x + bpp] for row in rows for x in range(0, len(row), bpp)]
    # Transparent colours first, so the transparency table stays short.
    palette = sorted(set(pixels), key=lambda p: (p[3] if bpp == 4 else 255, p))
    if len(palette) > 256:
        open(target, 'wb').write(data)
        return
    index = {p: i for i, p in enumerate(palette)}
    raw = b''.join(b'\0' + bytes(index[row[x:x + bpp]] for x in range(0, len(row), bpp))
                   for row in rows)
    out = b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', width, height, 8, 3, 0, 0, 0))
    out += chunk(b'PLTE', b''.join(p[:3] for p in palette))
    alphas = bytes(p[3] for p in palette if bpp == 4 and p[3] < 255)
    if alphas:
        out += chunk(b'tRNS', alphas)
    out += chunk(b'IDAT', zlib.compress(raw, 9)) + chunk(b'IEND', b'')
    open(target, 'wb').write(out if len(out) < len(data) else data)


if __name__ == '__main__':
    main(*sys.argv[1:3])
