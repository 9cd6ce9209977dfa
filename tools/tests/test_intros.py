"""The written introductions and biographies of the first collection, held against the built database."""
import os
import re
import sqlite3
import tempfile
import unittest

REPO = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
CONTENT = os.path.join(REPO, "content", "anthology")
INTROS = os.path.join(CONTENT, "intros")
POETS = os.path.join(CONTENT, "poets.txt")
REVIEW = os.path.join(INTROS, "README.md")

INTRO_LEN = (80, 250)
BIO_LEN = (40, 120)
# A sentence this short ("诗风清新。") may honestly recur; longer ones are copies.
SHORTEST_SHARED = 8
SHORTEST_LINE = 4  # a quotation this long is a line, not a single word glossed
HALF_WIDTH = re.compile(r'[,;:!?()"\'\[\]]')
# A quotation right after 一作 is a variant reading, not the poem's own text.
QUOTE = re.compile(r"(一作)?“([^”]*)”")
SENTENCE_END = re.compile(r"[。！？]")
REVIEW_LINE = re.compile(r"^- (.+?) — (.+?) → (.+?)\s*$")
WORDS_LINE = re.compile(r"^- (.+?) — (.+?) — (.+?)(?: \(.+\))?\s*$")
MARKS = re.compile(r"[\s，。、；：？！“”‘’《》（）·—…]")
LINE_BREAK = "\\r\\n"  # the four characters the package joins lines with


def database():
    base = os.environ.get("VELMORA_RESOURCE_DIR", os.path.join(REPO, "build", "resources"))
    return os.path.join(base, "velmora_v3.db")


def read_entries(path):
    """`== head` then one text line per entry; returns [(head, text, line number)]."""
    entries, head, where = [], None, 0
    with open(path, encoding="utf-8") as f:
        for n, raw in enumerate(f, 1):
            line = raw.rstrip("\n")
            if line.startswith("#") or not line.strip():
                continue
            if line.startswith("== "):
                if head is not None:
                    raise AssertionError(f"{path}:{where}: entry without text")
                head, where = line[3:], n
            elif head is None:
                raise AssertionError(f"{path}:{n}: text outside an entry (or two text lines)")
            else:
                entries.append((head, line, where))
                head = None
    if head is not None:
        raise AssertionError(f"{path}:{where}: entry without text")
    return entries


def read_review(pattern=REVIEW_LINE):
    """(title, package reading, standard reading) of every listed text change; with
    WORDS_LINE, (title, speaker, words) of every quotation that is not the poem's."""
    out = []
    if os.path.exists(REVIEW):
        with open(REVIEW, encoding="utf-8") as f:
            for line in f:
                m = pattern.match(line)
                if m:
                    out.append(m.groups())
    return out


def bare(text):
    return MARKS.sub("", text.replace(LINE_BREAK, ""))


class EntryFormat(unittest.TestCase):
    """Rules of the files that need no database."""

    def test_reader_takes_entries_and_rejects_loose_text(self):
        with tempfile.TemporaryDirectory() as tmp:
            good = os.path.join(tmp, "good.txt")
            with open(good, "w", encoding="utf-8") as f:
                f.write("# comment\n== 甲 | 乙\n文一\n\n== 丙 | 丁\n文二\n")
            self.assertEqual([(h, t) for h, t, _ in read_entries(good)],
                             [("甲 | 乙", "文一"), ("丙 | 丁", "文二")])
            for body in ("== 甲 | 乙\n文一\n文二\n", "文一\n", "== 甲 | 乙\n== 丙 | 丁\n文\n", "== 甲 | 乙\n"):
                bad = os.path.join(tmp, "bad.txt")
                with open(bad, "w", encoding="utf-8") as f:
                    f.write(body)
                with self.assertRaises(AssertionError, msg=body):
                    read_entries(bad)

    def test_a_quotation_after_yizuo_is_a_variant(self):
        self.assertEqual(QUOTE.findall("首句一作“黄沙直上白云间”，名句“春风不度玉门关”。"),
                         [("一作", "黄沙直上白云间"), ("", "春风不度玉门关")])

    def test_bare_drops_marks_and_line_breaks(self):
        self.assertEqual(bare("床前明月光，\\r\\n疑是地上霜。"), "床前明月光疑是地上霜")


