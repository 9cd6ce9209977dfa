#!/usr/bin/python3
"""Check the sources of the second poem collection (content/gushici).

Usage: check.py [DIR]   (DIR defaults to the folder holding this script)

Every problem is printed as  file:line: problem  and the exit status is 1
when there is at least one problem, 0 otherwise.
"""
import os
import re
import sys

POEM_KEYS = ["title", "author", "dynasty", "filename", "content"]
POEM_SECTIONS = ["yiwen", "zhushi", "shangxi"]
AUTHOR_KEYS = ["name", "dynasty"]
AUTHOR_SECTIONS = ["jianjie"]
OPTIONAL_EMPTY = {"author"}

FILENAME_RE = re.compile(r"^[a-z0-9_]+$")
POEM_FILE_RE = re.compile(r"^(\d{3})\.txt$")
KEY_RE = re.compile(r"^([a-z]+):(.*)$")
SECTION_RE = re.compile(r"^\[([a-z]+)\]$")
# a line of the poem must close with one of these
END_PUNCT = "。！？；，、…：”’」』）"
ASCII_PUNCT = set(",.;:!?\"'()[]")
# the reader's description area holds about 2900 characters
MAX_SECTION_CHARS = 2500

problems = []


def report(path, line, text):
    problems.append("%s:%d: %s" % (path, line, text))


def parse(path, keys, sections):
    """Return (fields, sections) where each value is (text, line number)."""
    try:
        with open(path, "rb") as f:
            raw = f.read()
    except OSError as e:
        report(path, 0, "cannot read: %s" % e)
        return None
    try:
        text = raw.decode("utf-8")
    except UnicodeDecodeError as e:
        report(path, 0, "not UTF-8: %s" % e)
        return None
    if "\r" in text:
        report(path, text[: text.index("\r")].count("\n") + 1, "CR character (use LF line ends)")
    if text.startswith("\ufeff"):
        report(path, 1, "byte order mark at start of file")
        text = text[1:]
    lines = text.split("\n")
    if lines and lines[-1] == "":
        lines.pop()
    else:
        report(path, len(lines), "file does not end with a newline")
    fields = {}
    secs = {}
    current = None
    for no, line in enumerate(lines, 1):
        m = SECTION_RE.match(line)
        if m:
            name = m.group(1)
            if name not in sections:
                report(path, no, "unknown section [%s]" % name)
                current = None
                continue
            if name in secs:
                report(path, no, "duplicate section [%s]" % name)
            secs[name] = ([], no)
            current = name
            continue
        if current is None:
            if line.strip() == "":
                report(path, no, "blank line in the header")
                continue
            m = KEY_RE.match(line)
            if not m:
                report(path, no, "expected 'key: value' or '[section]'")
                continue
            key, value = m.group(1), m.group(2)
            if value.startswith(" "):
                value = value[1:]
            if key not in keys:
                report(path, no, "unknown field '%s'" % key)
                continue
            if key in fields:
                report(path, no, "duplicate field '%s'" % key)
            if value != value.strip():
                report(path, no, "field '%s' has surrounding spaces" % key)
            fields[key] = (value.strip(), no)
        else:
            if line != line.rstrip():
                report(path, no, "trailing whitespace")
            secs[current][0].append(line)
    last = len(lines)
    for key in keys:
        if key not in fields:
            report(path, last, "missing field '%s'" % key)
        elif fields[key][0] == "" and key not in OPTIONAL_EMPTY:
            report(path, fields[key][1], "empty field '%s'" % key)
    out_secs = {}
    for name in sections:
        if name not in secs:
            report(path, last, "missing section [%s]" % name)
            continue
        body, no = secs[name]
        while body and body[-1].strip() == "":
            body.pop()
        while body and body[0].strip() == "":
            body.pop(0)
            no += 1
        joined = "\n".join(body)
        if joined.strip() == "":
            report(path, no, "empty section [%s]" % name)
        elif len(joined) > MAX_SECTION_CHARS:
            report(path, no, "section [%s] too long (%d characters, at most %d)"
                   % (name, len(joined), MAX_SECTION_CHARS))
        out_secs[name] = (joined, no)
    return fields, out_secs


