#!/usr/bin/env python3
"""Real full disks: every write route of the campaign's table on small ext4, btrfs and tmpfs
file systems (loop-mounted images; needs root), with the disk filled so that only a little
room is left (from none to a few MiB), judged as the campaign judges a cut: the archive
reads as the old or the new one in all four readers, a command that exits 0 made its
change, one that fails says why, and nothing is left beside the archive.

On btrfs every write needs room, also one that overwrites (copy on write), so the routes
that change an archive in place meet a full disk in the middle of their work.

Exits 77 (skipped) when it cannot mount file systems."""

import fnmatch
import os
import shutil
import subprocess
import sys
import tempfile
import time

sys.dont_write_bytecode = True   # no __pycache__ in the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import campaign as C  # noqa: E402
import routes as R  # noqa: E402
import scratch as S  # noqa: E402

SKIP = 77
# Room left, in bytes.
ROOM = (0, 2048, 8192, 32768, 131072, 524288, 2 << 20)
FILE_SYSTEMS = ("ext4", "btrfs", "tmpfs")


def mount(kind, work):
    """Mounts a small file system of `kind` under `work`; returns its folder or None."""
    point = os.path.join(work, kind)
    os.makedirs(point)
    if kind == "tmpfs":
        cmd = ["mount", "-t", "tmpfs", "-o", "size=8m", "tmpfs", point]
    else:
        image = os.path.join(work, kind + ".img")
        with open(image, "wb") as f:
            f.truncate((32 if kind == "btrfs" else 8) << 20)
        make = ["mkfs.ext4", "-q", "-F", image] if kind == "ext4" else ["mkfs.btrfs", "-q", "-M", image]
        if subprocess.run(make, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL).returncode != 0:
            return None
        cmd = ["mount", "-o", "loop", image, point]
    if subprocess.run(cmd, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL).returncode != 0:
        return None
    return point


def fill(folder, room):
    """Fills the file system of `folder` but for about `room` bytes."""
    reserve = os.path.join(folder, "reserve")
    with open(reserve, "wb") as f:
        f.write(b"\0" * room)
        f.flush()
        os.fsync(f.fileno())
    with open(os.path.join(folder, "filler"), "wb", buffering=0) as f:
        for chunk in (1 << 20, 65536, 4096, 512, 1):
            block = b"\xa5" * chunk
            while True:
                try:
                    if f.write(block) != chunk:
                        break
                except OSError:
                    break
        try:
            os.fsync(f.fileno())
        except OSError:
            pass
    os.unlink(reserve)
    os.sync()


class FullDisk(C.Campaign):
    def run_full(self, p, point, room):
        case = os.path.join(point, "case")
        shutil.rmtree(case, ignore_errors=True)
        for leftover in ("filler", "reserve"):
            if os.path.exists(os.path.join(point, leftover)):
                os.unlink(os.path.join(point, leftover))
        os.sync()
        shutil.copytree(p.template, case, symlinks=True)
        before = S.tree(case)
        fill(point, room)
        cut = C.Cut(p.route, "full", room)
        result = S.run_cli(self.args.cli, p.route.argv, case)
        self.settle(cut, p, case, result)
        left = S.leftovers(before, S.tree(case))
        if left:
            cut.problems.append(("left", "left: " + ", ".join(left[:4])))
        os.unlink(os.path.join(point, "filler"))
        shutil.rmtree(case, ignore_errors=True)
        return cut


def main():
    parser = S.parser("Every write route on real full disks.")
    parser.add_argument("--route", action="append", help="routes to run (patterns; repeatable)")
    parser.add_argument("--fs", action="append", choices=FILE_SYSTEMS, help="file systems (repeatable)")
    args = parser.parse_args()
    args.sample, args.jobs, args.list_calls, args.index = 40, 1, False, None
    routes = R.all_routes()
    if args.route:
        routes = [r for r in routes if any(fnmatch.fnmatchcase(r.name, p) for p in args.route)]
    S.check_programs(args)
    if os.geteuid() != 0:
        print("full-disk test skipped: it mounts file systems, which needs root")
        return SKIP
    work = S.work_folder(args, "qz-fulldisk-")
    mounted = []
    try:
        started = time.monotonic()
        campaign = FullDisk(args, work)
        prepared = [campaign.prepare(r) for r in routes]
        cuts = []
        for kind in args.fs or FILE_SYSTEMS:
            point = mount(kind, tempfile.mkdtemp(dir=work))
            if point is None:
                print("full-disk test skipped: cannot make or mount %s" % kind)
                return SKIP
            mounted.append(point)
            for p in prepared:
                for room in ROOM:
                    cut = campaign.run_full(p, point, room)
                    cut.mode = kind
                    cuts.append(cut)
        return campaign.report(prepared, args.fs or list(FILE_SYSTEMS), cuts, time.monotonic() - started)
    finally:
        for point in mounted:
            subprocess.run(["umount", point], stderr=subprocess.DEVNULL)
        if args.keep:
            print("scratch folder kept: " + work)
        else:
            shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
