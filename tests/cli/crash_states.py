#!/usr/bin/env python3
"""Every state a crash can leave, checked with the real tool.

Records the file-system calls of the headless tool's commands with strace,
rebuilds every state a file system may leave after a crash before any of those
calls, and checks each on a real file system with the real tool:

- ext4 with data=ordered: the names reach the disk in the order they were
  made; fsync(X) forces every name made before it that touched X (X itself, or
  an entry of the folder X); file data not flushed is the flushed version, the
  whole new one, or the new one cut at a block.
- weaker: a folder's entries persist in any order (any subset of those made
  since the folder's last fsync), whatever the fsyncs of the files in it.

On each state: the character file holds its old or its new bytes in whole;
every backup is whole; when the new bytes are there, so is a backup of the old
bytes with its origin; the next save and a restore work, and after that save
no origin without its backup and no hidden leftover remains.

Not modelled: torn writes inside a block, reordered data blocks of one file,
a file system's own repair (fsck), other programs at the same time.

Run it alone (under a minute; DUSKMARROW_CRASH_STATES=long saves a file of
more than ten blocks, so that data cut at each block is tried, and checks every
subset of the weaker model's entries where the quick run would sample them):
    tests/cli/crash_states.py build/dev/src/cli/duskmarrow-character \\
        build/dev/tests/tools/make_character
Exit 77 (skipped) when strace cannot trace here.
"""

import hashlib
import itertools
import os
import random
import re
import shutil
import subprocess
import sys
import tempfile
import time

BLOCK = 4096
LONG = os.environ.get("DUSKMARROW_CRASH_STATES") == "long"
# Subsets of the weaker model's entries checked at one crash point; all in the long mode.
WEAK_SAMPLE = 1 << 16 if LONG else 64
TRACED = ("openat,openat2,open,creat,mkdir,mkdirat,write,pwrite64,writev,lseek,ftruncate,fsync,"
          "fdatasync,syncfs,sync,linkat,link,unlinkat,unlink,rmdir,rename,renameat,renameat2,"
          "close,dup,dup2,dup3,fcntl,pipe,pipe2")
BACKUP_NAME = re.compile(rb"^([0-9]{6,18}-)?[0-9]{8}T[0-9]{6}Z(-[0-9]+)?$")


# ---- the model of the files: inodes, folders of names, and the recorded calls ----

class Model:
    def __init__(self, top):
        self.top = top
        self.kinds = {}     # inode -> "d" or "f"
        self.entries = {}   # folder inode -> {name: inode}
        self.parents = {}   # folder inode -> its parent folder inode
        self.data = {}      # file inode -> bytes
        self.modes = {}
        self.next_inode = 0
        self.root = self.new("d", None, 0o755)

    def new(self, kind, parent, mode):
        inode = self.next_inode
        self.next_inode += 1
        self.kinds[inode] = kind
        self.modes[inode] = mode
        if kind == "d":
            self.entries[inode] = {}
            self.parents[inode] = parent if parent is not None else inode
        else:
            self.data[inode] = b""
        return inode

    def load(self):
        """The folder `top` as it is on the disk; hard links share an inode."""
        seen = {}

        def walk(folder, path):
            for name in sorted(os.listdir(path)):
                full = os.path.join(path, name)
                info = os.lstat(full)
                key = (info.st_dev, info.st_ino)
                if key in seen:
                    inode = seen[key]
                elif os.path.isdir(full):
                    inode = self.new("d", folder, info.st_mode & 0o7777)
                    walk(inode, full)
                else:
                    inode = self.new("f", None, info.st_mode & 0o7777)
                    with open(full, "rb") as f:
                        self.data[inode] = f.read()
                seen[key] = inode
                self.entries[folder][name.encode()] = inode

        walk(self.root, self.top)

    def lookup(self, folder, parts):
        for part in parts:
            if folder is None:
                return None
            if part in (b"", b"."):
                continue
            if part == b"..":
                folder = self.parents[folder]
                continue
            folder = self.entries.get(folder, {}).get(part)
        return folder

    def resolve(self, base, path):
        """(folder inode, last name) of `path` from the folder `base`; None outside `top`."""
        if path.startswith(b"/"):
            top = self.top.encode()
            if not (path == top or path.startswith(top + b"/")):
                return None
            base, path = self.root, path[len(top):]
        if base is None:
            return None
        parts = path.split(b"/")
        folder = self.lookup(base, parts[:-1])
        if folder is None or self.kinds.get(folder) != "d":
            return None
        return folder, parts[-1] or b"."


