#!/usr/bin/env python3
"""Writes PNG files of every colour type, bit depth, interlacing and
transparency case, and damaged ones, with what a reader must make of each.

  python3 make_png_suite.py OUTDIR

This writer shares nothing with the project's PNG code: it packs the samples,
filters the rows (every filter type in turn), interlaces with Adam7 and
writes the chunks itself, with Python's zlib. For each NAME.png it writes
NAME.expect, lines of text:

  indexed W H            then a line of palette entries ($AARRGGBB, hex)
                         and a line of indices (decimal), rows top first
  quads W H              then a line of pixels ($AARRGGBB, hex)
  error                  the file is damaged and must be refused
  warning                the file must be read, with a warning, then one of
                         the above

"""

import os
import random
import struct
import sys
import zlib

OUT = sys.argv[1]
os.makedirs(OUT, exist_ok=True)

CHANNELS = {0: 1, 2: 3, 3: 1, 4: 2, 6: 4}
DEPTHS = {0: [1, 2, 4, 8, 16], 2: [8, 16], 3: [1, 2, 4, 8], 4: [8, 16], 6: [8, 16]}
ADAM7 = [(0, 0, 8, 8), (4, 0, 8, 8), (0, 4, 4, 8), (2, 0, 4, 4), (0, 2, 2, 4), (1, 0, 2, 2), (0, 1, 1, 2)]


def chunk(kind, data):
    body = kind + data
    return struct.pack('>I', len(data)) + body + struct.pack('>I', zlib.crc32(body) & 0xFFFFFFFF)


def pack_row(samples, depth):
    if depth == 16:
        return b''.join(struct.pack('>H', s) for s in samples)
    if depth == 8:
        return bytes(samples)
    out, acc, bits = bytearray(), 0, 0
    for s in samples:
        acc = acc << depth | s
        bits += depth
        if bits == 8:
            out.append(acc)
            acc, bits = 0, 0
    if bits:
        out.append(acc << (8 - bits))
    return bytes(out)


def paeth(a, b, c):
    p = a + b - c
    pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
    return a if pa <= pb and pa <= pc else b if pb <= pc else c