@unittest.skipUnless(os.path.exists(database()), "velmora_v3.db not built")
class IntroductionsMatchTheCollection(unittest.TestCase):

    @classmethod
    def setUpClass(cls):
        con = sqlite3.connect(database())
        cls.poems = con.execute("SELECT D_ID, D_KIND, D_TITLE, D_AUTHOR, D_SHI FROM t_shi ORDER BY D_ID").fetchall()
        con.close()
        cls.review = read_review()
        cls.words = read_review(WORDS_LINE)
        cls.intros = {}
        for p in cls.poems:
            kind = p[1]
            if kind not in cls.intros:
                path = os.path.join(INTROS, kind + ".txt")
                cls.intros[kind] = read_entries(path) if os.path.exists(path) else None

    def written_kinds(self):
        return [k for k, v in self.intros.items() if v is not None]

    def test_no_file_for_a_kind_the_collection_lacks(self):
        kinds = {p[1] for p in self.poems}
        files = {f[:-4] for f in os.listdir(INTROS) if f.endswith(".txt")}
        self.assertEqual(files - kinds, set())

    def test_every_poem_of_a_written_kind_has_one_entry_in_order(self):
        self.assertTrue(self.written_kinds(), "no introduction file")
        for kind in self.written_kinds():
            want = [f"{p[2]} | {p[3]}" for p in self.poems if p[1] == kind]
            got = [h for h, _, _ in self.intros[kind]]
            self.assertEqual(got, want, kind)

    def test_length_and_punctuation(self):
        for kind in self.written_kinds():
            for head, text, line in self.intros[kind]:
                where = f"{kind}.txt:{line} {head}"
                self.assertTrue(INTRO_LEN[0] <= len(text) <= INTRO_LEN[1], f"{where}: {len(text)} characters")
                self.assertIsNone(HALF_WIDTH.search(text), f"{where}: half-width punctuation")
                self.assertIn(text[-1], "。！？”", f"{where}: unfinished sentence")
                self.assertEqual(text.count("“"), text.count("”"), f"{where}: unbalanced quotes")

    def test_quotations_are_the_poem_its_title_or_a_listed_reading(self):
        for kind in self.written_kinds():
            texts = {f"{p[2]} | {p[3]}": p[4] for p in self.poems if p[1] == kind}
            for head, text, line in self.intros[kind]:
                poem = texts[head]
                title = head.split(" | ")[0]
                for _, old, new in (r for r in self.review if r[0] == title):
                    poem = poem.replace(old, new)
                others = {bare(w) for t, _, w in self.words if t == title}
                for variant, quoted in QUOTE.findall(text):
                    if variant or bare(quoted) in others:
                        continue
                    with self.subTest(head=head, quoted=quoted):
                        self.assertIn(bare(quoted), bare(title + "。" + poem),
                                      f"{kind}.txt:{line} {head}: “{quoted}”")

    def test_words_of_others_are_quoted_where_listed(self):
        quoted = {}
        for kind in self.written_kinds():
            for head, text, _ in self.intros[kind]:
                quoted.setdefault(head.split(" | ")[0], set()).update(bare(q) for _, q in QUOTE.findall(text))
        self.assertTrue(self.words)
        for title, speaker, words in self.words:
            self.assertIn(bare(words), quoted.get(title, set()), f"{title}: {speaker}'s words are not quoted")

    def test_each_introduction_quotes_a_line_of_its_poem(self):
        for kind in self.written_kinds():
            for head, text, line in self.intros[kind]:
                lines = [q for v, q in QUOTE.findall(text) if not v and len(bare(q)) >= SHORTEST_LINE]
                self.assertTrue(lines, f"{kind}.txt:{line} {head}: no line of the poem quoted")

    def test_review_list_names_readings_the_collection_has(self):
        # Once the builder applies a change, the built text holds the standard reading instead.
        titles = {}
        for p in self.poems:
            titles.setdefault(p[2], []).append(p[4])
        for title, old, new in self.review:
            self.assertIn(title, titles, title)
            self.assertNotEqual(old, new, title)
            self.assertTrue(any(old in t or new in t for t in titles[title]), f"{title}: neither {old} nor {new}")

    def test_no_two_introductions_share_a_sentence(self):
        seen = {}
        for kind in self.written_kinds():
            for head, text, line in self.intros[kind]:
                for sentence in SENTENCE_END.split(text):
                    s = sentence.strip("“”")
                    if len(s) < SHORTEST_SHARED:
                        continue
                    self.assertNotIn(s, seen, f"{kind}.txt:{line} {head} repeats {seen.get(s)}")
                    seen[s] = head


@unittest.skipUnless(os.path.exists(database()), "velmora_v3.db not built")
class BiographiesCoverEveryPoet(unittest.TestCase):

    def test_one_complete_biography_per_author(self):
        con = sqlite3.connect(database())
        authors = {a for (a,) in con.execute("SELECT DISTINCT D_AUTHOR FROM t_shi")}
        con.close()
        entries = read_entries(POETS)
        heads = [h for h, _, _ in entries]
        self.assertEqual(len(heads), len(set(heads)), "a poet written twice")
        self.assertEqual(set(heads), authors)
        for head, text, line in entries:
            where = f"poets.txt:{line} {head}"
            self.assertTrue(BIO_LEN[0] <= len(text) <= BIO_LEN[1], f"{where}: {len(text)} characters")
            self.assertIsNone(HALF_WIDTH.search(text), f"{where}: half-width punctuation")
            self.assertEqual(text[-1], "。", f"{where}: unfinished sentence")


if __name__ == "__main__":
    unittest.main()
