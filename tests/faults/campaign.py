#!/usr/bin/env python3
"""The fault campaign: every write route of quorvane-zip, cut at every file-changing call in
every way the fault library knows (kill, torn write, I/O error, full disk, power cut), each
result judged by our reader, unzip, 7zz and Python's zipfile against the old and the new
archive.

A cut passes when every judge reads exactly the old content or every judge exactly the new
one (or the archive's bytes are the old file's); otherwise the next write (`quorvane-zip
touch`, which changes only the archive's date) runs once without faults (it finishes or
undoes an interrupted change; readers never do) and the archive is judged again:
"recovered" (the peers could not read it until our next write) or "lost". A command that exits 0 must have made its change; one that
fails must say why on stderr; a failure leaves no temporary file behind, and after a crash
(or a removal that failed) the next write on the archive removes what was left.

One mode cuts several calls of a run: eio-move fails a split set's move of a volume into
place and the move's second try (a rename that keeps failing, as on a full copy-on-write
file system), alone and with each later call failing too, from the take-back of the commit
to the last sync.

  campaign.py                           every route, every mode, every call
  campaign.py --route 'add-small*' --mode kill
  campaign.py --route add-small --mode tear --index 3 --keep   (one cut, its folder kept)
  campaign.py --route add-small --list-calls
"""

import fnmatch
import os
import re
import shutil
import sys
import threading
import time
from concurrent.futures import ThreadPoolExecutor

sys.dont_write_bytecode = True   # no __pycache__ in the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import judges as J  # noqa: E402
import routes as R  # noqa: E402
import scratch as S  # noqa: E402

MODES = ("kill", "tear", "eio", "enospc-grow", "enospc-all", "powercut", "powercut-exit", "eio-move")
KILLING = ("kill", "tear", "powercut")
# After a crash: the next write on the archive must clear what the crash left.
NEXT_WRITE = ["touch", R.ARCHIVE]
# Calls that write data, and those that change a file's size. A torn call that writes no
# data is a kill, and a full disk from call N on is the same as from the next call that
# writes or grows: those cuts are left out, as they would repeat others exactly.
DATA_CALLS = ("write", "pwrite", "writev", "pwritev", "copy_file_range", "sendfile")
SIZE_CALLS = ("ftruncate", "truncate", "fallocate")
# Kinds of call around which a sampled route is cut at every index.
MILESTONES = ("fsync", "fdatasync", "rename", "ftruncate", "unlink", "link", "rmdir", "mkstemp")


class Prepared:
    """A route ready to be cut: its template folder, old and new content, its calls."""

    def __init__(self, route):
        self.route = route
        self.template = None
        self.old_digest = self.new_digest = None
        self.old = self.new = None     # Content all four readers agree on, or None
        self.calls = []
        self.problems = []             # wrong before any cut


class Cut:
    def __init__(self, route, mode, index):
        self.route, self.mode, self.index = route, mode, index   # index: a call, or "k,l,m" for several
        self.outcome = None   # old, new, recovered-old, recovered-new, lost
        self.problems = []    # (category, text): category is exit, lost or left
        self.rc = None
        self.reason = ""
        self.call = ("", "")
        self.first = self.second = None
        self.unchanged = False   # the next write left the archive as the cut did

    def failed(self):
        return self.outcome == "lost" or bool(self.problems)

    def has(self, category):
        return any(cat == category for cat, _ in self.problems)


def describe(verdict, prepared):
    parts = []
    for j in J.JUDGES:
        c = verdict[j]
        if isinstance(c, J.Failure):
            parts.append("%s=fail(%s)" % (j, c.reason))
        elif prepared.new is not None and c == prepared.new:
            parts.append("%s=new" % j)
        elif prepared.old is not None and c == prepared.old:
            parts.append("%s=old" % j)
        else:
            base = prepared.old or prepared.new
            parts.append("%s=other(%s)" % (j, c.difference(base) if base else ",".join(c.names())))
    return " ".join(parts)