def filter_rows(rows, bpp, first_filter):
    out, prior = bytearray(), None
    for i, row in enumerate(rows):
        kind = (first_filter + i) % 5
        up = prior if prior is not None else bytes(len(row))
        f = bytearray()
        for x, v in enumerate(row):
            a = row[x - bpp] if x >= bpp else 0
            b = up[x]
            c = up[x - bpp] if x >= bpp else 0
            pred = [0, a, b, (a + b) // 2, paeth(a, b, c)][kind]
            f.append((v - pred) & 0xFF)
        out += bytes([kind]) + f
        prior = row
    return bytes(out)


def image_data(pixels, w, h, colour, depth, interlace):
    """pixels[y][x] is a tuple of samples; returns the raw (filtered) bytes."""
    bpp = max(1, CHANNELS[colour] * depth // 8)
    passes = ADAM7 if interlace else [(0, 0, 1, 1)]
    raw = b''
    for n, (x0, y0, dx, dy) in enumerate(passes):
        xs = range(x0, w, dx)
        ys = range(y0, h, dy)
        if not xs or not ys:
            continue
        rows = [pack_row([s for x in xs for s in pixels[y][x]], depth) for y in ys]
        raw += filter_rows(rows, bpp, n)
    return raw


def png(w, h, colour, depth, pixels, interlace=0, before_idat=(), after_idat=(), idat_pieces=1, level=9):
    ihdr = struct.pack('>IIBBBBB', w, h, depth, colour, 0, 0, interlace)
    stream = zlib.compress(image_data(pixels, w, h, colour, depth, interlace), level)
    out = b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', ihdr)
    for c in before_idat:
        out += c
    step = max(1, -(-len(stream) // idat_pieces))
    for i in range(0, len(stream), step):
        out += chunk(b'IDAT', stream[i:i + step])
    for c in after_idat:
        out += c
    return out + chunk(b'IEND', b'')


def to8(v, depth):
    if depth == 16:
        return (v * 255 + 32895) >> 16
    return v * 255 // ((1 << depth) - 1)


def quad(a, r, g, b):
    return '%08x' % (a << 24 | r << 16 | g << 8 | b)


def write(name, data, expect):
    with open(os.path.join(OUT, name + '.png'), 'wb') as f:
        f.write(data)
    with open(os.path.join(OUT, name + '.expect'), 'w') as f:
        f.write(expect)


def expect_quads(w, h, quads):
    return 'quads %d %d\n%s\n' % (w, h, ' '.join(quads))


def expect_indexed(w, h, palette, indices):
    return 'indexed %d %d\n%s\n%s\n' % (w, h, ' '.join(palette), ' '.join(str(i) for i in indices))


rng = random.Random(31)
W, H = 13, 11  # odd sides leave Adam7's passes partly empty

# Grey, RGB, grey and alpha, RGBA at every depth, interlaced or not, with a
# tRNS colour where the type allows one.
for colour in (0, 2, 4, 6):
    for depth in DEPTHS[colour]:
        top = (1 << depth) - 1
        for interlace in (0, 1):
            for trns in ((False, True) if colour in (0, 2) else (False,)):
                pixels = [[tuple(rng.randint(0, top) for _ in range(CHANNELS[colour])) for _ in range(W)]
                          for _ in range(H)]
                chunks = []
                key = None
                if trns:
                    key = pixels[0][0]
                    pixels[5][7] = key
                    chunks.append(chunk(b'tRNS', b''.join(struct.pack('>H', s) for s in key)))
                quads = []
                for row in pixels:
                    for p in row:
                        if colour in (0, 4):
                            g = to8(p[0], depth)
                            r = b = g
                        else:
                            r, g, b = (to8(s, depth) for s in p[:3])
                        a = to8(p[-1], depth) if colour in (4, 6) else 255
                        if key is not None and p == key:
                            a = 0
                        quads.append(quad(a, r, g, b))
                name = 'type%d-%02dbit%s%s' % (colour, depth, '-interlaced' if interlace else '', '-trns' if trns else '')
                write(name, png(W, H, colour, depth, pixels, interlace, chunks), expect_quads(W, H, quads))

# Palette pictures at every depth, interlaced or not: no tRNS, entry 0
# transparent, and alphas on other entries (some at 127 and 128).
for depth in DEPTHS[3]:
    entries = 1 << depth
    for interlace in (0, 1):
        for alphas in ([], [0], [255, 0, 127, 128][:entries]):
            palette = [(rng.randint(0, 255), rng.randint(0, 255), rng.randint(0, 255)) for _ in range(entries)]
            pixels = [[(rng.randint(0, entries - 1),) for _ in range(W)] for _ in range(H)]
            chunks = [chunk(b'PLTE', b''.join(bytes(c) for c in palette))]
            if alphas:
                chunks.append(chunk(b'tRNS', bytes(alphas)))
            entries_text = [quad(alphas[i] if i < len(alphas) else 255, *palette[i]) for i in range(entries)]
            name = 'type3-%dbit%s-%s' % (depth, '-interlaced' if interlace else '',
                                         'opaque' if not alphas else 'trns%d' % len(alphas))
            write(name, png(W, H, 3, depth, pixels, interlace, chunks),
                  expect_indexed(W, H, entries_text, [p[0] for row in pixels for p in row]))

# 16-bit alpha about one half: below 32768 is transparent, as 8-bit below 128.
alphas = [0, 1, 32767, 32768, 32769, 33000, 65534, 65535]
pixels = [[(40000, 20000, 1000, a) for a in alphas]]
write('type6-16bit-half-alpha', png(len(alphas), 1, 6, 16, pixels),
      expect_quads(len(alphas), 1, [quad(to8(a, 16), to8(40000, 16), to8(20000, 16), to8(1000, 16)) for a in alphas]))

# The same picture with the compressed data in many IDAT chunks, ancillary
# chunks around it and a gamma that the reader leaves alone.
pixels = [[(x * 19 % 256, y * 23 % 256, (x + y) * 7 % 256) for x in range(W)] for y in range(H)]
quads = [quad(255, *p) for row in pixels for p in row]
text = chunk(b'tEXt', b'Comment\x00made for the tests')
gamma = chunk(b'gAMA', struct.pack('>I', 45455))
write('type2-08bit-chunks', png(W, H, 2, 8, pixels, before_idat=[gamma, text], after_idat=[text], idat_pieces=7),
      expect_quads(W, H, quads))
write('type2-08bit-stored', png(W, H, 2, 8, pixels, level=0), expect_quads(W, H, quads))

# A flaw the reader tells as a warning and reads past: tRNS where the picture
# has an alpha channel.
pixels6 = [[(x, y, 9, 200) for x in range(3)] for y in range(2)]
write('warning-trns-with-alpha', png(3, 2, 6, 8, pixels6, before_idat=[chunk(b'tRNS', b'\x00\x01\x00\x02\x00\x03')]),
      'warning\n' + expect_quads(3, 2, [quad(200, x, y, 9) for y in range(2) for x in range(3)]))

# A whole text chunk larger than the reader keeps in memory (8 MB): skipped
# with a warning, the picture read.
big = chunk(b'iTXt', b'Comment\x00\x00\x00\x00\x00' + b'x' * 9000000)
write('warning-oversized-itxt', png(3, 2, 6, 8, pixels6, before_idat=[big]),
      'warning\n' + expect_quads(3, 2, [quad(200, x, y, 9) for y in range(2) for x in range(3)]))

# Damaged files: each must be refused.
good = png(W, H, 2, 8, pixels, before_idat=[text])


def find(data, kind):
    return data.index(kind) - 4


def flip(data, at):
    return data[:at] + bytes([data[at] ^ 0x40]) + data[at + 1:]


ihdr, textat, idat, iend = find(good, b'IHDR'), find(good, b'tEXt'), find(good, b'IDAT'), find(good, b'IEND')
idat_len = struct.unpack('>I', good[idat:idat + 4])[0]
damaged = {
    'bad-crc-ihdr': flip(good, ihdr + 8 + 13),
    'bad-crc-idat': flip(good, idat + 8 + idat_len),
    'bad-crc-text': flip(good, textat + 8 + 3),
    'bad-data-idat': flip(good, idat + 8 + idat_len // 2),
    'truncated-in-idat': good[:idat + 8 + idat_len // 2],
    'truncated-before-iend': good[:iend],
    'truncated-in-header': good[:20],
    'no-idat': good[:idat] + good[iend:],
    'zero-width': good[:ihdr] + chunk(b'IHDR', struct.pack('>IIBBBBB', 0, H, 8, 2, 0, 0, 0)) + good[ihdr + 25:],
    'huge-size': b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', 60000, 60000, 8, 6, 0, 0, 0))
                 + chunk(b'IDAT', zlib.compress(b'\x00' * 1000)) + chunk(b'IEND', b''),
}
# The checksum of the compressed data: the stream's last four bytes, with
# the chunk's CRC made good again so that only Adler-32 is wrong.
stream = good[idat + 8:idat + 8 + idat_len]
stream = stream[:-1] + bytes([stream[-1] ^ 1])
damaged['bad-adler32'] = good[:idat] + chunk(b'IDAT', stream) + good[idat + 12 + idat_len:]
# Chunk lengths past the file's end or past what a chunk may hold.
for name, length in (('oversized-text', 0x00FFFFFF), ('oversized-length', 0x80000000)):
    body = b'tEXt' + b'Comment\x00x'
    bad = struct.pack('>I', length) + body + struct.pack('>I', zlib.crc32(body) & 0xFFFFFFFF)
    damaged[name] = good[:idat] + bad + good[idat:]
for name, data in damaged.items():
    write('damaged-' + name, data, 'error\n')

# A picture of more pixels than a reader takes (20,000 x 20,000), its file
# large enough to hold them: refused before its rows are made.
write('refused-too-many-pixels', b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', 20000, 20000, 8, 6, 0, 0, 0))
      + chunk(b'IDAT', bytes(1600000)) + chunk(b'IEND', b''), 'error\n')
