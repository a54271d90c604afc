#!/usr/bin/env python3
"""Benchmark of quorvane-zip against Info-ZIP zip/unzip and 7-Zip (7zz).

Builds its corpora deterministically in a work folder, makes reference archives with
`zip -r -6`, then runs every operation in interleaved rounds (one round runs every
tool once, in turn) and prints the median wall time and the peak memory of each tool,
with the ratio ours / fastest peer. Run on demand, never in CI. See README.md.
"""

import argparse
import gzip
import os
import random
import shutil
import statistics
import subprocess
import sys
import time
from pathlib import Path

MiB = 1024 * 1024
CORPORA = ["tree", "big", "tiny", "compressed", "xz"]
CORPUS_VERSION = 2   # bump when the generators change, so old corpora are not reused
OPERATIONS = ["list", "test", "extract", "create", "delete", "replace"]

# --- corpora -----------------------------------------------------------------------

WORDS = ("if else for while return static const int unsigned char void struct class "
         "namespace template typename auto bool true false nullptr include define "
         "size_t std vector string map buffer length offset count index result error "
         "value data node entry archive stream header block table flags mode").split()


def source_pool(seed, size):
    """Text that compresses like program source (zip -6 packs small files of it about
    2.8:1, 1 MiB pieces about 4:1): indented lines of keywords, identifiers and
    numbers, with some lines repeated from just before."""
    rng = random.Random(seed)
    idents = ["".join(rng.choice("abcdefghijklmnopqrstuvwxyz_") for _ in range(rng.randint(3, 12)))
              for _ in range(400)]
    lines, total = [], 0
    while total < size:
        if len(lines) > 40 and rng.random() < 0.3:
            line = lines[-rng.randint(1, 40)]
        else:
            indent = "    " * rng.randint(0, 4)
            n = rng.randint(1, 10)
            toks = [rng.choice(WORDS) if rng.random() < 0.65 else rng.choice(idents) for _ in range(n)]
            if rng.random() < 0.3:
                toks.append(str(rng.randint(0, 100000)))
            line = indent + " ".join(toks) + rng.choice([";", " {", "", ");", " }", ","]) + "\n"
        lines.append(line)
        total += len(line)
    return "".join(lines).encode()


_POOL = []


def shared_pool():
    if not _POOL:
        _POOL.append(source_pool(0, 8 * MiB))
    return _POOL[0]


def text_slice(pool, rng, size):
    parts, have = [], 0
    while have < size:
        start = rng.randrange(0, len(pool) - 4096)
        piece = pool[start:start + min(size - have, rng.randint(512, 4096))]
        parts.append(piece)
        have += len(piece)
    return b"".join(parts)


def write(path, data):
    path.parent.mkdir(parents=True, exist_ok=True)
    path.write_bytes(data)


def build_tree(root, scale, pool):
    """~110 MB in ~17,000 source-like files (at scale 1)."""
    rng = random.Random(1)
    files = max(10, int(17000 * scale))
    for i in range(files):
        depth = rng.randint(1, 4)
        folder = Path(*[f"d{rng.randint(0, 9)}{rng.randint(0, 30)}" for _ in range(depth)])
        size = min(int(rng.lognormvariate(8.22, 1.0)) + 200, 400000)
        ext = rng.choice([".c", ".h", ".cpp", ".py", ".txt", ".md"])
        write(root / folder / f"f{i}{ext}", text_slice(pool, rng, size))


def build_big(root, scale, pool):
    """One file alternating 1 MiB of text-like and 1 MiB of random data (500 MiB at
    scale 1), plus the 64 KiB file that the replace test swaps."""
    rng = random.Random(2)
    chunks = max(2, int(500 * scale))
    root.mkdir(parents=True, exist_ok=True)
    with open(root / "big.dat", "wb") as out:
        for i in range(chunks):
            out.write(text_slice(pool, rng, MiB) if i % 2 == 0 else rng.randbytes(MiB))
    write(root / "small64k.bin", text_slice(pool, rng, 64 * 1024))


def build_tiny(root, scale, pool):
    """100,000 tiny files in nested folders (at scale 1)."""
    rng = random.Random(3)
    files = max(100, int(100000 * scale))
    for i in range(files):
        folder = Path(f"a{i % 10}", f"b{i // 10 % 10}", f"c{i // 100 % 10}", f"d{i // 1000 % 100}")
        write(root / folder / f"t{i}.txt", text_slice(pool, rng, rng.randint(10, 300)))


