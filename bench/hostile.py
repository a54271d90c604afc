#!/usr/bin/env python3
"""Hostile inputs against quorvane-zip: time and peak memory of the worst cases of work
bounded by the input (run on demand, never in CI; needs GNU /usr/bin/time).

  python3 bench/hostile.py WORKDIR --quorvane build/cli/quorvane-zip

Cases:
  deflate64-empty-blocks  test: ~210,000 empty fixed-code Deflate64 blocks in 256 KiB
  false-sizes             extract: 100 entries declaring 32 MiB, holding 33 KB of invalid data
  lzma-dictionary         test: LZMA asking for a 1 GiB dictionary, declaring 1 GiB
  headers-no-descriptor   fix --aggressive: 1 MiB of local headers announcing descriptors that never come
"""
import argparse, os, random, struct, subprocess, sys, zlib


def archive(entries):
    """entries: (name, method, flags, crc, packed bytes, declared size)."""
    body = b''
    central = b''
    for name, method, flags, crc, data, size in entries:
        off = len(body)
        body += struct.pack('<IHHHHHIIIHH', 0x04034b50, 20, flags, method, 0, 0x4821, crc, len(data), size,
                            len(name), 0) + name + data
        central += struct.pack('<IHHHHHHIIIHHHHHII', 0x02014b50, 20, 20, flags, method, 0, 0x4821, crc, len(data),
                               size, len(name), 0, 0, 0, 0, 0, off) + name
    end = struct.pack('<IHHHHIIH', 0x06054b50, 0, 0, len(entries), len(entries), len(central), len(body), 0)
    return body + central + end


def deflate64_empty_blocks(size=256 * 1024):
    bits = []
    while len(bits) + 10 < size * 8:
        bits += [0, 1, 0] + [0] * 7     # not final, fixed code, end of block
    bits += [1, 1, 0] + [0] * 7          # the final block
    out = bytearray((len(bits) + 7) // 8)
    for i, b in enumerate(bits):
        out[i // 8] |= b << (i % 8)
    return archive([(b'empty.bin', 9, 0, 0, bytes(out), 0)])


def false_sizes():
    rnd = random.Random(7)
    return archive([(b'f%03d.bin' % i, 8, 0, 0, bytes(rnd.getrandbits(8) for _ in range(33000)), 32 << 20)
                    for i in range(100)])


def lzma_dictionary():
    payload = bytes([9, 20, 5, 0, 0x5d]) + struct.pack('<I', 1 << 30) + bytes(64)
    return archive([(b'big.bin', 14, 0, 0, payload, 1 << 30)])


def headers_without_descriptor(size=1 << 20):
    header = struct.pack('<IHHHHHIIIHH', 0x04034b50, 20, 8, 8, 0, 0x4821, 0, 0, 0, 1, 0) + b'a'
    return header * (size // len(header))


CASES = [
    ('deflate64-empty-blocks', deflate64_empty_blocks, ['test']),
    ('false-sizes', false_sizes, ['extract', '--overwrite', 'always', 'ARCHIVE', 'OUT']),
    ('lzma-dictionary', lzma_dictionary, ['test']),
    ('headers-no-descriptor', headers_without_descriptor, ['fix', '--aggressive']),
]


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument('workdir')
    parser.add_argument('--quorvane', default='quorvane-zip')
    args = parser.parse_args()
    os.makedirs(args.workdir, exist_ok=True)
    print('%-24s %10s %9s %12s  %s' % ('case', 'input', 'seconds', 'peak MiB', 'exit'))
    for name, make, command in CASES:
        path = os.path.join(args.workdir, name + '.zip')
        with open(path, 'wb') as f:
            f.write(make())
        words = [w.replace('ARCHIVE', path).replace('OUT', os.path.join(args.workdir, 'out')) for w in command]
        if 'ARCHIVE' not in command:
            words.append(path)
        timing = os.path.join(args.workdir, 'time.txt')
        rc = subprocess.run(['/usr/bin/time', '-f', '%e %M', '-o', timing, args.quorvane] + words,
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL).returncode
        seconds, kib = open(timing).read().split()[-2:]
        print('%-24s %10d %9s %12.1f  %d' % (name, os.path.getsize(path), seconds, int(kib) / 1024, rc))


if __name__ == '__main__':
    sys.exit(main())