def split_arguments(text):
    """Top-level arguments of one strace call, strings decoded to bytes."""
    args, depth, current, quoted, i = [], 0, "", False, 0
    while i < len(text):
        c = text[i]
        if quoted:
            current += c
            if c == "\\":
                current += text[i + 1]
                i += 1
            elif c == '"':
                quoted = False
        elif c == '"':
            quoted = True
            current += c
        elif c in "[{(":
            depth += 1
            current += c
        elif c in "]})":
            depth -= 1
            current += c
        elif c == "," and depth == 0:
            args.append(current.strip())
            current = ""
        else:
            current += c
        i += 1
    if current.strip():
        args.append(current.strip())
    return args


def string_of(arg):
    match = re.match(r'^"((?:\\x[0-9a-f]{2})*)"', arg)
    if not match:
        raise ValueError("not a string: " + arg)
    return bytes.fromhex(match.group(1).replace("\\x", ""))


class Unmodelled(Exception):
    pass


CALL = re.compile(r"^(\d+) +(\w+)\((.*)\) += (-?\d+|0x[0-9a-f]+)")


class Recorder:
    """Replays strace's record on a model and keeps the calls that change files."""

    def __init__(self, model, cwd):
        self.model = model
        self.fds = {}  # fd -> [inode, offset]
        self.cwd = model.resolve(None, cwd.encode())
        self.cwd = model.lookup(self.cwd[0], [self.cwd[1]]) if self.cwd else None
        self.outside = {0, 1, 2}  # descriptors of files outside the model
        self.ops = []  # ("names", [(folder, name, inode or None)]) | ("data", inode, bytes)
        #                  | ("fsync", inode or None for everything)

    def known(self, arg):
        # A descriptor the record never showed opened would hide calls from the model.
        if int(arg) not in self.fds and int(arg) not in self.outside:
            raise Unmodelled("a call on descriptor %s, which the record never opened" % arg)

    def folder_of(self, arg):
        if arg == "AT_FDCWD":
            return self.cwd
        self.known(arg)
        entry = self.fds.get(int(arg))
        return entry[0] if entry and self.model.kinds[entry[0]] == "d" else None

    def inode_of(self, arg):
        entry = self.fds.get(int(arg))
        return entry[0] if entry else None

    def set_names(self, changes):
        for folder, name, inode in changes:
            if inode is None:
                self.model.entries[folder].pop(name, None)
            else:
                self.model.entries[folder][name] = inode
                if self.model.kinds[inode] == "d":
                    self.model.parents[inode] = folder
        self.ops.append(("names", changes))

    def write_data(self, inode, offset, buffer):
        old = self.model.data[inode]
        if len(old) < offset:
            old += b"\0" * (offset - len(old))
        self.model.data[inode] = old[:offset] + buffer + old[offset + len(buffer):]
        self.ops.append(("data", inode, self.model.data[inode]))

    def call(self, name, args, result):
        m = self.model
        if name in ("open", "openat", "openat2", "creat"):
            if name in ("open", "creat"):
                args = ["AT_FDCWD"] + args
            at = m.resolve(self.folder_of(args[0]), string_of(args[1]))
            flags = args[2] if len(args) > 2 else "O_CREAT|O_WRONLY|O_TRUNC"
            self.fds.pop(result, None)
            self.outside.discard(result)
            if at is None:
                self.outside.add(result)
                return
            folder, last = at
            existing = folder if last == b"." else m.entries[folder].get(last)
            if last == b".." and existing is not None:
                existing = m.parents[folder]
            if "O_TMPFILE" in flags:
                self.fds[result] = [m.new("f", None, 0o600), 0]
                return
            if existing is None:
                if "O_CREAT" not in flags:
                    return
                existing = m.new("f", None, 0o644)
                self.set_names([(folder, last, existing)])
            elif "O_TRUNC" in flags and m.kinds[existing] == "f" and m.data[existing]:
                m.data[existing] = b""
                self.ops.append(("data", existing, b""))
            self.fds[result] = [existing, 0]
        elif name in ("mkdir", "mkdirat"):
            if name == "mkdir":
                args = ["AT_FDCWD"] + args
            at = m.resolve(self.folder_of(args[0]), string_of(args[1]))
            if at is not None:
                self.set_names([(at[0], at[1], m.new("d", at[0], int(args[2], 8) & 0o700))])
        elif name in ("pipe", "pipe2"):
            # A pipe's ends are no files (a sanitizer's runtime writes into one to
            # probe its memory): nothing written there reaches a disk.
            for end in re.findall(r"\d+", args[0]):
                self.fds.pop(int(end), None)
                self.outside.add(int(end))
        elif name == "close":
            self.fds.pop(int(args[0]), None)
            self.outside.discard(int(args[0]))
        elif name in ("dup", "dup2", "dup3") or (name == "fcntl" and "F_DUPFD" in args[1]):
            self.known(args[0])
            if int(args[0]) in self.fds:
                self.fds[result] = list(self.fds[int(args[0])])
            else:
                self.outside.add(result)
        elif name in ("write", "pwrite64"):
            self.known(args[0])
            entry = self.fds.get(int(args[0]))
            if entry is None or m.kinds[entry[0]] != "f":
                return
            buffer = string_of(args[1])[:result]
            offset = int(args[3]) if name == "pwrite64" else entry[1]
            self.write_data(entry[0], offset, buffer)
            if name == "write":
                entry[1] += result
        elif name == "lseek":
            if int(args[0]) in self.fds:
                self.fds[int(args[0])][1] = result
        elif name == "ftruncate":
            self.known(args[0])
            inode = self.inode_of(args[0])
            if inode is not None and m.kinds[inode] == "f":
                length = int(args[1])
                m.data[inode] = m.data[inode][:length] + b"\0" * (length - len(m.data[inode]))
                self.ops.append(("data", inode, m.data[inode]))
        elif name in ("fsync", "fdatasync"):
            self.known(args[0])
            inode = self.inode_of(args[0])
            if inode is not None:
                self.ops.append(("fsync", inode))
        elif name in ("sync", "syncfs"):
            self.ops.append(("fsync", None))
        elif name in ("link", "linkat"):
            if name == "link":
                args = ["AT_FDCWD", args[0], "AT_FDCWD", args[1], "0"]
            source, flags = string_of(args[1]), args[4]
            if source == b"" and "AT_EMPTY_PATH" in flags:
                self.known(args[0])
                inode = self.inode_of(args[0])
            elif re.match(rb"^/proc/self/fd/\d+$", source):
                inode = self.inode_of(source.rsplit(b"/", 1)[1])
            else:
                at = m.resolve(self.folder_of(args[0]), source)
                inode = m.entries[at[0]].get(at[1]) if at else None
            target = m.resolve(self.folder_of(args[2]), string_of(args[3]))
            if inode is not None and target is not None:
                self.set_names([(target[0], target[1], inode)])
        elif name in ("unlink", "unlinkat", "rmdir"):
            if name != "unlinkat":
                args = ["AT_FDCWD"] + args
            at = m.resolve(self.folder_of(args[0]), string_of(args[1]))
            if at is not None and at[1] in m.entries[at[0]]:
                self.set_names([(at[0], at[1], None)])
        elif name in ("rename", "renameat", "renameat2"):
            if name == "rename":
                args = ["AT_FDCWD", args[0], "AT_FDCWD", args[1]]
            source = m.resolve(self.folder_of(args[0]), string_of(args[1]))
            target = m.resolve(self.folder_of(args[2]), string_of(args[3]))
            if source is None or target is None:
                return
            moved = m.entries[source[0]].get(source[1])
            there = m.entries[target[0]].get(target[1])
            exchange = len(args) > 4 and "RENAME_EXCHANGE" in args[4]
            self.set_names([(source[0], source[1], there if exchange else None),
                            (target[0], target[1], moved)])

    def replay(self, log):
        for line in log.splitlines():
            match = CALL.match(line)
            if not match or int(match.group(4), 0) < 0:
                continue
            self.call(match.group(2), split_arguments(match.group(3)), int(match.group(4), 0))


