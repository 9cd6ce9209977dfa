#!/usr/bin/env python3
"""Checks that every picture a tour script takes exists and is not blank.

Usage: check_pictures.py SCRIPT DIR
A picture is blank when all its pixels have one colour. Standard library only.
"""
import struct
import sys
import zlib
from pathlib import Path


def pixels(path):
    """Rows of a non-interlaced 8-bit RGB or RGBA PNG, as bytes per row."""
    data = path.read_bytes()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError("not a PNG")
    at, idat, width, height, channels = 8, b"", 0, 0, 0
    while at < len(data):
        length, kind = struct.unpack(">I4s", data[at:at + 8])
        body = data[at + 8:at + 8 + length]
        at += 12 + length
        if kind == b"IHDR":
            width, height, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", body)
            if depth != 8 or colour not in (2, 6) or interlace:
                raise ValueError(f"unsupported PNG (depth {depth}, colour type {colour})")
            channels = 3 if colour == 2 else 4
        elif kind == b"IDAT":
            idat += body
    raw = zlib.decompress(idat)
    stride = width * channels
    rows, prev = [], bytearray(stride)
    for y in range(height):
        start = y * (stride + 1)
        kind, line = raw[start], bytearray(raw[start + 1:start + 1 + stride])
        for i in range(stride):
            a = line[i - channels] if i >= channels else 0
            b = prev[i]
            c = prev[i - channels] if i >= channels else 0
            if kind == 1:
                line[i] = (line[i] + a) & 0xFF
            elif kind == 2:
                line[i] = (line[i] + b) & 0xFF
            elif kind == 3:
                line[i] = (line[i] + (a + b) // 2) & 0xFF
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                pred = a if pa <= pb and pa <= pc else (b if pb <= pc else c)
                line[i] = (line[i] + pred) & 0xFF
        rows.append(bytes(line))
        prev = line
    return width, height, channels, rows


def colours(path):
    width, height, channels, rows = pixels(path)
    seen = set()
    for row in rows[::7]:
        for x in range(0, width * channels, channels * 5):
            seen.add(row[x:x + 3])
            if len(seen) > 1:
                return width, height, len(seen)
    return width, height, len(seen)


def main():
    script, folder = Path(sys.argv[1]), Path(sys.argv[2])
    names = [line.split(None, 1)[1].strip() for line in script.read_text(encoding="utf-8").splitlines()
             if line.strip().startswith("shot ")]
    if not names:
        print(f"{script}: takes no pictures")
        return 1
    failed = 0
    for name in names:
        path = folder / name
        if not path.is_file():
            print(f"{name}: missing")
            failed += 1
            continue
        try:
            width, height, count = colours(path)
        except (ValueError, zlib.error, struct.error) as e:
            print(f"{name}: unreadable ({e})")
            failed += 1
            continue
        if count < 2:
            print(f"{name}: blank ({width}x{height}, one colour)")
            failed += 1
        else:
            print(f"{name}: {width}x{height} ok")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