class Campaign:
    def __init__(self, args, work):
        self.args = args
        self.work = work
        self.judges = J.Judges(args.cli, os.path.join(work, "judge"))
        self.local = threading.local()
        self.slots = 0
        self.slot_lock = threading.Lock()

    def slot(self):
        if not hasattr(self.local, "folder"):
            with self.slot_lock:
                self.slots += 1
                self.local.folder = os.path.join(self.work, "cut%d" % self.slots)
        return self.local.folder

    def fresh_copy(self, template, folder):
        shutil.rmtree(folder, ignore_errors=True)
        shutil.copytree(template, folder, symlinks=True)
        return folder

    def classify(self, key, verdict, p):
        if key == p.old_digest:
            return "old"
        if key == p.new_digest and p.new is not None:
            return "new"
        content = J.agreed(verdict)
        if content is None:
            return None
        if content == p.new:
            return "new"
        if content == p.old:
            return "old"
        return None

    # ------------------------------------------------------------ preparing a route

    def prepare(self, route):
        p = Prepared(route)
        p.template = os.path.join(self.work, "templates", route.name)
        os.makedirs(os.path.join(p.template, "tmp"))
        route.prepare(self.args.cli, p.template)
        archive = os.path.join(p.template, R.ARCHIVE)
        p.old_digest, verdict = self.judges.judge(archive)
        p.old = J.agreed(verdict)
        folder = self.fresh_copy(p.template, os.path.join(self.work, "new", route.name))
        log = folder + ".calls"
        before = S.tree(folder)
        result = S.run_cli(self.args.cli, route.argv, folder, (self.args.preload, "count", 0, log))
        p.calls = S.read_calls(log)
        p.new_digest, verdict = self.judges.judge(os.path.join(folder, R.ARCHIVE))
        p.new = J.agreed(verdict)
        if result.rc != 0:
            p.problems.append("the uninterrupted command failed (exit %d): %s" % (result.rc, S.Result.reason(result)
                                                                                  or result.err.strip()[:160]))
        elif p.new is None:
            p.problems.append("the readers do not agree on the new archive: " + describe(verdict, p))
        left = S.leftovers(before, S.tree(folder))
        if left:
            p.problems.append("the uninterrupted command left " + ", ".join(left))
        if route.check and result.rc == 0:
            problem = route.check(folder)
            if problem:
                p.problems.append(problem)
        return p

    def indices(self, p):
        n = len(p.calls)
        if not p.route.sample or n <= self.args.sample:
            return list(range(1, n + 1))
        count = self.args.sample
        picked = {1 + round(i * (n - 1) / (count - 1)) for i in range(count)}
        for i, (kind, _) in enumerate(p.calls, 1):
            if kind in MILESTONES:
                picked.update(k for k in range(i - 2, i + 3) if 1 <= k <= n)
        return sorted(picked)

    # ------------------------------------------------------------ one cut

    def settle(self, c, p, folder, result):
        """Judges the archive a cut left in `folder` (and once more after the next write,
        which finishes or undoes the change), and the command's exit status against it.
        Returns whether the archive holds the new content."""
        archive = os.path.join(folder, R.ARCHIVE)
        c.rc, c.reason = result.rc, result.reason() or result.err.strip()[-160:]
        key, c.first = self.judges.judge(archive)
        outcome = self.classify(key, c.first, p)
        if outcome is None:
            S.run_cli(self.args.cli, NEXT_WRITE, folder)
            first_key = key
            key, c.second = self.judges.judge(archive)
            c.unchanged = key == first_key
            again = self.classify(key, c.second, p)
            outcome = "recovered-" + again if again else "lost"
        c.outcome = outcome
        gives_new = outcome.endswith("new") or (outcome.endswith("old") and p.old is not None and p.old == p.new)
        if result.rc == 0 and not gives_new:
            c.problems.append(("exit", "exit 0 without the change"))
        elif result.rc > 0 and not result.reason():
            c.problems.append(("exit", "exit %d without a reason on stderr" % result.rc))
        return gives_new

    def cut(self, p, mode, index):
        c = Cut(p.route, mode, index)
        folder = self.fresh_copy(p.template, self.slot())
        log = folder + ".calls"
        if os.path.exists(log):
            os.unlink(log)
        before = S.tree(folder)
        fault_mode = "eio" if mode == "eio-move" else mode
        result = S.run_cli(self.args.cli, p.route.argv, folder, (self.args.preload, fault_mode, index, log))
        calls = S.read_calls(log)
        first = int(str(index).split(",")[0])
        if 1 <= first <= len(calls):
            c.call = calls[first - 1]
        elif 1 <= first <= len(p.calls):
            c.call = p.calls[first - 1]
        gives_new = self.settle(c, p, folder, result)
        killed = mode in KILLING and result.rc == -9
        if result.rc < 0 and not killed:
            c.problems.append(("exit", "ended by signal %d" % -result.rc if result.rc > -1000 else "timed out"))
        if mode == "powercut-exit" and result.rc != 0:
            c.problems.append(("exit", "failed without a fault"))
        moved = p.route.moved
        if moved and not os.path.exists(os.path.join(folder, moved)) and not gives_new:
            c.problems.append(("lost", "%s was moved but is not in the archive" % moved))
        if p.route.check and result.rc == 0 and mode != "powercut-exit":
            problem = p.route.check(folder)
            if problem:
                c.problems.append(("exit", problem))
        # A temporary file whose removal failed can only go with the next write, as after a crash,
        # and so can a staged set whose take-back may not be on the disk.
        failed_removal = (mode == "eio" and c.call[0] in ("unlink", "rmdir")) or mode == "eio-move"
        if killed or failed_removal:
            S.run_cli(self.args.cli, NEXT_WRITE, folder)
        left = S.leftovers(before, S.tree(folder))
        if left:
            c.problems.append(("left", ("left after the next write: " if killed or failed_removal else "left: ")
                               + ", ".join(left[:4])))
        return c

    # ------------------------------------------------------------ the whole campaign

    def run(self, routes, modes):
        started = time.monotonic()
        with ThreadPoolExecutor(self.args.jobs) as pool:
            prepared = list(pool.map(self.prepare, routes))
            if self.args.list_calls:
                for p in prepared:
                    print("%s: %d calls (%s)" % (p.route.name, len(p.calls), " ".join(p.route.argv)))
                    for i, (kind, path) in enumerate(p.calls, 1):
                        print("  %4d  %-16s %s" % (i, kind, shorten(path, self.work)))
                    for problem in p.problems:
                        print("  problem: " + problem)
                return 0
            jobs = []
            for p in prepared:
                for mode in modes:
                    if mode == "powercut-exit":
                        wanted = [0]
                    elif self.args.index is not None:
                        wanted = [self.args.index]
                    elif mode == "eio-move":
                        wanted = stuck_moves(p.calls)
                    else:
                        wanted = [i for i in self.indices(p) if applies(mode, p.calls[i - 1][0])]
                    jobs += [(p, mode, i) for i in wanted]
            cuts = list(pool.map(lambda job: self.cut(*job), jobs))
        return self.report(prepared, modes, cuts, time.monotonic() - started)

    def report(self, prepared, modes, cuts, seconds):
        columns = ("cuts", "old", "new", "recov", "lost", "exit", "left")
        print("%-28s %-13s " % ("route", "mode") + " ".join("%6s" % c for c in columns))
        by_route = {}
        for c in cuts:
            by_route.setdefault((c.route.name, c.mode), []).append(c)
        totals = dict.fromkeys(columns, 0)
        for p in prepared:
            for mode in modes:
                group = by_route.get((p.route.name, mode), [])
                row = {
                    "cuts": len(group),
                    "old": sum(c.outcome == "old" for c in group),
                    "new": sum(c.outcome == "new" for c in group),
                    "recov": sum(c.outcome.startswith("recovered") for c in group),
                    "lost": sum(c.outcome == "lost" or c.has("lost") for c in group),
                    "exit": sum(c.has("exit") for c in group),
                    "left": sum(c.has("left") for c in group),
                }
                for k in columns:
                    totals[k] += row[k]
                mark = " " if not any(c.failed() for c in group) else "*"
                print("%-28s %-13s " % (p.route.name, mode) + " ".join("%6d" % row[k] for k in columns) + " " + mark)
        print("%-28s %-13s " % ("total", "") + " ".join("%6d" % totals[k] for k in columns))
        failures = [c for c in cuts if c.failed()]
        problems = [(p.route.name, x) for p in prepared for x in p.problems]
        for name, problem in problems:
            print("ROUTE %s: %s" % (name, problem))
        prepared_by_name = {p.route.name: p for p in prepared}
        for c in failures:
            p = prepared_by_name[c.route.name]
            seen = describe(c.first, p)
            if c.second is not None:
                seen += " | after the next write: " + ("unchanged" if c.unchanged else describe(c.second, p))
            print("FAIL %s %s @%s %s %s: exit %s%s; %s; %s; %s" % (
                c.route.name, c.mode, c.index, c.call[0], shorten(c.call[1], self.work), c.rc,
                " (%s)" % c.reason if c.reason and c.rc != 0 else "", c.outcome,
                "; ".join(text for _, text in c.problems) or "-", seen))
        print("%d cuts over %d routes (%d different archives judged) in %.0f s: %d failed%s" % (
            len(cuts), len(prepared), len(self.judges.cache), seconds, len(failures),
            ", %d route problems" % len(problems) if problems else ""))
        return 1 if failures or problems else 0