# ---- the states a crash may leave ----

def touches(op, inode):
    return any(folder == inode or named == inode for folder, _, named in op[1])


def data_choices(ops, crash, initial):
    """For each file written before the crash: the versions its data may have
    (one, once flushed)."""
    flushed, current = dict(initial), {}
    for op in ops[:crash]:
        if op[0] == "data":
            current[op[1]] = op[2]
        elif op[0] == "fsync":
            for inode in [op[1]] if op[1] is not None else list(current):
                if inode in current:
                    flushed[inode] = current[inode]
    choices = {}
    for inode, now in current.items():
        before = flushed.get(inode, b"")
        # Cut at a block: the new blocks up to it, the old ones after it.
        cuts = [now[:cut] + before[cut:len(now)] for cut in range(BLOCK, len(now), BLOCK)]
        versions = [before, now] + cuts
        choices[inode] = list(dict.fromkeys(versions))
    return choices


def ext4_name_sets(ops, crash):
    """Prefixes of the name changes: from the last one an fsync forced, to all."""
    names = [i for i in range(crash) if ops[i][0] == "names"]
    forced = 0
    for i in range(crash):
        if ops[i][0] == "fsync":
            before = [k for k, n in enumerate(names) if n < i and
                      (ops[i][1] is None or touches(ops[n], ops[i][1]))]
            if before:
                forced = max(forced, before[-1] + 1)
    return [names[:j] for j in range(forced, len(names) + 1)]


