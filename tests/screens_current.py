#!/usr/bin/env python3
"""The documentation's pictures of the screens (docs/screens) are the pictures the screenshot
tool draws today: the same names and, pixel for pixel, the same colours (the bytes of the files
may differ, as compressors do).
Usage: tests/screens_current.py DOCS_DIR DRAWN_DIR"""
import os
import struct
import sys
import zlib


def pixels(path):
    """The picture's width, height and its rows of (r, g, b) pixels."""
    with open(path, "rb") as f:
        data = f.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError(f"{path}: not a PNG file")
    pos, chunks = 8, {}
    while pos < len(data):
        (length,) = struct.unpack(">I", data[pos:pos + 4])
        kind = data[pos + 4:pos + 8]
        chunks.setdefault(kind, []).append(data[pos + 8:pos + 8 + length])
        pos += 12 + length
    width, height, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", chunks[b"IHDR"][0])
    if interlace or depth > 8 or colour not in (0, 2, 3, 6):
        raise ValueError(f"{path}: a kind of PNG this check does not read")
    channels = {0: 1, 2: 3, 3: 1, 6: 4}[colour]
    palette = chunks.get(b"PLTE", [b""])[0]
    raw = zlib.decompress(b"".join(chunks[b"IDAT"]))
    stride = (width * channels * depth + 7) // 8
    step = max(1, channels * depth // 8)
    rows, previous, pos = [], bytearray(stride), 0
    for _ in range(height):
        kind, line = raw[pos], bytearray(raw[pos + 1:pos + 1 + stride])
        pos += 1 + stride
        for i in range(stride):
            left = line[i - step] if i >= step else 0
            up, corner = previous[i], previous[i - step] if i >= step else 0
            if kind == 1:
                line[i] = (line[i] + left) & 0xFF
            elif kind == 2:
                line[i] = (line[i] + up) & 0xFF
            elif kind == 3:
                line[i] = (line[i] + (left + up) // 2) & 0xFF
            elif kind == 4:
                p = left + up - corner
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                line[i] = (line[i] + (left if pa <= pb and pa <= pc else up if pb <= pc else corner)) & 0xFF
        previous = line
        if depth == 8:
            values = list(line)
        else:
            per_byte = 8 // depth
            values = [(line[i // per_byte] >> (8 - depth * (i % per_byte + 1))) & ((1 << depth) - 1)
                      for i in range(width * channels)]
        if colour == 3:
            row = [tuple(palette[3 * v:3 * v + 3]) for v in values[:width]]
        elif colour == 0:
            row = [(v, v, v) for v in values[:width]]
        else:
            row = [tuple(values[channels * x:channels * x + 3]) for x in range(width)]
        rows.append(row)
    return width, height, rows


def main():
    docs, drawn = sys.argv[1], sys.argv[2]
    names = sorted(n for n in os.listdir(docs) if n.endswith(".png"))
    fresh = sorted(n for n in os.listdir(drawn) if n.endswith(".png"))
    failures = []
    if names != fresh:
        failures.append(f"the tool draws {fresh}, the documentation has {names}")
    for name in sorted(set(names) & set(fresh)):
        with open(os.path.join(docs, name), "rb") as a, open(os.path.join(drawn, name), "rb") as b:
            if a.read() == b.read():
                continue
        if pixels(os.path.join(docs, name)) != pixels(os.path.join(drawn, name)):
            failures.append(f"{name} is not the picture the tool draws")
    for failure in failures:
        print(failure)
    if failures:
        print(f"copy {drawn}/*.png to {docs}/ (the tool: algebra-screenshots DIR)")
        return 1
    print(f"{len(names)} pictures as the tool draws them")
    return 0


if __name__ == "__main__":
    sys.exit(main())
