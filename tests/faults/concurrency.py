#!/usr/bin/env python3
"""Two writers on one archive, started together, many rounds: add+add, add+delete and
add+comment, the adds in place and with --temp-file by turns.

Every command that exits 0 must have its change in the archive afterwards; a command that
did not get the archive exits non-zero saying it "is being changed by another program" and
changes nothing; with --wait both commands succeed. After every round the archive reads
alike in our reader, unzip, 7zz and Python's zipfile, and nothing is left beside it."""

import os
import shutil
import subprocess
import sys
import zlib
from concurrent.futures import ThreadPoolExecutor

sys.dont_write_bytecode = True   # no __pycache__ in the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import judges as J  # noqa: E402
import routes as R  # noqa: E402
import scratch as S  # noqa: E402

LOCKED = "is being changed by another program"
COMMENT = "a comment from the second writer"

# Each writer: (command, change) where change is ("add", name), ("delete", name) or
# ("comment", text).
PAIRS = {
    "add+add": ((["add", R.ARCHIVE, "one.txt"], ("add", "one.txt")),
                (["add", R.ARCHIVE, "two.txt"], ("add", "two.txt"))),
    "add+delete": ((["add", R.ARCHIVE, "one.txt"], ("add", "one.txt")),
                   (["delete", R.ARCHIVE, "first.txt"], ("delete", "first.txt"))),
    "add+comment": ((["add", R.ARCHIVE, "one.txt"], ("add", "one.txt")),
                    (["comment", R.ARCHIVE, COMMENT], ("comment", COMMENT))),
}


def prepare(cli, folder):
    """The base archive and two files large enough (1 MiB of text to compress each) that
    the writers overlap."""
    R.make_archive(cli, folder, R.base_files())
    R.put(folder, "one.txt", R.text(1 << 20, 60), R.T_NEW)
    R.put(folder, "two.txt", R.text(1 << 20, 61), R.T_NEW)
    os.makedirs(os.path.join(folder, "tmp"))


def apply(content, change, folder):
    entries = {e[0]: e for e in content.entries}
    comment = content.comment
    kind, what = change
    if kind == "add":
        data = open(os.path.join(folder, what), "rb").read()
        entries[what] = (what, len(data), zlib.crc32(data))
    elif kind == "delete":
        entries.pop(what, None)
    else:
        comment = what
    return J.Content(comment, entries.values())


def start(cli, argv, folder):
    env = dict(os.environ, TMPDIR=os.path.join(folder, "tmp"), LC_ALL="C.UTF-8")
    env.pop("LD_PRELOAD", None)
    return subprocess.Popen([cli] + argv, cwd=folder, env=env, stdin=subprocess.DEVNULL,
                            stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)


def with_options(argv, wait, temp):
    options = (["--wait"] if wait else []) + (["--temp-file"] if temp and argv[0] == "add" else [])
    return argv[:1] + options + argv[1:]


class Rounds:
    def __init__(self, args, work):
        self.args = args
        self.work = work
        self.judges = J.Judges(args.cli, os.path.join(work, "judge"))
        self.template = os.path.join(work, "template")
        os.makedirs(self.template)
        prepare(args.cli, self.template)
        _, verdict = self.judges.judge(os.path.join(self.template, R.ARCHIVE))
        self.base = J.agreed(verdict)
        if self.base is None:
            raise SystemExit("the readers do not agree on the fixture")

    def round(self, pair, wait, number):
        folder = os.path.join(self.work, "%s-%s-%d" % (pair, "wait" if wait else "nowait", number))
        shutil.copytree(self.template, folder)
        before = S.tree(folder)
        temp = number % 2 == 1
        writers = PAIRS[pair]
        if number % 4 >= 2:
            writers = writers[::-1]   # either writer first
        procs = [start(self.args.cli, with_options(argv, wait, temp), folder) for argv, _ in writers]
        results = [(p.wait(), p.stderr.read().decode("utf-8", "replace")) for p in procs]
        for p in procs:
            p.stderr.close()
        problems = []
        expected = self.base
        refused = 0
        for (argv, change), (rc, err) in zip(writers, results):
            if rc == 0:
                expected = apply(expected, change, folder)
            elif LOCKED in err:
                refused += 1
                if wait:
                    problems.append("%s refused although it was to wait" % argv[0])
            else:
                problems.append("%s exit %d: %s" % (argv[0], rc, err.strip().splitlines()[-1][:120] if err.strip()
                                                    else "no reason on stderr"))
        _, verdict = self.judges.judge(os.path.join(folder, R.ARCHIVE))
        content = J.agreed(verdict)
        if content is None:
            problems.append("readers disagree: " + " ".join(
                "%s=%s" % (j, "fail(%s)" % v.reason if isinstance(v, J.Failure) else "(%s)" % v.difference(self.base))
                for j, v in verdict.items()))
        elif content != expected:
            problems.append("changes lost: the archive has (%s), expected (%s)" % (
                content.difference(self.base), expected.difference(self.base)))
        left = S.leftovers(before, S.tree(folder))
        if left:
            problems.append("left: " + ", ".join(left[:4]))
        if not self.args.keep:
            shutil.rmtree(folder, ignore_errors=True)
        return pair, wait, number, refused, problems


def main():
    parser = S.parser("Two writers on one archive at once.")
    parser.add_argument("--rounds", type=int, default=20, help="rounds of each pair, with and without --wait")
    parser.add_argument("--pair", action="append", choices=sorted(PAIRS), help="pairs to run (repeatable)")
    parser.add_argument("--no-wait", action="store_true", help="leave out the rounds with --wait")
    parser.add_argument("--jobs", type=int, default=1, help="rounds run at once (default 1)")
    args = parser.parse_args()
    S.check_programs(args)
    work = S.work_folder(args, "qz-concurrency-")
    try:
        rounds = Rounds(args, work)
        jobs = [(pair, wait, n) for pair in (args.pair or sorted(PAIRS)) for wait in ((False,) if args.no_wait
                                                                                         else (False, True))
                for n in range(args.rounds)]
        with ThreadPoolExecutor(args.jobs) as pool:
            results = list(pool.map(lambda job: rounds.round(*job), jobs))
        print("%-12s %-7s %7s %8s %7s" % ("pair", "--wait", "rounds", "refused", "failed"))
        failed = 0
        for pair in args.pair or sorted(PAIRS):
            for wait in (False, True):
                group = [r for r in results if r[0] == pair and r[1] == wait]
                if not group:
                    continue
                bad = sum(1 for r in group if r[4])
                failed += bad
                print("%-12s %-7s %7d %8d %7d" % (pair, "yes" if wait else "no", len(group),
                                                  sum(r[3] for r in group), bad))
        for pair, wait, number, _, problems in results:
            for problem in problems:
                print("FAIL %s%s round %d: %s" % (pair, " --wait" if wait else "", number, problem))
        print("%d rounds: %d failed" % (len(results), failed))
        return 1 if failed else 0
    finally:
        if args.keep:
            print("scratch folder kept: " + work)
        else:
            shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