def weak_name_sets(ops, crash, rng):
    """Every name change up to the crash, but those of a folder since its last
    fsync in any subset."""
    names = [i for i in range(crash) if ops[i][0] == "names"]
    synced_after = {}
    for i in range(crash):
        if ops[i][0] == "fsync":
            for n in names:
                if n < i:
                    folders = {folder for folder, _, _ in ops[n][1]}
                    if ops[i][1] is None or ops[i][1] in folders:
                        synced_after[n] = True
    sure = [n for n in names if synced_after.get(n)]
    open_ = [n for n in names if not synced_after.get(n)]
    if 1 << len(open_) <= WEAK_SAMPLE:
        subsets = itertools.product([False, True], repeat=len(open_))
    else:
        subsets = [[rng.random() < 0.5 for _ in open_] for _ in range(WEAK_SAMPLE)]
        subsets += [[True] * len(open_), [False] * len(open_)]
    for pick in subsets:
        yield sorted(sure + [n for n, kept in zip(open_, pick) if kept])


def states_after_crashes(initial, model, ops, rng):
    """Each distinct state, with the models that produce it ("ext4", "weak").
    `initial` is the model before the command, `model` after it."""
    initial_data = dict(initial.data)
    states = {}
    for crash in range(len(ops) + 1):
        choices = data_choices(ops, crash, initial_data)
        inodes = sorted(choices)
        for model_name, name_sets in (("ext4", ext4_name_sets(ops, crash)),
                                      ("weak", weak_name_sets(ops, crash, rng))):
            for chosen in name_sets:
                entries = {f: dict(e) for f, e in initial.entries.items()}
                for n in chosen:
                    for folder, name, inode in ops[n][1]:
                        entries.setdefault(folder, {})
                        if inode is None:
                            entries[folder].pop(name, None)
                        else:
                            entries[folder][name] = inode
                for versions in itertools.product(*(choices[i] for i in inodes)):
                    data = dict(initial_data)
                    data.update(zip(inodes, versions))
                    state = render(model, entries, data)
                    key = hashlib.sha256(repr(sorted(state.items())).encode()).hexdigest()
                    states.setdefault(key, (state, set()))[1].add(model_name)
    return list(states.values())


