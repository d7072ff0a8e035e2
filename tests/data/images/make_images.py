#!/usr/bin/env python3
"""Makes the image fixtures of the platform tests with Pillow (python3-pil).

For every picture NAME.png or NAME.jpg it also writes NAME.rgba: the pixels a decoder
must give, as R, G, B, A bytes row by row. For the PNGs these are the pixels the
picture was made from; for the JPEGs, Pillow's own decode of the file (the same
libjpeg). Pillow cannot write PNGs with 16-bit colour channels, so those two are
written here with zlib, as the PNG specification lays them out.

Run from anywhere: python3 tests/data/images/make_images.py
"""

import os
import struct
import zlib

from PIL import Image

HERE = os.path.dirname(os.path.abspath(__file__))
W, H = 13, 7  # odd sizes, so that no decoder gets away with pairs of pixels


def colour(x, y):
    return ((x * 19 + y * 7) % 256, (x * 5 + y * 41 + 3) % 256, (255 - x * 17 - y * 3) % 256)


def alpha(x, y):
    return (x * 23 + y * 31) % 256


def save_expected(name, image):
    with open(os.path.join(HERE, name + ".rgba"), "wb") as out:
        out.write(image.convert("RGBA").tobytes())


def save_png(name, image, expected=None, **options):
    image.save(os.path.join(HERE, name + ".png"), **options)
    save_expected(name, expected if expected is not None else image)


def png_chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(
        ">I", zlib.crc32(kind + data) & 0xFFFFFFFF)


def save_png16(name, with_alpha):
    channels = 4 if with_alpha else 3
    raw = bytearray()
    expected = bytearray()
    for y in range(H):
        raw.append(0)  # filter type none
        for x in range(W):
            r, g, b = colour(x, y)
            # Full 16-bit values whose low byte differs from the high byte, so that a
            # decoder that only drops the low byte rounds differently.
            values = [r * 257 + (x * 97 + y) % 257 - 128 for r in (r, g, b)]
            if with_alpha:
                values.append(alpha(x, y) * 257)
            values = [min(max(v, 0), 65535) for v in values]
            raw += struct.pack(">" + "H" * channels, *values)
            eight = [(v * 255 + 32767) // 65535 for v in values]
            expected += bytes(eight + ([] if with_alpha else [255]))
    header = struct.pack(">IIBBBBB", W, H, 16, 6 if with_alpha else 2, 0, 0, 0)
    data = (b"\x89PNG\r\n\x1a\n" + png_chunk(b"IHDR", header) +
            png_chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + png_chunk(b"IEND", b""))
    with open(os.path.join(HERE, name + ".png"), "wb") as out:
        out.write(data)
    with open(os.path.join(HERE, name + ".rgba"), "wb") as out:
        out.write(expected)


def main():
    rgba = Image.new("RGBA", (W, H))
    rgba.putdata([colour(x, y) + (alpha(x, y),) for y in range(H) for x in range(W)])
    save_png("rgba8", rgba)
    save_png("rgb8", rgba.convert("RGB"))

    grey = Image.new("L", (W, H))
    grey.putdata([(x * 37 + y * 11) % 256 for y in range(H) for x in range(W)])
    save_png("grey8", grey)
    grey_alpha = Image.merge("LA", (grey, rgba.getchannel("A")))
    save_png("greyalpha8", grey_alpha)
    save_png("grey1", grey.point(lambda v: 255 if v >= 128 else 0).convert("1"))

    grey16 = Image.new("I;16", (W, H))
    grey16_values = [(x * 4099 + y * 9001) % 65536 for y in range(H) for x in range(W)]
    grey16.putdata(grey16_values)
    grey16_expected = Image.new("L", (W, H))
    grey16_expected.putdata([(v * 255 + 32767) // 65535 for v in grey16_values])
    save_png("grey16", grey16, grey16_expected)

    palette = rgba.convert("RGB").quantize(colors=256)  # more than 16: 8 bits an index
    save_png("palette8", palette)
    save_png("palette4", rgba.convert("RGB").quantize(colors=16), bits=4)
    # A transparency chunk shorter than the palette: entries 0 and 5 transparent, entry 3
    # half transparent, entries from 8 on opaque.
    opacities = [0, 255, 255, 128, 255, 0, 255, 255]
    colours = palette.getpalette()
    expected = Image.new("RGBA", (W, H))
    expected.putdata([tuple(colours[i * 3:i * 3 + 3]) + (opacities[i] if i < 8 else 255,)
                      for i in palette.getdata()])
    save_png("palettetrns", palette, expected, transparency=bytes(opacities))

    save_png16("rgb16", False)
    save_png16("rgba16", True)

    photo = rgba.convert("RGB").resize((W * 5, H * 5), Image.BILINEAR)
    jpegs = {
        "baseline": (photo, {"quality": 90}),
        "progressive": (photo, {"quality": 85, "progressive": True}),
        "greyjpeg": (photo.convert("L"), {"quality": 90}),
        "cmyk": (photo.convert("CMYK"), {"quality": 90}),
    }
    for name, (image, options) in jpegs.items():
        path = os.path.join(HERE, name + ".jpg")
        image.save(path, **options)
        if image.mode != "CMYK":
            with Image.open(path) as decoded:
                save_expected(name, decoded)


if __name__ == "__main__":
    main()