def stuck_moves(calls):
    """The cuts of eio-move: "k,k+1" for every move of a volume out of a committed split
    set, and "k,k+1,j" for every later call j (counted in the failing run, which takes the
    commit back instead of going on)."""
    cuts = []
    for k, (kind, path) in enumerate(calls, 1):
        if kind == "rename" and ".qz-split-commit/" in path.split(" -> ")[0]:
            cuts.append("%d,%d" % (k, k + 1))
            cuts += ["%d,%d,%d" % (k, k + 1, j) for j in range(k + 2, len(calls) + 4)]
    return cuts


def applies(mode, kind):
    """Whether cutting a call of this kind in this mode can differ from another cut."""
    if mode == "tear":
        return kind in DATA_CALLS
    if mode.startswith("enospc"):
        return kind in DATA_CALLS or kind in SIZE_CALLS
    return True


def shorten(path, work):
    """A call's paths without the scratch folder's own part."""
    return re.sub(re.escape(work) + r"/(cut\d+|new/[^/]+)/(\./)?", "", path)


def main():
    parser = S.parser(__doc__.split("\n\n")[0])
    parser.add_argument("--route", action="append", help="routes to run (a name or a pattern; repeatable)")
    parser.add_argument("--mode", action="append", choices=MODES, help="modes to run (repeatable)")
    parser.add_argument("--index", help="only this call, or calls \"k,l,m\" (to reproduce one cut)")
    parser.add_argument("--list-calls", action="store_true", help="list the calls of the routes and stop")
    parser.add_argument("--list-routes", action="store_true", help="list the routes and stop")
    parser.add_argument("--jobs", type=int, default=2, help="cuts run at once (default 2)")
    parser.add_argument("--sample", type=int, default=40,
                        help="calls cut in a large route, besides those around syncs and renames (default 40)")
    args = parser.parse_args()
    routes = R.all_routes()
    if args.route:
        routes = [r for r in routes if any(fnmatch.fnmatchcase(r.name, pat) for pat in args.route)]
    if args.list_routes:
        for r in routes:
            print("%-28s %s" % (r.name, " ".join(r.argv)))
        return 0
    if not routes:
        raise SystemExit("no route matches")
    S.check_programs(args)
    work = S.work_folder(args, "qz-faults-")
    try:
        return Campaign(args, work).run(routes, args.mode or list(MODES))
    finally:
        if args.keep:
            print("scratch folder kept: " + work)
        else:
            shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