def render(model, entries, data):
    """Path -> ("d", mode) or ("f", mode, bytes, whole, first name of its inode):
    `whole` when the file holds its last bytes of the recording."""
    found, first = {}, {}

    def walk(folder, path):
        for name, inode in sorted(entries.get(folder, {}).items()):
            full = path + b"/" + name
            if model.kinds[inode] == "d":
                found[full] = ("d", model.modes[inode])
                walk(inode, full)
            else:
                content = data.get(inode, b"")
                found[full] = ("f", model.modes[inode], content,
                               content == model.data[inode], first.setdefault(inode, full))

    walk(model.root, b"")
    return found


# ---- scenarios, and the checks with the real tool ----

class Scenario:
    def __init__(self, name, prepare, command, in_place=False):
        self.name, self.prepare, self.command = name, prepare, command
        self.in_place = in_place


def run(tool, args, env, cwd):
    return subprocess.run([tool] + args, env=env, cwd=cwd, capture_output=True, timeout=60)


def build_state(top, state):
    """The state under `top`, on the disk; names of one inode hard links again."""
    shutil.rmtree(top)
    os.mkdir(top)
    for path, entry in sorted(state.items()):
        full = top.encode() + path
        if entry[0] == "d":
            os.mkdir(full)
            os.chmod(full, entry[1])
        elif entry[4] != path:
            os.link(top.encode() + entry[4], full)
        else:
            with open(full, "wb") as f:
                f.write(entry[2])
            os.chmod(full, entry[1])


def check_state(top, state, facts, tool, env):
    """The promises on one rebuilt state; a list of what broke."""
    saves = os.path.join(top, "saves")
    path = os.path.join(saves, "hero.chr")
    backups = os.path.join(top, "data", "duskmarrow-editor", "backups", "hero.chr")
    faults = []
    current = open(path, "rb").read() if os.path.exists(path) else None
    names = os.listdir(backups) if os.path.isdir(backups) else []
    origins = {}
    for name in names:
        full = os.path.join(backups, name).encode()
        entry = state.get(full[len(top):])
        if BACKUP_NAME.match(name.encode()) and entry and entry[0] == "f" and not entry[3]:
            faults.append("the backup " + name + " is not whole")
        if name.endswith(".origin") and entry and entry[0] == "f":
            origins[name[:-7]] = entry[2].split(b"\0")[0]
    kept = [n for n in names if BACKUP_NAME.match(n.encode()) and
            open(os.path.join(backups, n), "rb").read() == facts["old"] and
            origins.get(n) == path.encode()]
    # A write in place may be torn: its backup covers it.
    if current not in (facts["old"], facts["new"]) and not (facts["in_place"] and kept):
        faults.append("the file holds neither its old nor its new bytes")
    if current != facts["old"] and facts["old"] is not None and not kept:
        faults.append("the file changed without a backup of its old bytes and their origin")
    if current is not None:
        saved = run(tool, ["set", "hero.chr", "Level=42"], env, saves)
        if saved.returncode != 0:
            faults.append("the next save failed: " + saved.stderr.decode(errors="replace"))
    restored = run(tool, ["restore", "hero.chr"], env, saves)
    after = open(path, "rb").read() if os.path.exists(path) else None
    if restored.returncode != 0:
        faults.append("the restore failed: " + restored.stderr.decode(errors="replace"))
    elif current is not None and after != current:
        faults.append("the restore did not put back the state before the next save")
    if current is not None:
        left = sorted(n for n in os.listdir(backups)
                      if n.endswith(".origin") and not os.path.exists(os.path.join(backups, n[:-7]))
                      and BACKUP_NAME.match(n[:-7].encode()))
        left += sorted(n for folder in (saves, backups) for n in os.listdir(folder)
                       if n.startswith(".duskmarrow-save."))
        if left:
            faults.append("left after the next save: " + ", ".join(left))
    return faults


