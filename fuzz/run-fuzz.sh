#!/bin/sh
# Builds the reading fuzzer with clang, AddressSanitizer and UndefinedBehaviorSanitizer,
# seeds a corpus with archives from the peer tools, and runs it.
# Usage: fuzz/run-fuzz.sh [SECONDS]   (default 60; the corpus stays in build-fuzz/corpus)
set -eu
seconds=${1:-60}
src=$(cd "$(dirname "$0")/.." && pwd)
build=${QUORVANE_FUZZ_BUILD:-$src/build-fuzz}

CC=clang CXX=clang++ cmake -S "$src" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DQUORVANE_FUZZ=ON -DQUORVANE_SANITIZERS=ON -DQUORVANE_BUILD_GUI=OFF -DQUORVANE_BUILD_TESTS=OFF >/dev/null
ninja -C "$build" -j2 quorvane_read_fuzzer

corpus=$build/corpus
if [ ! -d "$corpus" ]; then
  mkdir -p "$corpus"
  seed=$(mktemp -d)
  trap 'rm -rf "$seed"' EXIT
  mkdir -p "$seed/t/sub"
  printf 'hello hello hello\n' > "$seed/t/a.txt"
  head -c 3000 /dev/urandom > "$seed/t/sub/r.bin"
  ln -s a.txt "$seed/t/link"
  (cd "$seed" && zip -qry "$corpus/deflate.zip" t && zip -qry0 "$corpus/stored.zip" t \
     && zip -qry -P password "$corpus/traditional.zip" t && zip -qr -fz "$corpus/zip64.zip" t \
     && zip -qr - t > "$corpus/descriptors.zip")
  if command -v 7zz >/dev/null; then
    (cd "$seed" && 7zz a -tzip -mem=AES256 -ppassword "$corpus/aes.zip" t >/dev/null \
       && 7zz a -tzip -mm=BZip2 "$corpus/bzip2.zip" t >/dev/null \
       && 7zz a -tzip -mm=LZMA "$corpus/lzma.zip" t >/dev/null \
       && 7zz a -tzip -mm=Deflate64 "$corpus/deflate64.zip" t >/dev/null)
  fi
fi
cd "$build"
exec ./fuzz/quorvane_read_fuzzer -max_total_time="$seconds" -max_len=65536 -timeout=10 "$corpus"
