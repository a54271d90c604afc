#!/usr/bin/env python3
"""The fault library tried on itself: small Python programs run under it, and what each
mode must do (count, kill, tear, EIO, the two full disks, the power cut at a call and at
exit) checked on the files they leave. The campaign's verdicts are only as good as this."""

import os
import subprocess
import sys
import tempfile
import textwrap

sys.dont_write_bytecode = True   # no __pycache__ in the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import scratch as S  # noqa: E402

PROLOGUE = "import os, errno, threading\n"


def run(preload, folder, script, mode, at=0):
    log = os.path.join(folder, "..", os.path.basename(folder) + ".log")
    if os.path.exists(log):
        os.unlink(log)
    env = {k: v for k, v in os.environ.items() if not k.startswith(("QZF_", "LD_PRELOAD"))}
    env.update(LD_PRELOAD=preload, QZF_MODE=mode, QZF_AT=str(at), QZF_LOG=log)
    # -I -B: no user site, no bytecode written (which the library would count).
    p = subprocess.run([sys.executable, "-I", "-B", "-c", PROLOGUE + textwrap.dedent(script)], cwd=folder,
                       env=env, stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    lines = open(log).read().splitlines() if os.path.exists(log) else []
    return p.returncode, p.stdout.decode(), p.stderr.decode(), lines


def read(folder, name):
    with open(os.path.join(folder, name), "rb") as f:
        return f.read()


def write(folder, name, data):
    with open(os.path.join(folder, name), "wb") as f:
        f.write(data)


CASES = []


def case(function):
    CASES.append(function)
    return function


# Calls 1..7: create, write, fsync, rename, unlink, mkdir, rmdir; stdout is not counted.
BASIC = """
    fd = os.open("f", os.O_CREAT | os.O_WRONLY, 0o644)
    try:
        os.write(fd, b"0123456789")
    except OSError as e:
        print("write failed", errno.errorcode[e.errno])
    os.fsync(fd)
    os.close(fd)
    os.rename("f", "g")
    os.unlink("g")
    os.mkdir("d")
    os.rmdir("d")
    print("done")
"""


@case
def counts_each_kind_once_and_not_the_terminal(preload, folder):
    rc, out, err, log = run(preload, folder, BASIC, "count")
    kinds = [line.split("\t")[1] for line in log if not line.startswith("#")]
    assert rc == 0 and out.endswith("done\n"), (rc, out, err)
    assert kinds == ["open-creat", "write", "fsync", "rename", "unlink", "mkdir", "rmdir"], kinds
    assert log[-1] == "# 7 calls", log[-1]
    assert log[0].split("\t")[2] == os.path.join(folder, "f"), log[0]


@case
def kill_stops_before_the_call(preload, folder):
    rc, out, _, _ = run(preload, folder, BASIC, "kill", 2)
    assert rc == -9 and read(folder, "f") == b"", (rc, read(folder, "f"))


@case
def tear_writes_half_then_kills(preload, folder):
    rc, _, _, _ = run(preload, folder, BASIC, "tear", 2)
    assert rc == -9 and read(folder, "f") == b"01234", (rc, read(folder, "f"))


@case
def tear_of_a_call_without_data_is_a_kill(preload, folder):
    rc, _, _, _ = run(preload, folder, BASIC, "tear", 4)
    assert rc == -9 and read(folder, "f") == b"0123456789" and not os.path.exists(os.path.join(folder, "g"))


@case
def eio_fails_one_call_and_the_program_goes_on(preload, folder):
    rc, out, _, _ = run(preload, folder, BASIC, "eio", 2)
    assert rc == 0 and "write failed EIO" in out and out.endswith("done\n"), (rc, out)
    rc, out, _, _ = run(preload, folder, BASIC.replace('os.rename("f", "g")', """try:
        os.rename("f", "g")
    except OSError as e:
        print("rename failed", errno.errorcode[e.errno])"""), "eio", 4)
    assert "rename failed EIO" in out and os.path.exists(os.path.join(folder, "f")), out


@case
def eio_fails_each_call_listed(preload, folder):
    script = BASIC.replace('os.rename("f", "g")', """for _ in range(3):
        try:
            os.rename("f", "g")
            print("renamed")
            break
        except OSError as e:
            print("rename failed", errno.errorcode[e.errno])""")
    rc, out, _, _ = run(preload, folder, script, "eio", "2,4,5")
    assert rc == 0 and out.splitlines() == ["write failed EIO", "rename failed EIO", "rename failed EIO", "renamed",
                                            "done"], (rc, out)


@case
def enospc_grow_writes_what_fits_and_refuses_the_rest(preload, folder):
    write(folder, "f", b"abcdefghij")
    script = """
        fd = os.open("f", os.O_RDWR)
        print(os.pwrite(fd, b"0123456789ABCDEF", 4))
        try:
            os.pwrite(fd, b"XY", 10)
        except OSError as e:
            print(errno.errorcode[e.errno])
        print(os.pwrite(fd, b"zz", 0))
        try:
            os.ftruncate(fd, 100)
        except OSError as e:
            print(errno.errorcode[e.errno])
        os.ftruncate(fd, 5)
    """
    rc, out, err, _ = run(preload, folder, script, "enospc-grow", 1)
    assert rc == 0 and out.split() == ["6", "ENOSPC", "2", "ENOSPC"], (out, err)
    assert read(folder, "f") == b"zzcd0", read(folder, "f")


@case
def enospc_all_refuses_overwrites_but_shrinks_and_renames(preload, folder):
    write(folder, "f", b"abcdefghij")
    script = """
        fd = os.open("f", os.O_RDWR)
        os.pwrite(fd, b"1", 0)          # call 1 runs
        try:
            os.pwrite(fd, b"2", 1)      # call 2 and on: no room at all
        except OSError as e:
            print(errno.errorcode[e.errno])
        os.ftruncate(fd, 4)
        os.rename("f", "g")
    """
    rc, out, err, _ = run(preload, folder, script, "enospc-all", 2)
    assert rc == 0 and out.split() == ["ENOSPC"], (out, err)
    assert read(folder, "g") == b"1bcd", read(folder, "g")


POWER = """
    a = os.open("a", os.O_RDWR)             # 10 bytes there before: durable
    os.pwrite(a, b"AAA", 2)                 # 1: not synced
    os.write(a, b"+")                       # 2
    b = os.open("b", os.O_CREAT | os.O_WRONLY, 0o644)   # 3: a new file
    os.write(b, b"bbbb")                    # 4: never synced
    c = os.open("c", os.O_CREAT | os.O_WRONLY, 0o644)   # 5
    os.write(c, b"cccc")                    # 6
    os.fdatasync(c)                         # 7: c is durable
    os.pwrite(c, b"C", 0)                   # 8: not synced
    os.rename("b", "b2")                    # 9: names count at once
    t = os.open("t", os.O_WRONLY | os.O_TRUNC)   # 10: emptied, not synced
    os.write(t, b"new")                     # 11
    os.mkdir("x")                           # 12
"""


@case
def powercut_keeps_what_was_synced_and_every_name(preload, folder):
    write(folder, "a", b"0123456789")
    write(folder, "t", b"the old text")
    rc, _, err, _ = run(preload, folder, POWER, "powercut", 12)
    assert rc == -9, (rc, err)
    assert read(folder, "a") == b"0123456789", read(folder, "a")
    assert read(folder, "b2") == b"" and not os.path.exists(os.path.join(folder, "b"))
    assert read(folder, "c") == b"cccc", read(folder, "c")
    assert read(folder, "t") == b"the old text", read(folder, "t")
    assert not os.path.exists(os.path.join(folder, "x"))


@case
def powercut_after_a_sync_goes_back_to_that_sync(preload, folder):
    write(folder, "a", b"0123456789")
    script = """
        a = os.open("a", os.O_RDWR)
        os.pwrite(a, b"AAA", 2)        # 1
        os.fsync(a)                    # 2
        os.pwrite(a, b"ZZZZZZZZZZZZ", 0)   # 3: over the whole file and past it
        os.ftruncate(a, 3)             # 4
        os.mkdir("x")                  # 5
    """
    rc, _, _, _ = run(preload, folder, script, "powercut", 5)
    assert rc == -9 and read(folder, "a") == b"01AAA56789", read(folder, "a")


@case
def powercut_at_exit_reverts_what_was_not_synced(preload, folder):
    write(folder, "a", b"0123456789")
    write(folder, "t", b"the old text")
    rc, _, err, _ = run(preload, folder, POWER, "powercut-exit")
    assert rc == 0, err
    assert read(folder, "a") == b"0123456789" and read(folder, "b2") == b"" and read(folder, "c") == b"cccc"
    assert read(folder, "t") == b"the old text" and os.path.isdir(os.path.join(folder, "x"))


@case
def threads_share_one_counter_and_children_run_unharmed(preload, folder):
    script = """
        import subprocess
        def work(n):
            fd = os.open("t%d" % n, os.O_CREAT | os.O_WRONLY, 0o644)
            for _ in range(50):
                os.write(fd, b"x")
            os.close(fd)
        threads = [threading.Thread(target=work, args=(n,)) for n in range(4)]
        [t.start() for t in threads]
        [t.join() for t in threads]
        print(sorted(k for k in os.environ if k.startswith("QZF") or k == "LD_PRELOAD"))
        subprocess.run(["sh", "-c", "echo child > child.txt"], check=True)
    """
    rc, out, err, log = run(preload, folder, script, "kill", 10**6)
    numbers = sorted(int(line.split("\t")[0]) for line in log if not line.startswith("#"))
    assert rc == 0 and out.strip() == "[]", (rc, out, err)
    assert numbers == list(range(1, 205)), numbers[-5:]
    assert read(folder, "child.txt") == b"child\n"


def main():
    parser = S.parser("The fault library's own test.")
    args = parser.parse_args()
    if not os.path.exists(args.preload):
        raise SystemExit("missing: " + args.preload)
    preload = os.path.abspath(args.preload)
    failed = 0
    with tempfile.TemporaryDirectory(prefix="qz-faultlib-") as work:
        for number, test in enumerate(CASES):
            folder = os.path.join(work, "case%d" % number)
            os.makedirs(folder)
            try:
                test(preload, folder)
                print("ok   " + test.__name__)
            except AssertionError as e:
                failed += 1
                print("FAIL %s: %s" % (test.__name__, e))
    print("%d cases: %d failed" % (len(CASES), failed))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
