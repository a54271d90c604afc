#!/usr/bin/env python3
"""Symbolic links, modes and groups, for every write route of the campaign's table.

Each route runs on an archive of mode 0600, 0640 and 0644 with the group "users" (root's
own when that cannot be set), once named directly and once through a symbolic link to a
file in another folder. Afterwards the archive where the link points holds the new content
(as all four readers read it), the link is still the same link, every volume keeps the
mode and group, and nothing is left in either folder."""

import fnmatch
import grp
import os
import shutil
import stat
import sys
from concurrent.futures import ThreadPoolExecutor

sys.dont_write_bytecode = True   # no __pycache__ in the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import judges as J  # noqa: E402
import routes as R  # noqa: E402
import scratch as S  # noqa: E402

MODES = (0o600, 0o640, 0o644)
STORE = "store"


def group_id():
    """A group other than root's, so that keeping it is seen."""
    if os.geteuid() != 0:
        return os.getegid()
    for name in ("users", "staff", "daemon"):
        try:
            return grp.getgrnam(name).gr_gid
        except KeyError:
            pass
    return os.getegid()


class Table:
    def __init__(self, args, work):
        self.args = args
        self.work = work
        self.judges = J.Judges(args.cli, os.path.join(work, "judge"))
        self.gid = group_id()

    def reference(self, route):
        """The route's template folder and the new content of a plain run."""
        template = os.path.join(self.work, "templates", route.name)
        os.makedirs(os.path.join(template, "tmp"))
        route.prepare(self.args.cli, template)
        plain = os.path.join(self.work, "plain", route.name)
        shutil.copytree(template, plain, symlinks=True)
        result = S.run_cli(self.args.cli, route.argv, plain)
        _, verdict = self.judges.judge(os.path.join(plain, R.ARCHIVE))
        new = J.agreed(verdict) if result.rc == 0 else None
        problem = None
        if result.rc != 0:
            problem = "the plain command failed (exit %d): %s" % (result.rc, result.reason() or result.err.strip()[:120])
        elif new is None:
            problem = "the readers do not agree on the new archive"
        return template, new, problem

    def case(self, route, template, new, mode, linked):
        name = "%s-%o-%s" % (route.name, mode, "link" if linked else "direct")
        folder = os.path.join(self.work, "cases", name)
        shutil.copytree(template, folder, symlinks=True)
        store = os.path.join(folder, STORE) if linked else folder
        if linked:
            os.makedirs(store)
            for volume in J.volumes(os.path.join(folder, R.ARCHIVE)):
                shutil.move(volume, os.path.join(store, os.path.basename(volume)))
            os.symlink(os.path.join(STORE, R.ARCHIVE), os.path.join(folder, R.ARCHIVE))
        for volume in J.volumes(os.path.join(store, R.ARCHIVE)):
            os.chown(volume, -1, self.gid)
            os.chmod(volume, mode)
        before_folder, before_store = S.tree(folder), S.tree(store)
        old_umask = os.umask(0o022)
        try:
            result = S.run_cli(self.args.cli, route.argv, folder)
        finally:
            os.umask(old_umask)
        problems = []
        if result.rc != 0:
            problems.append("exit %d: %s" % (result.rc, result.reason() or result.err.strip()[:120]))
        link = os.path.join(folder, R.ARCHIVE)
        if linked:
            if not os.path.islink(link):
                problems.append("the link was replaced by a %s" % ("file" if os.path.exists(link) else "nothing"))
            elif os.readlink(link) != os.path.join(STORE, R.ARCHIVE):
                problems.append("the link points elsewhere: " + os.readlink(link))
        target = os.path.join(store, R.ARCHIVE)
        _, verdict = self.judges.judge(target)
        content = J.agreed(verdict)
        if new is not None and content != new:
            problems.append("where the link points: " + ("not the new archive (%s)" % content.difference(new)
                                                         if content else "no archive all readers read alike"))
        for volume in J.volumes(target):
            st = os.stat(volume)
            if stat.S_IMODE(st.st_mode) != mode:
                problems.append("%s has mode %o" % (os.path.basename(volume), stat.S_IMODE(st.st_mode)))
            if st.st_gid != self.gid:
                problems.append("%s has group %d" % (os.path.basename(volume), st.st_gid))
        after_folder = S.tree(folder)
        if linked:
            left = sorted(p for p in after_folder - before_folder
                          if not p.startswith(STORE + "/") and p != STORE and p not in S.STATE_FOLDERS)
            left += [STORE + "/" + p for p in S.leftovers(before_store, S.tree(store))]
        else:
            left = S.leftovers(before_folder, after_folder)
        if left:
            problems.append("left: " + ", ".join(left[:4]))
        if not self.args.keep:
            shutil.rmtree(folder, ignore_errors=True)
        return route.name, mode, linked, problems


def main():
    parser = S.parser("Symbolic links, modes and groups kept by every write route.")
    parser.add_argument("--route", action="append", help="routes to run (patterns; repeatable)")
    parser.add_argument("--jobs", type=int, default=2, help="cases run at once (default 2)")
    args = parser.parse_args()
    routes = [r for r in R.all_routes() if not r.sample]   # the large ones add nothing here
    if args.route:
        routes = [r for r in routes if any(fnmatch.fnmatchcase(r.name, p) for p in args.route)]
    S.check_programs(args)
    work = S.work_folder(args, "qz-links-")
    try:
        table = Table(args, work)
        with ThreadPoolExecutor(args.jobs) as pool:
            references = list(pool.map(table.reference, routes))
            jobs = [(route, ref[0], ref[1], mode, linked) for route, ref in zip(routes, references)
                    for linked in (False, True) for mode in MODES]
            results = list(pool.map(lambda job: table.case(*job), jobs))
        failed = 0
        print("%-28s %s" % ("route", " ".join("%-11s" % ("%s %o" % (kind, m)) for kind in ("direct", "link")
                                              for m in MODES)))
        for route, ref in zip(routes, references):
            row = [r for r in results if r[0] == route.name]
            cells = []
            for linked in (False, True):
                for mode in MODES:
                    ok = not any(r[3] for r in row if r[1] == mode and r[2] == linked)
                    cells.append("%-11s" % ("ok" if ok else "FAIL"))
            print("%-28s %s" % (route.name, " ".join(cells)))
        for route, ref in zip(routes, references):
            if ref[2]:
                print("ROUTE %s: %s" % (route.name, ref[2]))
        for name, mode, linked, problems in results:
            if problems:
                failed += 1
                print("FAIL %s %o %s: %s" % (name, mode, "through a link" if linked else "direct", "; ".join(problems)))
        print("%d cases: %d failed" % (len(results), failed))
        return 1 if failed or any(ref[2] for ref in references) else 0
    finally:
        if args.keep:
            print("scratch folder kept: " + work)
        else:
            shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