def build_compressed(root, scale, pool):
    """~50 MB of files that are already compressed (at scale 1): gzip'd text and
    random-looking media."""
    rng = random.Random(4)
    total, i = int(50 * MiB * scale), 0
    while total > 0:
        size = min(total, rng.randint(100 * 1024, 4 * MiB))
        if i % 2 == 0:
            data = gzip.compress(text_slice(pool, rng, size * 4), compresslevel=9, mtime=0)[:size]
            name = f"c{i}.gz"
        else:
            data = rng.randbytes(size)
            name = f"m{i}.jpg"
        write(root / name, data)
        total -= len(data)
        i += 1


def build_xz(root, scale, pool):
    """A quarter of the source tree: its reference archive holds XZ entries (method 95)."""
    build_tree(root, scale / 4, pool)


BUILDERS = {"tree": build_tree, "big": build_big, "tiny": build_tiny, "compressed": build_compressed,
            "xz": build_xz}
# Corpora whose reference archive is made by another tool than zip -r -6.
REFERENCE_COMMANDS = {"xz": lambda ref: ["7zz", "a", "-bd", "-tzip", "-mm=xz", str(ref), "."]}


def prepare_corpus(work, name, scale):
    """Builds the corpus and its reference archive once; later runs reuse them."""
    base = work / f"{name}-x{scale:g}-v{CORPUS_VERSION}"
    src = base / "src"
    ref = base / "ref.zip"
    done = base / "ready"
    if not done.exists():
        if base.exists():
            shutil.rmtree(base)
        print(f"building corpus {name} (scale {scale:g}) ...", file=sys.stderr, flush=True)
        BUILDERS[name](src, scale, shared_pool())
        for p in src.rglob("*"):   # fixed times: archives come out the same every run
            os.utime(p, (1_600_000_000, 1_600_000_000))
        make_reference = REFERENCE_COMMANDS.get(name, lambda ref: ["zip", "-q", "-r", "-6", str(ref), "."])
        run_checked(make_reference(ref), cwd=src)
        done.write_text("ok\n")
    return base, src, ref


