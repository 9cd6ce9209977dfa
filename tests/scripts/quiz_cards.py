"""The quiz's titles and authors as "strings.plist" holds them, and where the
quiz list's dumps show them on its cards."""


def joined(s, count_key, piece_key, poem):
    return "".join(s[piece_key % (poem, j)] for j in range(1, int(s[count_key % poem]) + 1))


def title(s, poem):
    return joined(s, "game401_t_%d_num", "game401_ti_%d_%d", poem)


def author(s, poem):
    return joined(s, "game401_a_%d_num", "game401_au_%d_%d", poem)


def within(inner, outer):
    """Box `inner` lies in box `outer` (x0, y0, x1, y1), to half a pixel."""
    return (inner[0] >= outer[0] - 0.5 and inner[1] >= outer[1] - 0.5 and
            inner[2] <= outer[2] + 0.5 and inner[3] <= outer[3] + 0.5)


def apart(a, b):
    return a[2] <= b[0] or b[2] <= a[0] or a[3] <= b[1] or b[3] <= a[1]


def cards_seen(dump, s):
    """{card number: (title inside, author inside)} of the cards wholly in the
    window; inside: the one label showing it lies within the card, clear of
    the card's other texts."""
    w = dump["window"][0]
    seen = {}
    labels = [n for n in dump["nodes"] if n["type"] == "Label" and n["text"]]
    for card in dump["nodes"]:
        if card["type"] != "Button" or card["picture"] != "game401_gate_listbg.png":
            continue
        box = card["box"]
        if box[0] < 0 or box[2] > w:
            continue
        mine = [n for n in labels if box[0] <= n["x"] <= box[2] and box[1] <= n["y"] <= box[3]]
        numbers = [n["text"] for n in mine if n["text"].isdigit()]
        if not numbers:
            continue
        poem = int(numbers[0])

        def inside(text):
            found = [n for n in mine if n["text"] == text]
            return (len(found) == 1 and within(found[0]["box"], box) and
                    all(apart(found[0]["box"], n["box"]) for n in mine if n is not found[0]))
        seen[poem] = (inside(title(s, poem)), inside(author(s, poem)))
    return seen
