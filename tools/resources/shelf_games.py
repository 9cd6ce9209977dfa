"""The shelf's poems the quiz and the trainer take after their own: each text of
the shelf in four lines of five or seven characters, titled and signed in
characters the games lay out one by one, that the game does not hold yet."""
import games
from pinyin import is_han

# What the games' screens have room for (see games.check_trainer).
TITLE_MOST, AUTHORS = 10, (2, 3)


def words(text):
    return "".join(ch for ch in text if is_han(ch))


def as_game_poem(key, title, author, dynasty, text, about, where):
    """A poem in the games' shape, or None where the text or its names do not fit."""
    rows = games.split_rows(text)
    if "".join(rows) != text or len(rows) != 4:
        return None
    body = [r[:-1] for r in rows]
    if any(not all(is_han(c) for c in b) for b in body) or len({len(b) for b in body}) != 1 \
            or len(body[0]) not in (5, 7):
        return None
    if not (0 < len(title) <= TITLE_MOST and len(author) in AUTHORS and all(is_han(c) for c in title + author)):
        return None
    if any(len(c.encode("utf-8")) != 3 for c in title + author + text):
        return None
    path, line = where
    return {"id": key, "title": title, "author": author, "dynasty": dynasty, "text": text, "rows": rows,
            "body": body, "about": about, "path": path,
            "at": {"title": line, "author": line, "text": line, "about": line}}


def shelf_poems(shelf_rows, anthology_poems, gushici_poems):
    """Every text of the shelf that fits the games, once, in shelf order."""
    second = {p["id"]: p for p in gushici_poems}
    first = {p["D_ID"]: p for p in anthology_poems}
    out, seen = [], set()
    for row in shelf_rows:
        collection, pid = row[7], row[8]
        if (collection, pid) in seen:
            continue
        seen.add((collection, pid))
        if collection == "ancient":
            p = second[pid]
            poem = as_game_poem(f"shelf_ancient_{pid}", p["title"], p["author"], p["dynasty"],
                                p["content"].replace("#", ""), p["shangxi"],
                                (p["path"], p["line_of"]["content"]))
        else:
            p = first[pid]
            poem = as_game_poem(f"shelf_anthology_{pid}", p["D_TITLE"], p["D_AUTHOR"], "唐",
                                "".join(p["lines"]), p["D_INTROSHI"].replace("\\r\\n", "\n"),
                                ("content/anthology", pid))
        if poem:
            out.append(poem)
    return out


def after(own, candidates):
    """The candidates a game with `own` poems does not hold (by title and author, or by its words)."""
    names = {(p["title"], p["author"]) for p in own}
    texts = {words(p["text"]) for p in own}
    return [p for p in candidates if (p["title"], p["author"]) not in names and words(p["text"]) not in texts]