def run_checked(cmd, cwd=None):
    r = subprocess.run(cmd, cwd=cwd, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    if r.returncode != 0:
        sys.exit(f"failed: {' '.join(cmd)}\n{r.stderr.decode(errors='replace')}")


# --- measuring ---------------------------------------------------------------------

class Result:
    def __init__(self):
        self.times, self.peaks, self.cpu, self.error = [], [], [], None


TIME = "/usr/bin/time"


def measure(cmd, cwd, result, strict, scratch_file):
    """Runs cmd; records its wall time and peak resident size (KiB). GNU time reports
    the peak: the rusage of a child of this (large) Python process would include the
    size of this process at the fork."""
    wrapped = [TIME, "-f", "%M %U %S", "-o", str(scratch_file)] + cmd
    start = time.perf_counter()
    proc = subprocess.run(wrapped, cwd=cwd, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    elapsed = time.perf_counter() - start
    # Peers exit 1 for warnings only; any other failure, and any of ours, makes the
    # figure n/a (a command of ours that is not ready yet prints an error).
    if proc.returncode != 0 and (strict or proc.returncode != 1):
        lines = [l for l in proc.stderr.decode(errors="replace").strip().splitlines()
                 if not l.startswith("Command exited")]
        result.error = lines[-1] if lines else f"exit {proc.returncode}"
        return
    result.times.append(elapsed)
    try:
        peak, user, system = scratch_file.read_text().split()[-3:]
        result.peaks.append(int(peak))
        result.cpu.append(float(user) + float(system))
    except (OSError, ValueError):
        pass


def fresh(path):
    if path.is_dir():
        shutil.rmtree(path)
    elif path.exists():
        path.unlink()


class Case:
    """One operation on one corpus: per tool, an untimed preparation and a command."""

    def __init__(self, op, corpus, tools):
        self.op, self.corpus, self.tools = op, corpus, tools   # tools: name -> (prep, cmd, cwd)
        self.results = {t: Result() for t in tools}


def first_entry(ref):
    out = subprocess.run(["unzip", "-Z1", str(ref)], capture_output=True, text=True).stdout.splitlines()
    files = [n for n in out if not n.endswith("/")]
    return files[len(files) // 2]


def make_cases(args, ours, work, corpus, base, src, ref):
    scratch = base / "scratch"
    out_zip = scratch / "out.zip"
    dest = scratch / "dest"
    cases = []

    def reset_dir():
        fresh(scratch)
        scratch.mkdir(parents=True)

    if "list" in args.ops:
        cases.append(Case("list", corpus, {
            "ours": (None, [ours, "list", str(ref)], None),
            "unzip": (None, ["unzip", "-l", str(ref)], None),
            "7zz": (None, ["7zz", "l", str(ref)], None),
        }))
    if "test" in args.ops:
        cases.append(Case("test", corpus, {
            "ours": (None, [ours, "test", str(ref)], None),
            "unzip": (None, ["unzip", "-tq", str(ref)], None),
            "7zz": (None, ["7zz", "t", str(ref)], None),
        }))
    if "extract" in args.ops:
        tools = {
            "ours": (reset_dir, [ours, "extract", "--overwrite", "always", str(ref), str(dest)], None),
            "unzip": (reset_dir, ["unzip", "-q", "-o", str(ref), "-d", str(dest)], None),
            "7zz": (reset_dir, ["7zz", "x", "-y", f"-o{dest}", str(ref)], None),
        }
        if corpus == "tiny":   # bound by the file system: cp -r is the yardstick
            tools["cp -r"] = (reset_dir, ["cp", "-r", str(src), str(dest)], None)
        cases.append(Case("extract", corpus, tools))
    if "create" in args.ops:
        items = sorted(p.name for p in src.iterdir())
        cases.append(Case("create", corpus, {
            "ours": (reset_dir, [ours, "add", "--level", "6", "--recurse", str(out_zip)] + items, src),
            "zip": (reset_dir, ["zip", "-q", "-r", "-6", str(out_zip)] + items, src),
            "7zz": (reset_dir, ["7zz", "a", "-tzip", "-mx=5", str(out_zip)] + items, src),
        }))
    if "delete" in args.ops and corpus == "tiny":
        name = first_entry(ref)

        def copy_ref():
            reset_dir()
            shutil.copyfile(ref, out_zip)
        cases.append(Case("delete", corpus, {
            "ours": (copy_ref, [ours, "delete", str(out_zip), name], None),
            "zip": (copy_ref, ["zip", "-q", "-d", str(out_zip), name], None),
            "7zz": (copy_ref, ["7zz", "d", "-tzip", str(out_zip), name], None),
        }))
    if "replace" in args.ops and corpus == "big":
        changed = scratch / "small64k.bin"

        def copy_ref_and_change():
            reset_dir()
            shutil.copyfile(ref, out_zip)
            data = bytearray((src / "small64k.bin").read_bytes())
            data[:16] = b"changed content!"
            changed.write_bytes(bytes(data))
        cases.append(Case("replace", corpus, {
            "ours": (copy_ref_and_change, [ours, "add", "--level", "6", "--no-paths", str(out_zip), "small64k.bin"], scratch),
            "zip": (copy_ref_and_change, ["zip", "-q", "-6", str(out_zip), "small64k.bin"], scratch),
            "7zz": (copy_ref_and_change, ["7zz", "u", "-tzip", "-mx=5", str(out_zip), "small64k.bin"], scratch),
        }))
    return cases


def add_baseline(case, ours, baseline):
    """Runs the baseline build with our very commands, right after ours in each round."""
    tools = {}
    for name, (prep, cmd, cwd) in case.tools.items():
        tools[name] = (prep, cmd, cwd)
        if name == "ours":
            tools["base"] = (prep, [baseline if part == ours else part for part in cmd], cwd)
    case.tools = tools
    case.results = {t: Result() for t in tools}


def archive_size_after(case, tool, base):
    out_zip = base / "scratch" / "out.zip"
    return out_zip.stat().st_size if out_zip.exists() else None


# --- report ------------------------------------------------------------------------

def fmt_time(r):
    if r.error is not None:
        return "n/a"
    return f"{statistics.median(r.times):8.3f}s" if r.times else "-"


def fmt_peak(r):
    return f"{max(r.peaks) / 1024:7.1f}M" if r.peaks and r.error is None else "n/a"


def fmt_cpu(r):
    return f"{statistics.median(r.cpu):6.2f}s" if r.cpu and r.error is None else "n/a"


def report(cases, sizes):
    print()
    print(f"{'operation':<10}{'corpus':<12}{'tool':<8}{'median':>10}{'cpu':>9}{'peak RSS':>10}  ratio ours/fastest peer")
    for case in cases:
        ours = case.results.get("ours")
        peers = {t: r for t, r in case.results.items() if t not in ("ours", "base") and r.times and r.error is None}
        base = case.results.get("base")
        fastest = min((statistics.median(r.times) for r in peers.values()), default=None)
        for tool, r in case.results.items():
            ratio = ""
            if tool in ("ours", "base"):
                if r.error is not None:
                    ratio = f"n/a ({r.error})"
                elif r.times and fastest:
                    ratio = f"{statistics.median(r.times) / fastest:.2f}"
                if tool == "ours" and base and base.times and base.error is None and r.times and r.error is None:
                    ratio += f"   ours/base {statistics.median(r.times) / statistics.median(base.times):.2f}"
                    if r.cpu and base.cpu and statistics.median(base.cpu) > 0:
                        ratio += f" (cpu {statistics.median(r.cpu) / statistics.median(base.cpu):.2f})"
            print(f"{case.op:<10}{case.corpus:<12}{tool:<8}{fmt_time(r):>10}{fmt_cpu(r):>9}{fmt_peak(r):>10}  {ratio}")
        print()
    if sizes:
        print("archive sizes (bytes)")
        for (corpus, what), size in sorted(sizes.items()):
            print(f"  {corpus:<12}{what:<14}{size if size is not None else 'n/a':>14}")


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("workdir", type=Path, help="folder for the corpora, archives and scratch files")
    parser.add_argument("--quorvane", default=shutil.which("quorvane-zip") or "quorvane-zip",
                        help="path of quorvane-zip (default: the one on PATH)")
    parser.add_argument("--corpora", default=",".join(CORPORA), help=f"comma list of {','.join(CORPORA)}")
    parser.add_argument("--ops", default=",".join(OPERATIONS), help=f"comma list of {','.join(OPERATIONS)}")
    parser.add_argument("--rounds", type=int, default=5, help="interleaved rounds (median of these; default 5)")
    parser.add_argument("--scale", type=float, default=1.0, help="corpus size factor, e.g. 0.05 for a quick run")
    parser.add_argument("--baseline", help="another quorvane-zip (an older build, or one built with other "
                        "options) run beside ours as tool 'base', with the ratio ours/base")
    args = parser.parse_args()
    args.corpora = [c for c in args.corpora.split(",") if c]
    args.ops = [o for o in args.ops.split(",") if o]
    for c in args.corpora:
        if c not in CORPORA:
            parser.error(f"unknown corpus {c}")
    for o in args.ops:
        if o not in OPERATIONS:
            parser.error(f"unknown operation {o}")
    for tool in ("zip", "unzip", "7zz", TIME):
        if not shutil.which(tool):
            sys.exit(f"{tool} is not installed (scripts/install-deps installs it)")
    ours = str(Path(args.quorvane).resolve()) if os.sep in args.quorvane else args.quorvane
    if not shutil.which(ours):
        sys.exit(f"quorvane-zip not found: {args.quorvane} (give --quorvane PATH)")

    baseline = None
    if args.baseline:
        baseline = str(Path(args.baseline).resolve())
        if not shutil.which(baseline):
            sys.exit(f"baseline quorvane-zip not found: {args.baseline}")

    work = args.workdir.resolve()
    work.mkdir(parents=True, exist_ok=True)
    cases, bases, sizes = [], {}, {}
    for corpus in args.corpora:
        base, src, ref = prepare_corpus(work, corpus, args.scale)
        bases[corpus] = base
        sizes[(corpus, "7zz xz ref" if corpus == "xz" else "zip -6 ref")] = ref.stat().st_size
        for case in make_cases(args, ours, work, corpus, base, src, ref):
            case.base = base
            if baseline:
                add_baseline(case, ours, baseline)
            cases.append(case)

    for rnd in range(args.rounds):
        print(f"round {rnd + 1}/{args.rounds}", file=sys.stderr, flush=True)
        for case in cases:
            names = list(case.tools)
            # A new order each round (fixed by the round's number), so that no tool always
            # runs on a warm cache or always right after the same other tool.
            random.Random(rnd).shuffle(names)
            for tool in names:
                prep, cmd, cwd = case.tools[tool]
                result = case.results[tool]
                if result.error is not None:
                    continue
                if prep:
                    prep()
                # Untimed: the file system's writeback of what the command before wrote
                # would otherwise be paid by whichever tool comes next.
                os.sync()
                measure(cmd, cwd, result, tool in ("ours", "base"), work / "peak.txt")
                if case.op == "create" and result.error is None:
                    sizes[(case.corpus, f"create {tool}")] = archive_size_after(case, tool, case.base)
        for case in cases:
            fresh(case.base / "scratch")
    report(cases, sizes)


if __name__ == "__main__":
    main()
