"""The four readers that judge an archive: ours (quorvane-zip), Info-ZIP unzip, 7-Zip and
Python's zipfile. Each yields the archive's content (comment and, per entry, name, size and
CRC-32) with its own integrity check passing, or a failure. Verdicts are kept by a digest of
the archive's bytes (all its volumes), since many cuts leave the same file."""

import hashlib
import os
import re
import shutil
import subprocess
import threading
import zipfile


class Content:
    """What a reader saw: the comment and the sorted (name, size, crc) of the entries."""

    def __init__(self, comment, entries):
        self.comment = comment
        self.entries = tuple(sorted(entries))

    def __eq__(self, other):
        return isinstance(other, Content) and (self.comment, self.entries) == (other.comment, other.entries)

    def __hash__(self):
        return hash((self.comment, self.entries))

    def names(self):
        return [e[0] for e in self.entries]

    def difference(self, base):
        """A short account of how this content differs from `base`."""
        mine, theirs = set(self.entries), set(base.entries)
        parts = ["-" + e[0] for e in sorted(theirs - mine)] + ["+" + e[0] for e in sorted(mine - theirs)]
        if self.comment != base.comment:
            parts.append("comment %r" % self.comment[:20])
        return " ".join(parts[:6]) + (" ..." if len(parts) > 6 else "")


class Failure:
    def __init__(self, reason):
        self.reason = reason

    def __eq__(self, other):
        return False

    __hash__ = object.__hash__


JUDGES = ("ours", "unzip", "7zz", "python")


def agreed(verdict):
    """The content every judge read alike, or None."""
    contents = [verdict[j] for j in JUDGES]
    if all(isinstance(c, Content) for c in contents) and all(c == contents[0] for c in contents):
        return contents[0]
    return None


def volumes(archive):
    """The files of the archive: NAME.zip and, for a split set, NAME.z01, NAME.z02, ..."""
    folder, leaf = os.path.split(archive)
    stem = leaf[:-4] if leaf.lower().endswith(".zip") else leaf
    found = []
    pattern = re.compile(re.escape(stem) + r"\.z\d\d$")
    for name in sorted(os.listdir(folder or ".")):
        if pattern.match(name):
            found.append(os.path.join(folder, name))
    if os.path.lexists(archive):
        found.append(archive)
    return found


def digest(archive):
    h = hashlib.sha256()
    for path in volumes(archive):
        h.update(os.path.basename(path).encode() + b"\0")
        try:
            with open(path, "rb") as f:
                h.update(hashlib.sha256(f.read()).digest())
        except OSError as e:
            h.update(b"unreadable %d" % e.errno)
    return h.hexdigest()


def run(argv, cwd=None, timeout=120):
    try:
        p = subprocess.run(argv, cwd=cwd, stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                           stderr=subprocess.PIPE, timeout=timeout)
        return p.returncode, p.stdout.decode("utf-8", "replace"), p.stderr.decode("utf-8", "replace")
    except subprocess.TimeoutExpired:
        return -1, "", "timed out"


def last_line(text):
    lines = [l.strip() for l in text.strip().splitlines() if l.strip()]
    return lines[-1][:100] if lines else ""


def first_complaint(text):
    """unzip's first line that says what is wrong."""
    for line in text.splitlines():
        line = line.strip()
        if line and not line.startswith(("Archive:", "(please check", "zipfile", "Zip archive", "unzip:  cannot find",
                                         "Note:")):
            return line[:100]
    return last_line(text)


