#!/usr/bin/env python3
"""Regenerates this folder from the shared ZIP fixtures (run it once, commit the result).

  python3 tests/data/zip/make-expected.py [FIXTURES]   (default: ../shared/fixtures/zip)

1. Copies the small fixture archives the tests always use here (and the
   original of the zip2 entries), keeping the fixture folder names, and makes
   PKZ80B1-4-SMALL.ZIP: the PKZIP 0.9x reduce archives without their four
   largest entries (`zip -d` copies the other entries' compressed data
   unchanged).
2. Writes expected.tsv: one row per entry of every fixture archive, of the
   copies and of the project's imploded archives (imploded/, made by
   imploded/make-imploded.py), in central directory order, with the fields of the directory (from
   the fixtures' ENTRIES.tsv), the result code the reader must give, and the
   length and FNV-1a 64 hash of the bytes Debian's `unzip -p` extracts. UnZip
   cannot expand reduced entries (methods 2-5); for those the bytes come from
   `unzip -p` of an entry of another archive with the same CRC-32 and size,
   which every reduced fixture entry has.
"""

import csv
import os
import shutil
import subprocess
import sys
import zipfile
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
FIXTURES = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(HERE, '../../../../shared/fixtures/zip'))

COPIED = [
    'zip2/shrink.zip', 'zip2/reduce.zip', 'zip2/implode.zip', 'zip2/first.txt',
    'commons-compress/SHRUNK.ZIP', 'commons-compress/imploding-4Kdict-2trees.zip',
    'commons-compress/imploding-8Kdict-3trees.zip', 'commons-compress/moby.zip',
    'commons-compress/COMPRESS-380.zip',
    'oldunzip/example-i.zip', 'oldunzip/example-r.zip', 'oldunzip/example-s.zip',
    'sharpcompress/zipcrypto.zip', 'sharpcompress/Zip.none.encrypted.zip',
    'defacto2-archive/HWSHRINK.ZIP',
    'made-here/deflated.zip', 'made-here/deflated-7z.zip', 'made-here/streamed.zip',
    'made-here/subfolders.zip', 'made-here/comment-5000.zip', 'made-here/encrypted.zip',
]
# The shared fixtures' libarchive/test_compat_zip_implode.zip is not copied:
# its content is shareware distributable for non-commercial use only, which
# a project under the MIT licence cannot pass on (tests/data/THIRD-PARTY.md).
TRIMMED = ['TEST.EXE', 'TEST.BMP', 'TEST.JPG', 'TEST~1.JPE']
REFUSED_METHODS = {7, 9, 12, 14, 98, 99}


def fnv1a64(data):
    h = 0xcbf29ce484222325
    for b in data:
        h = ((h ^ b) * 0x100000001b3) & 0xFFFFFFFFFFFFFFFF
    return h


def unzip_p(archive, name):
    # Backslash-escape UnZip's wildcard characters so the name is taken literally.
    pattern = ''.join('\\' + c if c in '*?[]\\' else c for c in name)
    return subprocess.run(['unzip', '-p', archive, pattern], stdin=subprocess.DEVNULL,
                          capture_output=True, check=False).stdout


def main():
    rows = list(csv.DictReader(open(os.path.join(FIXTURES, 'ENTRIES.tsv'), newline=''), delimiter='\t'))
    by_archive = {}
    for r in rows:
        by_archive.setdefault(r['archive'], []).append(r)

    for rel in COPIED:
        os.makedirs(os.path.join(HERE, os.path.dirname(rel)), exist_ok=True)
        shutil.copyfile(os.path.join(FIXTURES, rel), os.path.join(HERE, rel))
    for k in range(1, 5):
        src = 'defacto2-server/PKZ80B%d.ZIP' % k
        rel = 'defacto2-server/PKZ80B%d-SMALL.ZIP' % k
        dst = os.path.join(HERE, rel)
        os.makedirs(os.path.dirname(dst), exist_ok=True)
        shutil.copyfile(os.path.join(FIXTURES, src), dst)
        os.chmod(dst, 0o644)
        subprocess.run(['zip', '-q', '-d', dst] + TRIMMED, check=True)
        by_archive[rel] = [dict(r, archive=rel) for r in by_archive[src] if r['entry'] not in TRIMMED]

    # The project's own imploded archives (imploded/make-imploded.py), read
    # from their central directories.
    for name in sorted(os.listdir(os.path.join(HERE, 'imploded'))):
        if name.endswith('.zip'):
            rel = 'imploded/' + name
            with zipfile.ZipFile(os.path.join(HERE, rel)) as z:
                by_archive[rel] = [{'archive': rel, 'entry': i.filename, 'method': str(i.compress_type),
                                    'gp_flags': '%x' % i.flag_bits, 'compressed': str(i.compress_size),
                                    'uncompressed': str(i.file_size), 'crc32': '%08x' % i.CRC} for i in z.infolist()]

    # Bytes of every entry UnZip can expand, by (CRC, size), for the reduced twins.
    def path_of(archive):
        local = os.path.join(HERE, archive)
        return local if archive.endswith('-SMALL.ZIP') or archive.startswith('imploded/') else os.path.join(FIXTURES, archive)

    out = [['archive', 'name', 'method', 'flags', 'compressed', 'size', 'crc', 'code', 'length', 'fnv']]
    twins = {}
    pending = []
    for archive, entries in by_archive.items():
        for r in entries:
            method, flags = int(r['method']), int(r['gp_flags'], 16)
            code = 6 if method in REFUSED_METHODS else 7 if flags & 1 else 0
            row = [archive, r['entry'].replace('/', '\\'), str(method), str(flags), r['compressed'],
                   r['uncompressed'], r['crc32'], str(code), '-', '-']
            out.append(row)
            if code != 0:
                continue
            if 2 <= method <= 5:
                pending.append((row, r))
                continue
            data = unzip_p(path_of(archive), r['entry'])
            if '%08x' % zlib.crc32(data) != r['crc32'] or len(data) != int(r['uncompressed']):
                sys.exit('unzip -p disagrees with the directory: %s %s' % (archive, r['entry']))
            twins[(r['crc32'], len(data))] = data
            row[8], row[9] = str(len(data)), '%016x' % fnv1a64(data)
    for row, r in pending:
        data = twins.get((r['crc32'], int(r['uncompressed'])))
        if data is None:
            sys.exit('no twin for the reduced entry %s %s' % (row[0], r['entry']))
        row[8], row[9] = str(len(data)), '%016x' % fnv1a64(data)

    with open(os.path.join(HERE, 'expected.tsv'), 'w', newline='') as f:
        csv.writer(f, delimiter='\t', lineterminator='\n').writerows(out)
    print('%d entries of %d archives' % (len(out) - 1, len(by_archive)))


if __name__ == '__main__':
    main()
