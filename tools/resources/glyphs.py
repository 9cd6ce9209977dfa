"""Which characters the bundled fonts draw: the faces the text renderer uses, read
from their character maps (python3-fonttools)."""
import os
import sqlite3

import search_index

FONT_EXTENSIONS = (".ttf", ".ttc", ".otf")
NOT_DRAWN = set("\n\r\t")


def renderer_face(faces):
    """A collection's face the renderer draws Chinese with: the simplified-Chinese
    one (not the monospaced), else the first."""
    for i, family in enumerate(faces):
        if " SC" in family and "Mono" not in family:
            return i
    return 0


def covered(folder):
    """Code points drawn by some bundled font, and the font files looked at."""
    fonts_dir = os.path.join(folder, "fonts")
    files = sorted(f for f in os.listdir(fonts_dir) if f.lower().endswith(FONT_EXTENSIONS)) \
        if os.path.isdir(fonts_dir) else []
    points = set()
    for f in files:
        points |= face_points(os.path.join(fonts_dir, f))
    return points, files


def face_points(path):
    """Code points drawn by the face of a font file the renderer uses."""
    from fontTools.ttLib import TTCollection, TTFont

    with open(path, "rb") as fh:
        collection = fh.read(4) == b"ttcf"
    holder = TTCollection(path, lazy=True) if collection else TTFont(path, lazy=True)
    try:
        faces = holder.fonts if collection else [holder]
        face = faces[renderer_face([x["name"].getDebugName(1) or "" for x in faces])]
        return set(face.getBestCmap() or {})
    finally:
        holder.close()


def shown_texts(folder):
    """(where, text) for every text the app can show: both databases and strings.plist."""
    import plistlib

    out = []
    for db_name in ("velmora_v3.db", "gushici.db"):
        path = os.path.join(folder, db_name)
        if not os.path.exists(path):
            continue
        db = sqlite3.connect(f"file:{path}?mode=ro", uri=True)
        tables = [r[0] for r in db.execute("SELECT name FROM sqlite_master WHERE type = 'table'")]
        for table in tables:
            if table == search_index.TABLE:  # code points and id lists, nothing shown
                continue
            cur = db.execute(f"SELECT rowid, * FROM {table}")
            names = [d[0] for d in cur.description]
            for row in cur:
                for name, value in zip(names[1:], row[1:]):
                    if isinstance(value, str):
                        out.append((f"{db_name}: {table} row {row[0]} {name}", value))
        db.close()
    plist = os.path.join(folder, "strings.plist")
    if os.path.exists(plist):
        with open(plist, "rb") as f:
            try:
                data = plistlib.load(f)
            except Exception:  # noqa: BLE001 - the validator reports the parse failure
                data = {}
        for k, v in (data.items() if isinstance(data, dict) else []):
            if isinstance(v, str):
                out.append((f"strings.plist: {k}", v))
    return out


def uncovered(folder):
    """[(character, first place it is shown, how many places)] that no bundled font draws."""
    points, files = covered(folder)
    missing = {}
    for where, text in shown_texts(folder):
        for ch in set(text) - NOT_DRAWN:
            if ord(ch) not in points:
                first, count = missing.get(ch, (where, 0))
                missing[ch] = (first, count + 1)
    return [(ch, w, n) for ch, (w, n) in sorted(missing.items())], files
