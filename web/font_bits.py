#!/usr/bin/env python3
"""Writes the glyphs of a PSF1 console font (gzip-compressed or not) as the page reads them:
256 glyphs of 16 rows, one byte a row, the leftmost pixel in the top bit."""
import gzip
import sys

GLYPHS, HEIGHT = 256, 16


def main(source, target):
    with open(source, 'rb') as f:
        data = f.read()
    if data[:2] == b'\x1f\x8b':
        data = gzip.decompress(data)
    if data[:2] != b'\x36\x04':
        sys.exit(f'{source}: not a PSF1 font')
    if data[3] != HEIGHT:
        sys.exit(f'{source}: glyphs are {data[3]} rows high, not {HEIGHT}')
    bits = data[4:4 + GLYPHS * HEIGHT]
    if len(bits) != GLYPHS * HEIGHT:
        sys.exit(f'{source}: cut short')
    with open(target, 'wb') as f:
        f.write(bits)


if __name__ == '__main__':
    if len(sys.argv) != 3:
        sys.exit('usage: font_bits.py FONT.psf[.gz] OUT')
    main(sys.argv[1], sys.argv[2])
