"""The write routes of the fault campaign and their fixtures.

Every route is a quorvane-zip command run in a folder of its own, made from a template
folder that `prepare` fills once: the archive `a.zip` (or a split set) and the files the
command adds. Fixtures are small (a few KiB) so that every call can be cut; the large
routes add more than 1 MiB (where an end record moves out of a reader's search window) and
are cut at a sample of their calls."""

import os
import random
import struct
import subprocess
import zipfile

ARCHIVE = "a.zip"
T_OLDER = 1577880000   # 2020-01-01: older than the archive's entries
T_OLD = 1704196800     # 2024-01-02: the archive's entries
T_NEW = 1735732800     # 2025-01-01: newer than they are

TEXT_WORDS = ("archive entry directory record volume header central local data comment "
              "repair split deflate stored update delete append rename sync").split()


def text(size, seed):
    rnd = random.Random(seed)
    out = []
    length = 0
    while length < size:
        line = " ".join(rnd.choice(TEXT_WORDS) for _ in range(10)) + "\n"
        out.append(line)
        length += len(line)
    return "".join(out).encode()[:size]


def noise(size, seed):
    return random.Random(seed).randbytes(size)


def put(folder, name, data, when=T_OLD):
    path = os.path.join(folder, name)
    with open(path, "wb") as f:
        f.write(data)
    os.utime(path, (when, when))
    return path


class Route:
    """A command on the archive. `argv` is the command after `quorvane-zip`; `temp` whether
    the route runs with --temp-file; `sample` cuts large routes at a sample of their calls;
    `moved` names a file the command moves into the archive; `check(folder)` returns what is
    wrong after the command exited 0, beyond the archive's content."""

    def __init__(self, name, argv, prepare, temp=False, sample=False, moved=None, check=None):
        self.name = name
        self.argv = argv
        self.prepare = prepare
        self.temp = temp
        self.sample = sample
        self.moved = moved
        self.check = check


def dated_like_newest_entry(folder):
    # The entries were stored with the date T_OLD; the local time zone may shift it a little.
    mtime = os.stat(os.path.join(folder, ARCHIVE)).st_mtime
    if abs(mtime - T_OLD) > 86400:
        return "exit 0 but the archive's date is not its newest entry's"
    return None


def make_archive(cli, folder, files, comment="fixture comment", split=None):
    """Builds a.zip in `folder` from `files` ({name: (data, mtime)}) with our own writer,
    then removes the source files."""
    for name, (data, when) in files.items():
        put(folder, name, data, when)
    argv = [cli, "add"] + (["--split", split] if split else []) + [ARCHIVE] + list(files)
    subprocess.run(argv, cwd=folder, check=True, stdout=subprocess.DEVNULL)
    if comment:
        subprocess.run([cli, "comment", ARCHIVE, comment], cwd=folder, check=True)
    for name in files:
        os.unlink(os.path.join(folder, name))


def base_files():
    return {
        "first.txt": (text(2048, 1), T_OLD),
        "middle.bin": (noise(3072, 2), T_OLD),
        "last.txt": (text(2048, 3), T_OLD),
    }


def base(comment="fixture comment"):
    def prepare(cli, folder):
        make_archive(cli, folder, base_files(), comment)
    return prepare


def with_inputs(inputs, comment="fixture comment"):
    """The base archive and files to add: {name: (data, mtime)}."""
    def prepare(cli, folder):
        make_archive(cli, folder, base_files(), comment)
        for name, (data, when) in inputs.items():
            put(folder, name, data, when)
    return prepare


def inner_zip():
    """A small archive of its own, which `add` stores as it is."""
    import io
    buffer = io.BytesIO()
    with zipfile.ZipFile(buffer, "w", zipfile.ZIP_STORED) as z:
        z.writestr(zipfile.ZipInfo("inner-one.txt", (2024, 1, 2, 12, 0, 0)), text(700, 40))
        z.writestr(zipfile.ZipInfo("inner-two.bin", (2024, 1, 2, 12, 0, 0)), noise(900, 41))
        z.comment = b"the inner archive"
    return buffer.getvalue()


def end_record_at(data):
    at = data.rfind(b"PK\x05\x06")
    if at < 0:
        raise ValueError("no end record")
    return at


def damaged(how):
    """The base archive with damage: `crc` changes a byte of middle.bin's stored data (the
    normal fix drops that entry), `nodirectory` cuts the central directory and end record
    off (only the aggressive fix reads the entries), `disknumber` sets the end record's
    disk number to 1."""
    def prepare(cli, folder):
        make_archive(cli, folder, base_files())
        path = os.path.join(folder, ARCHIVE)
        data = bytearray(open(path, "rb").read())
        end = end_record_at(data)
        if how == "crc":
            at = data.find(noise(3072, 2)[:64])
            data[at + 1000] ^= 0x5A
        elif how == "nodirectory":
            directory = struct.unpack_from("<I", data, end + 16)[0]
            del data[directory:]
        elif how == "disknumber":
            struct.pack_into("<H", data, end + 4, 1)
        with open(path, "wb") as f:
            f.write(data)
        os.utime(path, (T_OLD, T_OLD))
    return prepare


