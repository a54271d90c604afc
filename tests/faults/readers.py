#!/usr/bin/env python3
"""Readers never write. An add in place is killed at each of its writes to the archive; at
each such moment `list`, `test`, `comment` and `extract` run under the fault library in its
counting mode: they must make no file-changing call outside the extraction folder, and read
the archive as it was before the add (the next write then puts it back)."""

import os
import shutil
import sys
import tempfile

sys.dont_write_bytecode = True   # no __pycache__ in the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import scratch as S  # noqa: E402

ARCHIVE = "a.zip"


def counted(cli, preload, argv, folder, log):
    """Runs a command under the library's counting mode; the calls it made."""
    if os.path.exists(log):
        os.unlink(log)
    result = S.run_cli(cli, argv, folder, (preload, "count", 0, log))
    return result, S.read_calls(log)


def main():
    args = S.parser("Readers never write.").parse_args()
    work = tempfile.mkdtemp(prefix="qz-readers-")
    failures = []
    try:
        template = os.path.join(work, "template")
        os.makedirs(os.path.join(template, "tmp"))
        with open(os.path.join(template, "one.txt"), "w") as f:
            f.write("one\n" * 100)
        with open(os.path.join(template, "two.bin"), "wb") as f:
            f.write(os.urandom(30000))
        with open(os.path.join(template, "big.bin"), "wb") as f:
            f.write(os.urandom(300000))
        r = S.run_cli(args.cli, ["add", ARCHIVE, "one.txt", "two.bin"], template)
        assert r.rc == 0, r.err
        old_list = S.run_cli(args.cli, ["list", ARCHIVE], template).out
        add = ["add", ARCHIVE, "big.bin"]
        probe = os.path.join(work, "probe")
        shutil.copytree(template, probe)
        log = os.path.join(work, "calls.log")
        _, calls = counted(args.cli, args.preload, add, probe, log)
        cuts = [(i, mode) for i, (kind, path) in enumerate(calls, 1)
                if path.endswith(ARCHIVE) and kind in ("pwrite", "write", "ftruncate") for mode in ("kill", "tear")]
        assert cuts, "the add wrote nothing to the archive: %s" % calls
        readers = [["list", ARCHIVE], ["test", ARCHIVE], ["comment", ARCHIVE], ["extract", ARCHIVE, "out"]]
        for index, mode in cuts:
            folder = os.path.join(work, "cut%d-%s" % (index, mode))
            shutil.copytree(template, folder)
            S.run_cli(args.cli, add, folder, (args.preload, mode, index, None))
            out = os.path.join(folder, "out")
            before = open(os.path.join(folder, ARCHIVE), "rb").read()
            for argv in readers:
                result, made = counted(args.cli, args.preload, argv, folder, log)
                outside = [c for c in made if not (c[1] == out or c[1].startswith(out + "/"))]
                if outside:
                    failures.append("cut @%d %s: %s made %s" % (index, mode, " ".join(argv), outside[:3]))
                if result.rc != 0:
                    failures.append("cut @%d %s: %s failed: %s" % (index, mode, " ".join(argv), result.err.strip()[-200:]))
                if argv[0] == "list" and result.out != old_list:
                    failures.append("cut @%d %s: list read %r" % (index, mode, result.out[:200]))
            if open(os.path.join(folder, ARCHIVE), "rb").read() != before:
                failures.append("cut @%d %s: the archive changed under the readers" % (index, mode))
            touched = S.run_cli(args.cli, ["touch", ARCHIVE], folder)
            if touched.rc != 0 or S.run_cli(args.cli, ["list", ARCHIVE], folder).out != old_list:
                failures.append("cut @%d %s: the next write did not put the old archive back" % (index, mode))
        print("%d cuts, %d readers each: %d problems" % (len(cuts), len(readers), len(failures)))
        for f in failures:
            print("FAIL " + f)
    finally:
        if not args.keep:
            shutil.rmtree(work, ignore_errors=True)
    print("%d passed, %d failed" % (1 if not failures else 0, 1 if failures else 0))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