def explore(scenario, tool, maker, work, rng):
    top = os.path.join(work, scenario.name)
    os.mkdir(top)
    saves = os.path.join(top, "saves")
    os.mkdir(saves)
    os.mkdir(os.path.join(top, "data"), 0o700)
    env = dict(os.environ, XDG_DATA_HOME=os.path.join(top, "data"), HOME=top, LC_ALL="C.UTF-8")
    path = os.path.join(saves, "hero.chr")
    subprocess.run([maker, path], check=True)
    if LONG:
        # Past ten blocks, so that the data cut at each block is tried too.
        with open(path, "ab") as f:
            f.write(bytes(range(256)) * 161)
    scenario.prepare(lambda *args: run(tool, list(args), env, saves), path)
    old = open(path, "rb").read() if os.path.exists(path) else None

    model = Model(top)
    model.load()
    initial = Model(top)
    initial.load()
    log = os.path.join(work, scenario.name + ".strace")
    traced = subprocess.run(["strace", "-f", "-qq", "-xx", "-s", "16777216", "-o", log,
                             "-e", "trace=" + TRACED, "-e", "signal=none", tool]
                            + scenario.command, cwd=saves, capture_output=True,
                            # The leak checker of a sanitized build cannot work under a tracer.
                            env=dict(env, ASAN_OPTIONS=os.environ.get("ASAN_OPTIONS", "") +
                                     ":detect_leaks=0"))
    if traced.returncode != 0:
        return ["the recorded command failed: " + traced.stderr.decode(errors="replace")], 0, 0
    new = open(path, "rb").read()
    recorder = Recorder(model, saves)
    try:
        recorder.replay(open(log).read())
    except Unmodelled as error:
        return ["the record holds " + str(error)], 0, 0
    states = states_after_crashes(initial, model, recorder.ops, rng)
    facts = {"old": old, "new": new, "in_place": scenario.in_place}
    faults = []
    for state, models in states:
        build_state(top, state)
        for fault in check_state(top, state, facts, tool, env):
            faults.append("%s (%s): %s" % (scenario.name, "+".join(sorted(models)), fault))
    shutil.rmtree(top)
    return faults, len(states), sum(1 for op in recorder.ops if op[0] != "data")


def prepare_nothing(tool, path):
    pass


def prepare_twenty(tool, path):
    for level in range(2, 22):
        tool("set", "hero.chr", "Level=%d" % level)


def prepare_hard_link(tool, path):
    os.link(path, os.path.join(os.path.dirname(path), "slot2.chr"))


def prepare_one_save(tool, path):
    tool("set", "hero.chr", "Level=5")


def prepare_one_save_then_remove(tool, path):
    tool("set", "hero.chr", "Level=5")
    os.unlink(path)


SCENARIOS = [
    Scenario("first-save", prepare_nothing, ["set", "hero.chr", "Level=77"]),
    Scenario("save-that-prunes", prepare_twenty, ["set", "hero.chr", "Level=77"]),
    Scenario("save-in-place-of-a-hard-link", prepare_hard_link, ["set", "hero.chr", "Level=77"],
             in_place=True),
    Scenario("restore", prepare_one_save, ["restore", "hero.chr"]),
    Scenario("restore-of-a-missing-file", prepare_one_save_then_remove, ["restore", "hero.chr"]),
]


def main():
    if len(sys.argv) != 3:
        print("usage: crash_states.py TOOL MAKE_CHARACTER", file=sys.stderr)
        return 2
    tool, maker = (os.path.abspath(a) for a in sys.argv[1:])
    if shutil.which("strace") is None or subprocess.run(
            ["strace", "-qq", "-o", os.devnull, "true"], capture_output=True).returncode != 0:
        print("skipped: strace cannot trace here (Debian's strace, and ptrace allowed)")
        return 77
    rng = random.Random(33)
    failed = False
    started = time.monotonic()
    with tempfile.TemporaryDirectory(prefix="crash-states-") as work:
        for scenario in SCENARIOS:
            faults, count, calls = explore(scenario, tool, maker, work, rng)
            print("%s: %d name and flush calls, %d states, %d faults" %
                  (scenario.name, calls, count, len(faults)))
            for fault in faults[:20]:
                print("  " + fault)
            failed = failed or bool(faults)
    print("%.0f s" % (time.monotonic() - started))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