def split_files():
    return {
        "s1.bin": (noise(70000, 50), T_OLD),
        "s2.bin": (noise(50000, 51), T_OLD),
        "s3.txt": (text(3000, 52), T_OLD),
    }


def split_source(as_set):
    """A single archive or a set of three volumes, with new.txt to add. For the set, s1.bin
    is also replaced, so that every volume of the new set differs from the old one's."""
    def prepare(cli, folder):
        # No comment on the set: setting one rewrites a set as a single archive.
        make_archive(cli, folder, split_files(), comment=None if as_set else "fixture comment",
                     split="64k" if as_set else None)
        put(folder, "new.txt", text(3000, 10), T_NEW)
        if as_set:
            put(folder, "s1.bin", noise(70000, 53), T_NEW)
    return prepare


def shrinking_set(cli, folder):
    """A set of three volumes whose largest entry is replaced by a small one: the new set
    has two, and the old set's last numbered volume goes."""
    files = dict(split_files(), **{"s4.bin": (noise(60000, 54), T_OLD)})
    make_archive(cli, folder, files, comment=None, split="64k")
    put(folder, "s1.bin", text(2000, 55), T_NEW)


def all_routes():
    routes = []

    def add(name, argv, prepare, takes_temp=True, **kw):
        routes.append(Route(name, argv, prepare, **kw))
        if takes_temp:
            temp_argv = argv[:1] + ["--temp-file"] + argv[1:]
            routes.append(Route(name + "+temp", temp_argv, prepare, temp=True, **kw))

    new_txt = {"new.txt": (text(3000, 10), T_NEW)}
    add("add-small", ["add", ARCHIVE, "new.txt"], with_inputs(new_txt))
    add("add-large", ["add", ARCHIVE, "big.bin"], with_inputs({"big.bin": (noise(1536 * 1024, 11), T_NEW)}),
        sample=True)
    add("add-zip", ["add", ARCHIVE, "inner.zip"], with_inputs({"inner.zip": (inner_zip(), T_NEW)}))
    add("add-update", ["add", "--update", ARCHIVE, "middle.bin", "last.txt"],
        with_inputs({"middle.bin": (noise(3500, 12), T_NEW), "last.txt": (text(2500, 13), T_OLDER)}))
    add("add-move", ["add", "--move", ARCHIVE, "new.txt"], with_inputs(new_txt), moved="new.txt")
    for which, name, make in (("first", "first.txt", text), ("middle", "middle.bin", noise),
                              ("last", "last.txt", text)):
        for how, size in (("smaller", 1024), ("larger", 6144)):
            add("update-%s-%s" % (which, how), ["add", ARCHIVE, name],
                with_inputs({name: (make(size, 20 + size), T_NEW)}))
    add("update-last-large", ["add", ARCHIVE, "last.txt"],
        with_inputs({"last.txt": (noise(1536 * 1024, 14), T_NEW)}), sample=True)
    for which, name in (("first", "first.txt"), ("middle", "middle.bin"), ("last", "last.txt")):
        add("delete-" + which, ["delete", ARCHIVE, name], base(), takes_temp=False)
    add("comment-set", ["comment", ARCHIVE, "a new comment"], base(comment=None), takes_temp=False)
    add("comment-change", ["comment", ARCHIVE, "a changed comment"], base(), takes_temp=False)
    add("comment-clear", ["comment", ARCHIVE, ""], base(), takes_temp=False)
    add("touch", ["touch", ARCHIVE], base(), takes_temp=False, check=dated_like_newest_entry)
    add("fix-normal-damaged", ["fix", ARCHIVE], damaged("crc"), takes_temp=False)
    add("fix-normal-intact", ["fix", ARCHIVE], base(), takes_temp=False)
    add("fix-aggressive-damaged", ["fix", "--aggressive", ARCHIVE], damaged("nodirectory"), takes_temp=False)
    add("fix-aggressive-disknumber", ["fix", "--aggressive", ARCHIVE], damaged("disknumber"), takes_temp=False)
    add("fix-aggressive-intact", ["fix", "--aggressive", ARCHIVE], base(), takes_temp=False)
    add("split-from-single", ["add", "--split", "64k", ARCHIVE, "new.txt"], split_source(False))
    add("split-rewrite", ["add", "--split", "64k", ARCHIVE, "s1.bin", "new.txt"], split_source(True))
    add("split-shrink", ["add", "--split", "64k", ARCHIVE, "s1.bin"], shrinking_set)
    return routes
