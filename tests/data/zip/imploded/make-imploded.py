#!/usr/bin/env python3
"""Writes ZIP archives whose entries are imploded (method 6) in each of the
four variants: 4K or 8K dictionary, two trees or three (a literal tree). Run
it once and commit its archives; Debian's `unzip -t` checks them.

  python3 tests/data/zip/imploded/make-imploded.py

Written here from PKWARE's description of the method: a sliding dictionary
whose matches are coded with Shannon-Fano trees. A tree is sent as the bit
length of every value, in runs of equal lengths; the codes are those of
canonical Huffman coding on the same lengths (shorter codes first, equal
lengths in order of value), each bit inverted, sent first bit first. The
texts are the project's own, made here.
"""

import heapq
import os
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))


class Bits:
    def __init__(self):
        self.out = bytearray()
        self.acc = 0
        self.n = 0

    def put(self, value, count):
        """count bits of value, lowest first."""
        for i in range(count):
            self.acc |= ((value >> i) & 1) << self.n
            self.n += 1
            if self.n == 8:
                self.out.append(self.acc)
                self.acc, self.n = 0, 0

    def code(self, code, length):
        """A tree code: its first (highest) bit first."""
        for i in range(length - 1, -1, -1):
            self.put((code >> i) & 1, 1)

    def done(self):
        if self.n:
            self.out.append(self.acc)
        return bytes(self.out)


def lengths_for(freqs, limit=13):
    """Huffman code lengths of at most limit bits, every value given one."""
    freqs = [f + 1 for f in freqs]
    while True:
        heap = [(f, i, [i]) for i, f in enumerate(freqs)]
        heapq.heapify(heap)
        depth = [0] * len(freqs)
        serial = len(freqs)
        while len(heap) > 1:
            fa, _, a = heapq.heappop(heap)
            fb, _, b = heapq.heappop(heap)
            for v in a + b:
                depth[v] += 1
            heapq.heappush(heap, (fa + fb, serial, a + b))
            serial += 1
        if max(depth) <= limit:
            return depth
        # Flatten the counts until the longest code fits.
        freqs = [(f >> 1) + 1 for f in freqs]


def codes_for(lengths):
    """Canonical codes, inverted: the codes the trees' readers decode."""
    order = sorted(range(len(lengths)), key=lambda v: (lengths[v], v))
    codes = [0] * len(lengths)
    code, last = 0, lengths[order[0]]
    for i, v in enumerate(order):
        if i:
            code = (code + 1) << (lengths[v] - last)
            last = lengths[v]
        codes[v] = code
    return [(~c) & ((1 << lengths[v]) - 1) for v, c in enumerate(codes)]


def tree_bytes(lengths):
    """The bit lengths in runs: (count - 1) << 4 | (length - 1), led by the number of runs less one."""
    runs = []
    i = 0
    while i < len(lengths):
        j = i
        while j < len(lengths) and lengths[j] == lengths[i] and j - i < 16:
            j += 1
        runs.append((j - i - 1) << 4 | (lengths[i] - 1))
        i = j
    return bytes([len(runs) - 1] + runs)


def implode(data, big_dictionary, literal_tree):
    window = 8192 if big_dictionary else 4096
    low_bits = 7 if big_dictionary else 6
    min_match = 3 if literal_tree else 2
    longest = min_match + 63 + 255
    # Greedy matching through hash chains of the last min_match bytes.
    tokens = []
    heads = {}
    i = 0
    while i < len(data):
        best_len, best_dist = 0, 0
        key = data[i:i + min_match]
        if len(key) == min_match:
            for j in reversed(heads.get(key, [])[-64:]):
                if i - j > window:
                    break
                n = 0
                while n < longest and i + n < len(data) and data[j + n] == data[i + n]:
                    n += 1
                if n > best_len:
                    best_len, best_dist = n, i - j
        step = best_len if best_len >= min_match else 1
        if best_len >= min_match:
            tokens.append((best_len, best_dist))
        else:
            tokens.append(data[i])
        for k in range(i, i + step):
            heads.setdefault(data[k:k + min_match], []).append(k)
        i += step

    lit_f, len_f, dist_f = [0] * 256, [0] * 64, [0] * 64
    for t in tokens:
        if isinstance(t, int):
            lit_f[t] += 1
        else:
            length, dist = t
            len_f[min(length - min_match, 63)] += 1
            dist_f[(dist - 1) >> low_bits] += 1
    lit_l, len_l, dist_l = lengths_for(lit_f), lengths_for(len_f), lengths_for(dist_f)
    lit_c, len_c, dist_c = codes_for(lit_l), codes_for(len_l), codes_for(dist_l)

    out = bytearray()
    if literal_tree:
        out += tree_bytes(lit_l)
    out += tree_bytes(len_l) + tree_bytes(dist_l)
    bits = Bits()
    for t in tokens:
        if isinstance(t, int):
            bits.put(1, 1)
            if literal_tree:
                bits.code(lit_c[t], lit_l[t])
            else:
                bits.put(t, 8)
        else:
            length, dist = t
            bits.put(0, 1)
            d = dist - 1
            bits.put(d & ((1 << low_bits) - 1), low_bits)
            bits.code(dist_c[d >> low_bits], dist_l[d >> low_bits])
            l = length - min_match
            bits.code(len_c[min(l, 63)], len_l[min(l, 63)])
            if l >= 63:
                bits.put(l - 63, 8)
    return bytes(out) + bits.done()


def archive(entries, big_dictionary, literal_tree):
    """A ZIP archive of (name, data) entries, each imploded; 1990-01-02 03:04:06."""
    flags = (2 if big_dictionary else 0) | (4 if literal_tree else 0)
    time, date = (3 << 11) | (4 << 5) | 3, (10 << 9) | (1 << 5) | 2
    local, central = bytearray(), bytearray()
    for name, data in entries:
        packed = implode(data, big_dictionary, literal_tree)
        crc = zlib.crc32(data) & 0xFFFFFFFF
        fields = struct.pack('<HHHHHIIIHH', 10, flags, 6, time, date, crc, len(packed), len(data), len(name), 0)
        offset = len(local)
        local += b'PK\x03\x04' + fields + name + packed
        central += b'PK\x01\x02' + struct.pack('<H', 10) + fields + struct.pack('<HHHII', 0, 0, 0, 0, offset) + name
    end = b'PK\x05\x06' + struct.pack('<HHHHIIH', 0, 0, len(entries), len(entries), len(central), len(local), 0)
    return bytes(local + central + end)


def texts():
    """A text of numbered lines, bytes drawn from few values, and a short one."""
    lines = b''.join(b'line %04d of the imploded test, %s\r\n' % (n, b'abcdefgh'[n % 8:] * (n % 5)) for n in range(400))
    seed, noise = 12345, bytearray()
    for _ in range(6000):
        seed = (seed * 1103515245 + 12345) & 0x7FFFFFFF
        noise.append(b'ABCDEFGHIJKLMNOP'[(seed >> 16) & 15])
    return [(b'LINES.TXT', lines), (b'NOISE.BIN', bytes(noise)), (b'SHORT.TXT', b'imploded\r\n'),
            (b'RUNS.BIN', b'\x00' * 700 + b'\xff' * 300)]


for big in (False, True):
    for literal in (False, True):
        name = 'implode-%dK-%dtrees.zip' % (8 if big else 4, 3 if literal else 2)
        with open(os.path.join(HERE, name), 'wb') as f:
            f.write(archive(texts(), big, literal))
        print(name)