class Judges:
    def __init__(self, cli, workdir):
        self.cli = cli
        self.workdir = workdir
        self.cache = {}
        self.lock = threading.Lock()
        self.pending = {}
        os.makedirs(workdir, exist_ok=True)

    def judge(self, archive):
        """(digest, {judge: Content or Failure}) for the archive as it is now."""
        key = digest(archive)
        with self.lock:
            if key in self.cache:
                return key, self.cache[key]
            event = self.pending.get(key)
            if event is None:
                event = self.pending[key] = threading.Event()
                mine = True
            else:
                mine = False
        if not mine:
            event.wait()
            return key, self.cache[key]
        # Judged in a copy of its own: our reader may finish or undo an interrupted change
        # when it opens an archive, and the cut's folder must stay as the cut left it.
        folder = os.path.join(self.workdir, key[:16])
        shutil.rmtree(folder, ignore_errors=True)
        os.makedirs(folder)
        copied = os.path.join(folder, os.path.basename(archive))
        for path in volumes(archive):
            shutil.copyfile(path, os.path.join(folder, os.path.basename(path)))
        verdict = self.judge_copy(copied, folder)
        for v in verdict.values():
            if isinstance(v, Failure):
                v.reason = v.reason.replace(folder + "/", "")
        shutil.rmtree(folder, ignore_errors=True)
        with self.lock:
            self.cache[key] = verdict
            del self.pending[key]
        event.set()
        return key, verdict

    def judge_copy(self, archive, folder):
        if not os.path.exists(archive):
            return {j: Failure("no archive") for j in JUDGES}
        split = len(volumes(archive)) > 1
        verdict = {"7zz": self.sevenzip(archive)}
        joined = archive
        if split:
            # unzip and zipfile read no split sets: Info-ZIP zip joins the volumes first.
            joined = os.path.join(folder, "joined-whole.zip")
            rc, out, err = run(["zip", "-q", "-s", "0", archive, "--out", joined])
            if rc != 0:
                reason = Failure("zip -s 0: " + last_line(err + out))
                verdict["unzip"] = verdict["python"] = reason
                joined = None
        if joined:
            verdict["unzip"] = self.unzip(joined)
            verdict["python"] = self.python(joined)
        verdict["ours"] = self.ours(archive)
        return verdict

    def ours(self, archive):
        rc, out, err = run([self.cli, "test", archive])
        if rc != 0:
            return Failure("test: " + last_line(err + out))
        rc, out, err = run([self.cli, "list", archive])
        if rc != 0:
            return Failure("list: " + last_line(err))
        entries = []
        for line in out.splitlines():
            fields = line.split("\t")
            if len(fields) != 5:
                return Failure("list: odd line %r" % line[:60])
            entries.append((fields[0], int(fields[1]), int(fields[3], 16)))
        rc, comment, err = run([self.cli, "comment", archive])
        if rc != 0:
            return Failure("comment: " + last_line(err))
        return Content(comment.rstrip("\n"), entries)

    def unzip(self, archive):
        rc, out, err = run(["unzip", "-tq", archive])
        if rc not in (0, 1) or "No errors detected" not in out:
            return Failure("-t: " + first_complaint(err + out))
        rc, out, err = run(["unzip", "-v", archive])
        if rc not in (0, 1):
            return Failure("-v: " + last_line(err + out))
        lines = out.splitlines()
        comment, entries, state = [], [], "head"
        for line in lines:
            if state == "head":
                if line.startswith("Archive:"):
                    state = "comment"
            elif state == "comment":
                if line.startswith(" Length   Method"):
                    state = "header"
                else:
                    comment.append(line)
            elif state == "header":
                state = "rows"
            elif state == "rows":
                if line.startswith("--------"):
                    break
                fields = line.split(None, 7)
                if len(fields) != 8:
                    return Failure("-v: odd line %r" % line[:60])
                entries.append((fields[7], int(fields[0]), int(fields[6], 16)))
        if state != "rows":
            return Failure("-v: no listing")
        return Content("\n".join(comment).rstrip("\n"), entries)

    @staticmethod
    def sevenzip_errors(text):
        """The lines under 7-Zip's ERRORS: heading, or its last line."""
        lines = text.splitlines()
        for i, line in enumerate(lines):
            if line.strip() in ("ERRORS:", "ERROR:") or line.startswith("ERROR:"):
                found = [l.strip() for l in lines[i + 1:i + 4] if l.strip()]
                if found:
                    return "; ".join(found)[:100]
        return last_line(text)

    def sevenzip(self, archive):
        rc, out, err = run(["7zz", "t", "-bd", "-y", archive])
        if rc != 0:
            return Failure("t: " + self.sevenzip_errors(err + "\n" + out))
        rc, out, err = run(["7zz", "l", "-slt", "-bd", archive])
        if rc != 0:
            return Failure("l: " + self.sevenzip_errors(err + "\n" + out))
        head, _, body = out.partition("\n----------\n")
        comment = ""
        for line in head.splitlines():
            if line.startswith("Comment = "):
                comment = line[len("Comment = "):]
        entries = []
        for block in body.split("\n\n"):
            props = dict(l.split(" = ", 1) for l in block.splitlines() if " = " in l)
            if "Path" not in props:
                continue
            if props.get("Folder") == "+":
                entries.append((props["Path"] + "/", 0, 0))
                continue
            entries.append((props["Path"], int(props.get("Size") or 0), int(props.get("CRC") or "0", 16)))
        return Content(comment, entries)

    def python(self, archive):
        try:
            with zipfile.ZipFile(archive) as z:
                bad = z.testzip()
                if bad is not None:
                    return Failure("testzip: bad entry %s" % bad)
                entries = [(i.filename, i.file_size, i.CRC) for i in z.infolist()]
                return Content(z.comment.decode("utf-8", "replace").rstrip("\n"), entries)
        except Exception as e:   # any reading error is this judge's verdict
            return Failure("%s: %s" % (type(e).__name__, str(e)[:100]))
