#!/usr/bin/env python3
"""The program's .ico from PNGs rendered at each size: make-ico.py OUTPUT.ico PNG...

Sizes below 256 are stored as 32-bit bitmaps, which every reader of icons takes; 256 and above
as the PNG itself, as Windows stores its own large icons. rsvg-convert writes 8-bit RGB or RGBA
PNGs, the only kinds read here. Nothing but the pixels goes in, so the same PNGs give the same
bytes.
"""

import struct
import sys
import zlib

PNG_SIGNATURE = b"\x89PNG\r\n\x1a\n"


def png_chunks(data):
    if not data.startswith(PNG_SIGNATURE):
        raise ValueError("not a PNG")
    offset = len(PNG_SIGNATURE)
    while offset < len(data):
        length, kind = struct.unpack(">I4s", data[offset:offset + 8])
        yield kind, data[offset + 8:offset + 8 + length]
        offset += 12 + length


def png_size(data):
    header = dict(png_chunks(data))[b"IHDR"]
    return struct.unpack(">II", header[:8])


def paeth(left, up, up_left):
    estimate = left + up - up_left
    distances = (abs(estimate - left), abs(estimate - up), abs(estimate - up_left))
    return (left, up, up_left)[distances.index(min(distances))]


def png_rows(data):
    """The rows of an 8-bit RGB or RGBA PNG, top first, as bytes of R, G, B, A."""
    chunks = list(png_chunks(data))
    width, height, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", chunks[0][1])
    channels = {2: 3, 6: 4}.get(colour)
    if depth != 8 or channels is None or interlace:
        raise ValueError("only 8-bit RGB and RGBA PNGs without interlacing are read")
    raw = zlib.decompress(b"".join(body for kind, body in chunks if kind == b"IDAT"))
    stride = width * channels
    rows = []
    previous = bytearray(stride)
    for y in range(height):
        start = y * (stride + 1)
        kind, row = raw[start], bytearray(raw[start + 1:start + 1 + stride])
        for x in range(stride):
            left = row[x - channels] if x >= channels else 0
            up_left = previous[x - channels] if x >= channels else 0
            predictor = (0, left, previous[x], (left + previous[x]) // 2,
                         paeth(left, previous[x], up_left))[kind]
            row[x] = (row[x] + predictor) & 0xFF
        previous = row
        if channels == 3:
            row = b"".join(row[x:x + 3] + b"\xff" for x in range(0, stride, 3))
        rows.append(bytes(row))
    return width, height, rows


def bitmap(data):
    """An icon image as Windows' bitmap: BGRA rows bottom first, then the transparency mask."""
    width, height, rows = png_rows(data)
    header = struct.pack("<IiiHHIIiiII", 40, width, 2 * height, 1, 32, 0, 0, 0, 0, 0, 0)
    pixels = bytearray()
    mask = bytearray()
    mask_stride = (width + 31) // 32 * 4
    for row in reversed(rows):
        bits = bytearray(mask_stride)
        for x in range(width):
            red, green, blue, alpha = row[4 * x:4 * x + 4]
            pixels += bytes((blue, green, red, alpha))
            if alpha == 0:
                bits[x // 8] |= 0x80 >> (x % 8)
        mask += bits
    return header + pixels + mask


def main(output, pngs):
    images = []
    for path in pngs:
        with open(path, "rb") as file:
            data = file.read()
        width, height = png_size(data)
        images.append((width, height, data if width >= 256 else bitmap(data)))
    directory = struct.pack("<HHH", 0, 1, len(images))
    offset = len(directory) + 16 * len(images)
    for width, height, image in images:
        directory += struct.pack("<BBBBHHII", width % 256, height % 256, 0, 0, 1, 32,
                                 len(image), offset)
        offset += len(image)
    with open(output, "wb") as file:
        file.write(directory + b"".join(image for _, _, image in images))


if __name__ == "__main__":
    if len(sys.argv) < 3:
        sys.exit("usage: make-ico.py OUTPUT.ico PNG...")
    main(sys.argv[1], sys.argv[2:])
