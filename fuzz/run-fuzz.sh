#!/bin/sh
# Builds the fuzzers with clang, libFuzzer, AddressSanitizer and UndefinedBehaviorSanitizer,
# seeds each target's corpus (archives made by the peer tools as in the interop tests,
# the encrypted entries' raw data, small deflate streams, small profile files) and runs the targets one after
# another, each for SECONDS. A campaign: nice -n 15 fuzz/run-fuzz.sh 3600
# Usage: fuzz/run-fuzz.sh [SECONDS] [TARGET...]   targets: read fix decrypt inflate legacy profile
# (default: all, 60 s each). With QUORVANE_FUZZ_RUNS=N in the environment a target also
# stops after N executions (nice -n 15 env QUORVANE_FUZZ_RUNS=1000000 fuzz/run-fuzz.sh
# 36000 fix). QUORVANE_FUZZ_FLAGS adds libFuzzer flags: inputs grow towards the 16 KiB
# limit slowly, and "-len_control=0" lets them take all of it at once. Corpora stay in
# build-fuzz/corpus/TARGET, findings in build-fuzz/findings, each run's log in
# build-fuzz/logs/TARGET.log.
set -eu
seconds=${1:-60}
[ $# -gt 0 ] && shift
targets=${*:-read fix decrypt inflate legacy profile}
src=$(cd "$(dirname "$0")/.." && pwd)
build=${QUORVANE_FUZZ_BUILD:-$src/build-fuzz}

CC=clang CXX=clang++ cmake -S "$src" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DQUORVANE_FUZZ=ON -DQUORVANE_SANITIZERS=ON -DQUORVANE_BUILD_GUI=OFF -DQUORVANE_BUILD_TESTS=OFF >/dev/null
for t in $targets; do
  ninja -C "$build" -j2 "quorvane_${t}_fuzzer"
done

corpus=$build/corpus
seed_archives() {
  out=$1
  mkdir -p "$out"
  seed=$(mktemp -d)
  mkdir -p "$seed/tree/sub"
  printf 'hello hello hello\n' > "$seed/tree/a.txt"
  head -c 3000 /dev/urandom > "$seed/tree/sub/r.bin"
  seq 1 400 > "$seed/tree/sub/numbers.txt"
  ln -s a.txt "$seed/tree/link"
  (cd "$seed" && zip -qry "$out/deflate.zip" tree && zip -qry0 "$out/stored.zip" tree \
     && zip -qry -P password "$out/traditional.zip" tree && zip -qr -fz "$out/zip64.zip" tree \
     && zip -qr - tree > "$out/descriptors.zip" && zip -qr -P password - tree > "$out/traditional-descriptors.zip" \
     && printf 'MZ stub of a self-extractor\n' > sfx && cat sfx "$out/deflate.zip" > "$out/sfx.zip" \
     && zip -qA "$out/sfx.zip")
  if command -v 7zz >/dev/null; then
    (cd "$seed" && 7zz a -tzip -mem=AES256 -ppassword "$out/aes256.zip" tree >/dev/null \
       && 7zz a -tzip -mem=AES128 -ppassword "$out/aes128.zip" tree >/dev/null \
       && 7zz a -tzip -mem=ZipCrypto -ppassword "$out/zipcrypto.zip" tree >/dev/null \
       && 7zz a -tzip -mm=BZip2 "$out/bzip2.zip" tree >/dev/null \
       && 7zz a -tzip -mm=LZMA "$out/lzma.zip" tree >/dev/null \
       && 7zz a -tzip -mm=Deflate64 "$out/deflate64.zip" tree >/dev/null)
  fi
  rm -rf "$seed"
}
# The raw data of each encrypted entry, after a byte that names its cipher and method
# as the decryption fuzzer reads them.
seed_encrypted() {
  archives=$1
  out=$2
  mkdir -p "$out"
  python3 - "$archives" "$out" <<'PY'
import os, struct, sys, zipfile
src, out = sys.argv[1], sys.argv[2]
methods = {0: 0, 8: 1, 9: 2, 12: 3, 14: 4, 93: 5}
n = 0
for name in sorted(os.listdir(src)):
    path = os.path.join(src, name)
    try:
        z = zipfile.ZipFile(path)
    except Exception:
        continue
    data = open(path, 'rb').read()
    for info in z.infolist():
        if not info.flag_bits & 1:
            continue
        off = info.header_offset
        nlen, xlen = struct.unpack('<HH', data[off + 26:off + 30])
        raw = data[off + 30 + nlen + xlen:off + 30 + nlen + xlen + info.compress_size]
        method, cipher = info.compress_type, 0
        if method == 99:
            x = info.extra
            while len(x) >= 4:
                hid, hlen = struct.unpack('<HH', x[:4])
                if hid == 0x9901:
                    cipher = x[8]
                    method = struct.unpack('<H', x[9:11])[0]
                x = x[4 + hlen:]
        selector = cipher | (methods.get(method, 0) << 2)
        open(os.path.join(out, 'entry%03d' % n), 'wb').write(bytes([selector]) + raw)
        n += 1
PY
}

for t in $targets; do
  if [ ! -d "$corpus/$t" ]; then
    case $t in
      read) seed_archives "$corpus/read" ;;
      fix)
        seed_archives "$corpus/fix"
        # The last byte picks the form: both forms on every archive.
        for f in "$corpus/fix"/*.zip; do cp "$f" "$f.normal"; printf '\0' >> "$f.normal"; printf '\1' >> "$f"; done ;;
      decrypt)
        tmp=$(mktemp -d)
        seed_archives "$tmp"
        seed_encrypted "$tmp" "$corpus/decrypt"
        rm -rf "$tmp" ;;
      inflate)
        # Streams of text, runs and random bytes with zlib's strategies, after the two bytes
        # of their size.
        mkdir -p "$corpus/inflate"
        python3 - "$corpus/inflate" <<'PY'
import os, random, struct, sys, zlib
random.seed(1)
texts = [b'hello hello hello\n' * 20, b'z' * 700, bytes(random.getrandbits(8) for _ in range(300)),
         b''.join(b'%d\n' % i for i in range(200))]
for n, text in enumerate(texts):
    for strategy in (zlib.Z_DEFAULT_STRATEGY, zlib.Z_FIXED, zlib.Z_HUFFMAN_ONLY, zlib.Z_RLE):
        c = zlib.compressobj(6, zlib.DEFLATED, -15, 8, strategy)
        stream = c.compress(text) + c.flush()
        open(os.path.join(sys.argv[1], 'stream%d-%d' % (n, strategy)), 'wb').write(struct.pack('<H', len(text)) + stream)
PY
        ;;
      legacy)
        # Shrink streams of literal codes (9 bits each) and a widening, after the method's
        # selector and the two bytes of the size.
        mkdir -p "$corpus/legacy"
        python3 - "$corpus/legacy" <<'PY'
import os, struct, sys
def codes(values, bits=9):
    acc = n = 0; out = bytearray()
    for v, b in values:
        acc |= v << n; n += b
        while n >= 8:
            out.append(acc & 0xff); acc >>= 8; n -= 8
    if n: out.append(acc & 0xff)
    return bytes(out)
for name, text in (('hello', b'hello hello hello\n'), ('runs', b'abababababab')):
    plain = codes([(c, 9) for c in text])
    open(os.path.join(sys.argv[1], 'shrink-' + name), 'wb').write(bytes([0]) + struct.pack('<H', len(text)) + plain)
    wide = codes([(text[0], 9), (256, 9), (1, 9)] + [(c, 10) for c in text[1:]])
    open(os.path.join(sys.argv[1], 'shrink-wide-' + name), 'wb').write(bytes([0]) + struct.pack('<H', len(text)) + wide)
PY
        ;;
      profile)
        mkdir -p "$corpus/profile"
        printf 'Settings|LastDirectory\n[Settings]\nLastDirectory=/home/user\nRecurse=1\n\n[MRU]\nMRU1="a.zip"\n' > "$corpus/profile/a.ini"
        printf '; comment\r\n[Options]\r\nCompression=$1F\r\nRecurse = 0x10\r\n' > "$corpus/profile/b.ini" ;;
    esac
  fi
done

mkdir -p "$build/findings" "$build/logs"
cd "$build/findings"
# A small quarantine: freed memory is reused sooner, so runs do not spend their time on
# page faults (use after free is still found while the block stays quarantined).
export ASAN_OPTIONS="${ASAN_OPTIONS:-quarantine_size_mb=16}"
runs=${QUORVANE_FUZZ_RUNS:+-runs=$QUORVANE_FUZZ_RUNS}
flags=${QUORVANE_FUZZ_FLAGS:-}
for t in $targets; do
  start=$(date +%s)
  "$build/fuzz/quorvane_${t}_fuzzer" -max_total_time="$seconds" $runs -max_len=16384 -timeout=10 -rss_limit_mb=2048 \
    -print_final_stats=1 $flags "$corpus/$t" > "$build/logs/$t.log" 2>&1 || echo "$t: stopped with a finding, see $build/logs/$t.log"
  grep -E 'stat::number_of_executed_units|stat::average_exec_per_sec' "$build/logs/$t.log" | sed "s/^/$t /" || true
  echo "$t wall_seconds: $(($(date +%s) - start))"
done
