#!/usr/bin/env python3
"""Extraction cut at every file-changing call: killed, torn, or a power cut during the run
or at its exit, over a folder where some entries are new and others replace files.

After every cut no file under a real name is cut short: a replaced file holds its old or
its new content, a new file is missing or whole (or, after a power cut, empty: new files
are not synced). A run that exited 0 replaced every file it was to replace, power cut or
not. A run without faults into the same folder afterwards extracts everything and leaves
no temporary file of the cut run behind.

  extracting.py                     every mode, every call
  extracting.py --mode kill --index 5 --keep
"""

import os
import re
import shutil
import sys
import zipfile
from concurrent.futures import ThreadPoolExecutor

sys.dont_write_bytecode = True   # no __pycache__ in the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import scratch as S  # noqa: E402

MODES = ("kill", "tear", "powercut", "powercut-exit")
KILLING = ("kill", "tear", "powercut")
TEMPORARY = re.compile(r"(^|/)\.qvz-\d+-\d+\.tmp$")


def data(size, seed):
    out = bytearray()
    x = seed
    while len(out) < size:
        x = (x * 1103515245 + 12345) & 0x7FFFFFFF
        out += ("%d line of text %x\n" % (len(out), x >> 7)).encode()
    return bytes(out[:size])


# name: (new content, old content or None for a new file). Small files are decoded whole;
# those of some hundred kilobytes go through the decoding workers' unnamed files.
ENTRIES = {
    "same/replaced.txt": (data(3000, 1), data(1200, 2)),
    "same/replaced-large.bin": (data(700000, 3), data(5000, 4)),
    "same/new.txt": (data(2500, 5), None),
    "deep/er/new.txt": (data(4000, 6), None),
    "deep/new-large.bin": (data(650000, 7), None),
}


def prepare(work):
    archive = os.path.join(work, "a.zip")
    with zipfile.ZipFile(archive, "w", zipfile.ZIP_DEFLATED) as z:
        for name, (new, _) in ENTRIES.items():
            z.writestr(name, new)
    template = os.path.join(work, "template")
    for name, (_, old) in ENTRIES.items():
        if old is not None:
            path = os.path.join(template, "out", name)
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, "wb") as f:
                f.write(old)
    os.makedirs(os.path.join(template, "tmp"))
    return archive, template


def content(path):
    try:
        with open(path, "rb") as f:
            return f.read()
    except FileNotFoundError:
        return None


def judge(folder, mode, rc):
    """What is wrong with the extraction folder after a cut run."""
    problems = []
    out = os.path.join(folder, "out")
    killed = mode in KILLING and rc == -9
    for path in sorted(S.tree(out)):
        full = os.path.join(out, path)
        if os.path.isdir(full):
            continue
        if TEMPORARY.search(path):
            if not killed:
                problems.append("temporary left after exit %d: %s" % (rc, path))
            continue
        if path not in ENTRIES:
            problems.append("unknown file " + path)
    for name, (new, old) in ENTRIES.items():
        got = content(os.path.join(out, name))
        if rc == 0 and old is not None and got != new:
            problems.append("%s not replaced after exit 0" % name)
        elif old is not None and got not in (old, new):
            problems.append("%s is neither old nor new (%s bytes)" % (name, None if got is None else len(got)))
        elif old is None and got not in (None, new) and not (mode.startswith("powercut") and got == b""):
            problems.append("%s cut short (%d of %d bytes)" % (name, len(got), len(new)))
    if rc not in (0, -9):
        problems.append("exit %d" % rc)
    return problems


def one(args, archive, template, work, mode, index):
    folder = os.path.join(work, "runs", "%s-%d" % (mode, index))
    shutil.copytree(template, folder, symlinks=True)
    argv = ["extract", "--overwrite", "always", archive, "out"]
    r = S.run_cli(args.cli, argv, folder, (args.preload, mode, index, None))
    problems = judge(folder, mode, r.rc)
    # The next extraction into the folder finishes the work and clears what the cut left.
    again = S.run_cli(args.cli, argv, folder)
    if again.rc != 0:
        problems.append("the run after exits %d: %s" % (again.rc, again.err.strip()[:200]))
    else:
        for name, (new, _) in ENTRIES.items():
            if content(os.path.join(folder, "out", name)) != new:
                problems.append("%s wrong after the next run" % name)
        left = [p for p in S.tree(os.path.join(folder, "out")) if TEMPORARY.search(p)]
        if left:
            problems.append("left after the next run: " + ", ".join(sorted(left)))
    if not args.keep:
        shutil.rmtree(folder, ignore_errors=True)
    return mode, index, r.rc, problems


def main():
    parser = S.parser("Extraction cut at every file-changing call.")
    parser.add_argument("--mode", action="append", choices=MODES, help="modes to run (repeatable)")
    parser.add_argument("--index", type=int, help="this call only")
    parser.add_argument("--jobs", type=int, default=2)
    args = parser.parse_args()
    S.check_programs(args)
    work = S.work_folder(args, "qz-extracting-")
    try:
        archive, template = prepare(work)
        counting = os.path.join(work, "count")
        shutil.copytree(template, counting, symlinks=True)
        log = os.path.join(work, "calls.log")
        r = S.run_cli(args.cli, ["extract", "--overwrite", "always", archive, "out"], counting,
                      (args.preload, "count", 0, log))
        calls = S.read_calls(log)
        if r.rc != 0 or not calls:
            print("the counting run failed: exit %d, %d calls: %s" % (r.rc, len(calls), r.err.strip()))
            return 1
        indexes = [args.index] if args.index else range(1, len(calls) + 1)
        jobs = [(mode, i) for mode in (args.mode or MODES) for i in indexes]
        with ThreadPoolExecutor(args.jobs) as pool:
            results = list(pool.map(lambda job: one(args, archive, template, work, *job), jobs))
        failed = 0
        for mode, index, rc, problems in results:
            for problem in problems:
                print("FAIL %s at call %d (%s %s), exit %d: %s" % (mode, index, calls[index - 1][0],
                                                                 calls[index - 1][1], rc, problem))
            failed += bool(problems)
        print("%d calls, %d cuts: %d failed" % (len(calls), len(results), failed))
        return 1 if failed else 0
    finally:
        if not args.keep:
            shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
