"""What the fault scripts share: finding the programs, running quorvane-zip (with or without
the fault library), and the files of a folder (to find what a command left behind)."""

import argparse
import os
import re
import subprocess
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
SOURCE = os.path.dirname(os.path.dirname(HERE))


def program_arguments(parser):
    build = os.environ.get("QUORVANE_BUILD_DIR", os.path.join(SOURCE, "build"))
    parser.add_argument("--cli", default=os.path.join(build, "cli", "quorvane-zip"),
                        help="the quorvane-zip to try (default: %(default)s)")
    parser.add_argument("--preload", default=os.path.join(build, "tests", "libquorvane_faultinject.so"),
                        help="the fault library (default: %(default)s)")
    parser.add_argument("--work", help="scratch folder (default: a new one in $TMPDIR, removed at the end)")
    parser.add_argument("--keep", action="store_true", help="keep the scratch folder")


def check_programs(args):
    missing = [p for p in (args.cli, args.preload) if not os.path.exists(p)]
    for tool in ("unzip", "7zz", "zip"):
        if not any(os.access(os.path.join(d, tool), os.X_OK) for d in os.environ.get("PATH", "").split(":")):
            missing.append(tool)
    if missing:
        raise SystemExit("missing: " + ", ".join(missing))
    args.cli = os.path.abspath(args.cli)
    args.preload = os.path.abspath(args.preload)


def work_folder(args, prefix):
    if args.work:
        os.makedirs(args.work, exist_ok=True)
        return os.path.abspath(args.work)
    return tempfile.mkdtemp(prefix=prefix)


class Result:
    def __init__(self, rc, out, err):
        self.rc, self.out, self.err = rc, out, err

    def reason(self):
        """The error line quorvane-zip printed, if any."""
        for line in self.err.splitlines():
            if line.startswith("quorvane-zip: error"):
                return line
        return ""


def run_cli(cli, argv, cwd, fault=None, timeout=300):
    """Runs quorvane-zip in `cwd`. `fault` is (preload, mode, index, log) or None. The
    temporary folder is `cwd`/tmp, so that what is left there is seen."""
    env = dict(os.environ)
    env["LC_ALL"] = "C.UTF-8"
    env["TMPDIR"] = os.path.join(cwd, "tmp")
    # Undo records go to the user's state folder: each scratch folder has its own.
    env["XDG_STATE_HOME"] = os.path.join(cwd, STATE)
    for key in ("LD_PRELOAD", "QZF_MODE", "QZF_AT", "QZF_LOG"):
        env.pop(key, None)
    if fault:
        preload, mode, index, log = fault
        env.update(LD_PRELOAD=preload, QZF_MODE=mode, QZF_AT=str(index))
        if log:
            env["QZF_LOG"] = log
    try:
        p = subprocess.run([cli] + argv, cwd=cwd, env=env, stdin=subprocess.DEVNULL,
                           stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=timeout)
        return Result(p.returncode, p.stdout.decode("utf-8", "replace"), p.stderr.decode("utf-8", "replace"))
    except subprocess.TimeoutExpired:
        return Result(-1000, "", "timed out")


def tree(folder):
    """Every path below `folder` (files, folders, links), relative to it."""
    found = set()
    for top, dirs, files in os.walk(folder):
        rel = os.path.relpath(top, folder)
        for name in dirs + files:
            found.add(os.path.normpath(os.path.join(rel, name)))
    return found


def is_volume(path, archive="a.zip"):
    stem = archive[:-4]
    return path == archive or re.fullmatch(re.escape(stem) + r"\.z\d\d", path) is not None


STATE = "state"
STATE_FOLDERS = {STATE, os.path.join(STATE, "quorvane"), os.path.join(STATE, "quorvane", "undo"),
                 os.path.join(STATE, "quorvane", "locks")}


def leftovers(before, after, archive="a.zip"):
    """What a run added to the folder: neither a volume of the archive nor the state
    folders themselves (an undo record left in them counts)."""
    return sorted(p for p in after - before if not is_volume(p, archive) and p not in STATE_FOLDERS)


def read_calls(log):
    """The calls logged by the fault library: [(kind, path)], the first being call 1."""
    calls = []
    try:
        with open(log, encoding="utf-8", errors="replace") as f:
            for line in f:
                if line.startswith("#"):
                    continue
                fields = line.rstrip("\n").split("\t")
                if len(fields) >= 3:
                    calls.append((fields[1], fields[2]))
    except OSError:
        pass
    return calls


def parser(description):
    p = argparse.ArgumentParser(description=description)
    program_arguments(p)
    return p
