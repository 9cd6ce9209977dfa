"""Shared helpers of the resource builders: errors, atomic writes, stamps."""
import hashlib
import json
import os
import subprocess
import tempfile

TOOLS_DIR = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
REPO_DIR = os.path.dirname(TOOLS_DIR)
CONTENT_DIR = os.path.join(REPO_DIR, "content")
NODE_MODULES = os.path.join(TOOLS_DIR, "node_modules")


class ContentError(Exception):
    """Malformed content; the message reads 'file:line: what is wrong'."""

    def __init__(self, path, line, what):
        rel = os.path.relpath(path, REPO_DIR) if os.path.isabs(path) else path
        super().__init__(f"{rel}:{line}: {what}")


def text_lines(path):
    """A content file's lines; a file that is not UTF-8 stops the build at its first line."""
    with open(path, encoding="utf-8") as f:
        try:
            return f.read().split("\n")
        except UnicodeDecodeError as e:
            raise ContentError(path, 1, f"not UTF-8 text ({e.reason})")


def data_lines(path):
    """(line number, text) of a data file's lines, without '#' comments and blank
    lines; nothing where the file does not exist."""
    if not os.path.exists(path):
        return
    with open(path, encoding="utf-8") as f:
        for n, raw in enumerate(f, 1):
            line = raw.split("#", 1)[0].strip()
            if line:
                yield n, line


def write_atomic(path, data):
    """Writes bytes under a temporary name beside path, then renames it."""
    os.makedirs(os.path.dirname(path) or ".", exist_ok=True)
    fd, tmp = tempfile.mkstemp(dir=os.path.dirname(path) or ".", prefix=".tmp-")
    try:
        with os.fdopen(fd, "wb") as f:
            f.write(data)
        os.chmod(tmp, 0o644)
        os.replace(tmp, path)
    except BaseException:
        if os.path.exists(tmp):
            os.unlink(tmp)
        raise


FILE_MODE, FOLDER_MODE = 0o644, 0o755


def settle_modes(folder):
    """Makes every file under folder 0644 and every folder 0755, whatever the
    umask or a temporary file gave them: the app may run as another user.
    Returns how many were changed."""
    changed = 0
    for dirpath, dirs, files in os.walk(folder):
        for name, mode in [(d, FOLDER_MODE) for d in dirs] + [(f, FILE_MODE) for f in files]:
            path = os.path.join(dirpath, name)
            st = os.lstat(path)
            if not os.path.islink(path) and (st.st_mode & 0o7777) != mode:
                os.chmod(path, mode)
                changed += 1
    if (os.stat(folder).st_mode & 0o7777) != FOLDER_MODE:
        os.chmod(folder, FOLDER_MODE)
        changed += 1
    return changed


def temp_beside(path):
    """A fresh temporary file name in path's directory (for tools that write files)."""
    os.makedirs(os.path.dirname(path) or ".", exist_ok=True)
    fd, tmp = tempfile.mkstemp(dir=os.path.dirname(path) or ".", prefix=".tmp-",
                               suffix=os.path.splitext(path)[1])
    os.close(fd)
    os.chmod(tmp, 0o644)
    return tmp


def write_sqlite(path, schema, fill):
    """Builds a database under a temporary name beside path, then renames it,
    so a failed build never leaves a half-filled database under its name.
    `fill(db)` inserts the rows into the tables `schema` creates."""
    import sqlite3

    tmp = temp_beside(path)
    db = None
    try:
        db = sqlite3.connect(tmp)
        db.executescript(schema)
        fill(db)
        db.commit()
        db.close()
        db = None
        os.replace(tmp, path)
    finally:
        if db is not None:
            db.close()
        for leftover in (tmp, tmp + "-journal"):
            if os.path.exists(leftover):
                os.unlink(leftover)


def digest(*parts):
    h = hashlib.sha256()
    for p in parts:
        if isinstance(p, str):
            p = p.encode("utf-8")
        elif not isinstance(p, bytes):
            p = json.dumps(p, ensure_ascii=False, sort_keys=True).encode("utf-8")
        h.update(len(p).to_bytes(8, "little"))
        h.update(p)
    return h.hexdigest()


def file_digest(*paths):
    parts = []
    for p in paths:
        with open(p, "rb") as f:
            parts.append(f.read())
    return digest(*parts)


def own_source_digest(*modules):
    """Digest of the builder sources, so a change of a builder rebuilds its output."""
    here = os.path.dirname(os.path.abspath(__file__))
    return file_digest(*[os.path.join(here, m) for m in ("common.py",) + modules])


class Stamps:
    """Remembers the input digest each output was last built from."""

    def __init__(self, state_dir):
        self.path = os.path.join(state_dir, "stamps.json")
        try:
            with open(self.path, encoding="utf-8") as f:
                self.data = json.load(f)
        except (OSError, ValueError):
            self.data = {}

    def fresh(self, output, key):
        return self.data.get(output) == key and os.path.exists(output)

    def record(self, output, key):
        self.data[output] = key
        self.save()

    def save(self):
        write_atomic(self.path, json.dumps(self.data, indent=0, sort_keys=True).encode())


def opencc_t2s(texts, state_dir):
    """Traditional to simplified through Debian's opencc, cached per text."""
    return opencc(texts, state_dir, "t2s.json", "opencc_cache.json")


def opencc_s2t(texts, state_dir):
    return opencc(texts, state_dir, "s2t.json", "opencc_s2t_cache.json")


def opencc(texts, state_dir, config, cache_name):
    cache_path = os.path.join(state_dir, cache_name)
    try:
        with open(cache_path, encoding="utf-8") as f:
            cache = json.load(f)
    except (OSError, ValueError):
        cache = {}
    todo = sorted({t for t in texts if t not in cache})
    if todo:
        # One line per text; texts never hold newlines here (callers join with other marks).
        for t in todo:
            if "\n" in t:
                raise ValueError("opencc input with a newline")
        out = subprocess.run(["opencc", "-c", config], input="\n".join(todo) + "\n",
                             capture_output=True, text=True, check=True).stdout
        lines = out.split("\n")
        if len(lines) < len(todo):
            raise RuntimeError("opencc returned fewer lines than it was given")
        for src, dst in zip(todo, lines):
            cache[src] = dst
        write_atomic(cache_path, json.dumps(cache, ensure_ascii=False).encode("utf-8"))
    return [cache[t] for t in texts]


def _package_version(name):
    with open(os.path.join(NODE_MODULES, name, "package.json"), encoding="utf-8") as f:
        return json.load(f)["version"]


def cached_node(helper, packages, inputs, state_dir, cache_name):
    """Runs a node helper (a JSON array in, one answer per item out) on the inputs it
    has not answered before; the cache belongs to the packages' versions and the helper."""
    tag = ":".join([_package_version(p) for p in packages] + [file_digest(helper)[:16]])
    cache_path = os.path.join(state_dir, cache_name)
    try:
        with open(cache_path, encoding="utf-8") as f:
            cache = json.load(f)
        if cache.get("\0version") != tag:
            cache = {}
    except (OSError, ValueError):
        cache = {}
    cache["\0version"] = tag
    todo = sorted({t for t in inputs if t not in cache})
    if todo:
        env = dict(os.environ, NODE_PATH=NODE_MODULES)
        out = subprocess.run(["node", helper], input=json.dumps(todo, ensure_ascii=False),
                             capture_output=True, text=True, check=True, env=env).stdout
        for item, answer in zip(todo, json.loads(out)):
            cache[item] = answer
        write_atomic(cache_path, json.dumps(cache, ensure_ascii=False).encode("utf-8"))
    return [cache[t] for t in inputs]