def check_content(path, value, no):
    # '##' ends a paragraph of prose; more marks leave an empty line.
    if value.startswith("#") or value.endswith("#") or "###" in value:
        report(path, no, "content has an empty line (stray '#')")
    for i, part in enumerate(value.split("#"), 1):
        if part == "":
            continue
        if part != part.strip():
            report(path, no, "content line %d has surrounding spaces" % i)
        if part[-1] not in END_PUNCT:
            report(path, no, "content line %d does not end with full-width punctuation: %s"
                   % (i, part))
        bad = sorted(set(c for c in part if c in ASCII_PUNCT or c == " "))
        if bad:
            report(path, no, "content line %d has half-width characters %s"
                   % (i, " ".join(repr(c) for c in bad)))


def main():
    base = sys.argv[1] if len(sys.argv) > 1 else os.path.dirname(os.path.abspath(__file__))
    poem_dir = os.path.join(base, "poems")
    author_dir = os.path.join(base, "authors")
    for d in (poem_dir, author_dir):
        if not os.path.isdir(d):
            report(d, 0, "folder missing")
    if problems:
        return finish()

    # authors
    authors = {}
    for name in sorted(os.listdir(author_dir)):
        path = os.path.join(author_dir, name)
        if not name.endswith(".txt"):
            report(path, 0, "not a .txt file")
            continue
        parsed = parse(path, AUTHOR_KEYS, AUTHOR_SECTIONS)
        if parsed is None:
            continue
        fields, _ = parsed
        stem = name[:-4]
        if "name" in fields and fields["name"][0] != stem:
            report(path, fields["name"][1], "name '%s' differs from the file name '%s'"
                   % (fields["name"][0], stem))
        if stem in authors:
            report(path, 1, "duplicate author '%s'" % stem)
        authors[stem] = (path, fields)

    # poems
    ids = {}
    filenames = {}
    titles = {}
    used_authors = set()
    for name in sorted(os.listdir(poem_dir)):
        path = os.path.join(poem_dir, name)
        m = POEM_FILE_RE.match(name)
        if not m:
            report(path, 0, "poem file name is not NNN.txt")
            continue
        pid = int(m.group(1))
        if pid in ids:
            report(path, 0, "duplicate id %d (also %s)" % (pid, ids[pid]))
        ids[pid] = path
        parsed = parse(path, POEM_KEYS, POEM_SECTIONS)
        if parsed is None:
            continue
        fields, secs = parsed
        if "filename" in fields:
            fn, no = fields["filename"]
            if fn and not FILENAME_RE.match(fn):
                report(path, no, "filename '%s' is not [a-z0-9_]" % fn)
            if fn in filenames:
                report(path, no, "duplicate filename '%s' (also %s)" % (fn, filenames[fn]))
            filenames[fn] = path
        if "title" in fields and "author" in fields:
            key = (fields["title"][0], fields["author"][0])
            if key in titles:
                report(path, fields["title"][1], "same title and author as %s" % titles[key])
            titles[key] = path
        if "content" in fields and fields["content"][0]:
            check_content(path, *fields["content"])
        if "zhushi" in secs:
            body, start = secs["zhushi"]
            for off, note in enumerate(body.split("\n"), 1):
                if note.strip() and "：" not in note:
                    report(path, start + off, "note line without '：' between word and explanation")
        if "author" in fields and fields["author"][0]:
            author, no = fields["author"]
            used_authors.add(author)
            if author not in authors:
                report(path, no, "author '%s' has no file authors/%s.txt" % (author, author))
            else:
                afields = authors[author][1]
                if "dynasty" in afields and "dynasty" in fields and \
                        afields["dynasty"][0] != fields["dynasty"][0]:
                    report(path, fields["dynasty"][1], "dynasty '%s' differs from the author's '%s'"
                           % (fields["dynasty"][0], afields["dynasty"][0]))

    if not ids:
        report(poem_dir, 0, "no poems")
    else:
        for pid in range(1, max(ids) + 1):
            if pid not in ids:
                report(os.path.join(poem_dir, "%03d.txt" % pid), 0,
                       "id %d missing: ids must run 1..%d without gaps" % (pid, max(ids)))
        if 0 in ids:
            report(ids[0], 0, "id 0: ids start at 1")
    for author, (path, _) in sorted(authors.items()):
        if author not in used_authors:
            report(path, 1, "author '%s' has no poem" % author)
    return finish(len(ids), len(authors))


def finish(npoems=0, nauthors=0):
    for p in problems:
        print(p)
    if problems:
        print("%d problem(s)" % len(problems), file=sys.stderr)
        return 1
    print("ok: %d poems, %d authors" % (npoems, nauthors))
    return 0


if __name__ == "__main__":
    sys.exit(main())
