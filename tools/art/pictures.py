"""Draws one picture from its recipe entry. Every kind is one function."""

import math

import numpy as np
from PIL import Image, ImageDraw, ImageFilter

import theme as T
from recipes import RecipeError, choice, number, parse_colour

SS = T.SS

# Keys each kind accepts; anything else in a recipe is an error at its line.
KINDS = {
    "scene": {"ground", "motif", "band", "seal", "title", "title_y", "frame", "seed"},
    "overlay": {"alpha", "text", "fg", "fill"},
    "button": {"text", "fill", "fg", "edge", "shape", "state"},
    "seal": {"text", "fill", "fg", "shape", "style"},
    "panel": {"style", "fill", "edge", "fg", "text", "text_y", "size", "header", "notes",
              "band_top", "state"},
    "field": {"fill", "edge", "arrow"},
    "item": {"fill", "edge", "state", "accent"},
    "cell": {"fill", "edge", "accent", "style"},
    "line": {"fill"},
    "bar": {"fill", "edge"},
    "knob": {"fill", "edge"},
    "radio": {"state", "fill", "edge"},
    "mark": {"style", "fill"},
    "icon": {"shape", "fill", "fg", "edge", "text"},
    "anim": {"effect", "seed", "fill", "accent"},
    "card": {"text", "sub", "motif", "index", "fill", "accent"},
    "badge": {"text", "fill", "fg"},
    "banner": {"text", "fg", "accent", "seal"},
}


class Ctx:
    """One entry with its palette: colour and number look-ups that name their line."""

    def __init__(self, entry, palette):
        self.e, self.p = entry, palette
        self.w, self.h = entry.size

    def colour(self, key, default):
        v = self.e.params.get(key, default)
        if v in self.p:
            return self.p[v]
        c = parse_colour(v)
        if c is None:
            raise RecipeError(self.e.path, self.e.line, f"unknown colour '{v}'")
        return c

    def named(self, name):
        return self.p[name]

    def num(self, key, default, lo, hi):
        return number(self.e, key, default, lo, hi)

    def pick(self, key, default, allowed):
        return choice(self.e, key, default, allowed)

    def text(self, default=""):
        return self.e.params.get("text", default)


def _mix(a, b, t):
    return tuple(int(a[i] * (1 - t) + b[i] * t) for i in range(3)) + (a[3] if len(a) > 3 else 255,)


def _alpha(c, a):
    return (c[0], c[1], c[2], int(a))


# ---------------------------------------------------------------- backgrounds


def _plum(d, r, x0, y0, scale, ink, blossom):
    """An ink plum branch growing from (x0, y0) with vermilion blossoms."""
    tips = []

    def grow(x, y, ang, length, width, depth):
        if depth == 0 or length < 6 * scale:
            tips.append((x, y))
            return
        steps = 5
        for _ in range(steps):
            ang += r.normal(0, 0.18)
            nx, ny = x + math.cos(ang) * length / steps, y + math.sin(ang) * length / steps
            d.line([(x, y), (nx, ny)], fill=ink, width=max(1, int(width)))
            x, y, width = nx, ny, width * 0.9
        tips.append((x, y))
        grow(x, y, ang - 0.5 - r.random() * 0.3, length * 0.66, width * 0.8, depth - 1)
        if r.random() < 0.8:
            grow(x, y, ang + 0.45 + r.random() * 0.3, length * 0.55, width * 0.7, depth - 1)

    grow(x0, y0, -0.35 - r.random() * 0.3 + (math.pi if x0 > 0 else 0), 120 * scale,
         9 * scale, 4)
    for (x, y) in tips[::1]:
        if r.random() < 0.7:
            rad = (4 + r.random() * 3) * scale
            for k in range(5):
                a = k * 2 * math.pi / 5 + r.random()
                cx, cy = x + math.cos(a) * rad * 0.8, y + math.sin(a) * rad * 0.8
                d.ellipse([cx - rad * 0.7, cy - rad * 0.7, cx + rad * 0.7, cy + rad * 0.7],
                          fill=blossom)
            d.ellipse([x - rad * 0.3, y - rad * 0.3, x + rad * 0.3, y + rad * 0.3],
                      fill=(240, 200, 90, 230))


def _bamboo(d, r, x, top, bottom, scale, ink):
    seg = 70 * scale
    y = bottom
    wdt = 9 * scale
    while y > top:
        ny = max(top, y - seg * (0.8 + r.random() * 0.4))
        d.rectangle([x - wdt / 2, ny + 2 * scale, x + wdt / 2, y - 2 * scale], fill=ink)
        d.line([(x - wdt * 0.8, ny), (x + wdt * 0.8, ny)], fill=ink, width=int(2 * scale))
        if r.random() < 0.6:
            side = 1 if r.random() < 0.5 else -1
            for k in range(3):
                a = side * (0.3 + 0.35 * k) - math.pi / 2 + r.normal(0, 0.1)
                ln = (40 + r.random() * 25) * scale
                bx, by = x, ny
                tx, ty = bx + math.cos(a) * ln, by + math.sin(a) * ln
                nxv, nyv = -math.sin(a) * 5 * scale, math.cos(a) * 5 * scale
                mx, my = (bx + tx) / 2, (by + ty) / 2
                d.polygon([(bx, by), (mx + nxv, my + nyv), (tx, ty), (mx - nxv, my - nyv)],
                          fill=ink)
        x += r.normal(0, 1.5 * scale)
        y = ny


def _clouds(d, r, w, h, colour):
    for _ in range(5):
        cx, cy = r.random() * w, r.random() * h * 0.5
        rw = (0.1 + r.random() * 0.15) * w
        for k in range(4):
            ox = (k - 1.5) * rw * 0.45
            rr = rw * (0.3 + 0.15 * math.sin(k * 1.7))
            d.ellipse([cx + ox - rr, cy - rr * 0.5, cx + ox + rr, cy + rr * 0.5], fill=colour)


def _seal_image(text, size, fill, fg, seed, shape="square", style="bai"):
    """A square or round seal of one to four characters, at size x size pixels."""
    s = size * SS
    mask = Image.new("L", (s, s), 0)
    md = ImageDraw.Draw(mask)
    pad = int(s * 0.06)
    if shape == "round":
        md.ellipse([pad, pad, s - pad, s - pad], fill=255)
    else:
        md.rounded_rectangle([pad, pad, s - pad, s - pad], radius=int(s * 0.08), fill=255)
    chars = text.replace("\n", "")
    lines = text.split("\n") if "\n" in text else (
        [chars] if len(chars) <= 1 else [chars[: (len(chars) + 1) // 2], chars[(len(chars) + 1) // 2:]]
        if len(chars) == 4 else [chars])
    glyph = Image.new("L", (s, s), 0)
    gd = ImageDraw.Draw(glyph)
    body = "\n".join(lines)
    inner = s - pad * 4
    size_px = T.fit_size(body, "brush", inner, inner, inner, spacing=0.02)
    T.text_block(gd, (s / 2, s / 2), body, "brush", size_px, 255, spacing=0.02)
    if style == "bai":
        # White-text seal: characters knocked out of the red.
        mask = Image.fromarray(np.minimum(np.asarray(mask), 255 - np.asarray(glyph)), "L")
        mask = T.rough_edge(mask, seed, SS * 0.8)
        mask = T.speckle(mask, seed, 0.06)
        out = Image.new("RGBA", (s, s), (0, 0, 0, 0))
        out.paste(Image.new("RGBA", (s, s), fill), (0, 0), mask)
        if fg[3] > 0:
            inside = Image.fromarray(np.minimum(np.asarray(glyph), 255), "L")
            inside = T.rough_edge(inside, seed + "g", SS * 0.6)
            out.paste(Image.new("RGBA", (s, s), fg), (0, 0), inside)
    else:
        # Red-text seal: red characters inside a red rim.
        rim = Image.new("L", (s, s), 0)
        rd = ImageDraw.Draw(rim)
        wd = max(2, int(s * 0.05))
        if shape == "round":
            rd.ellipse([pad, pad, s - pad, s - pad], outline=255, width=wd)
        else:
            rd.rounded_rectangle([pad, pad, s - pad, s - pad], radius=int(s * 0.08),
                                 outline=255, width=wd)
        both = Image.fromarray(np.maximum(np.asarray(rim), np.asarray(glyph)), "L")
        both = T.speckle(T.rough_edge(both, seed, SS * 0.6), seed, 0.05)
        out = Image.new("RGBA", (s, s), (0, 0, 0, 0))
        out.paste(Image.new("RGBA", (s, s), fg), (0, 0), mask)
        out.paste(Image.new("RGBA", (s, s), fill), (0, 0), both)
    return out.resize((size, size), Image.LANCZOS)


def scene(c):
    w, h = c.w, c.h
    ground = c.pick("ground", "paper", ["paper", "ink", "night"])
    motif = c.pick("motif", "none", ["none", "mountains", "plum", "bamboo", "clouds", "waves"])
    seed = c.e.params.get("seed", c.e.name)
    r = T.rng("scene", seed)
    if ground == "paper":
        img = T.paper(w, h, c.named("paper"), seed)
        wash = _alpha(c.named("ink"), 255)
    else:
        top = c.named("night_top" if ground == "night" else "ink_top")
        bottom = c.named("night_bottom" if ground == "night" else "ink_bottom")
        img = T.vertical_gradient(w, h, top, bottom)
        grain = T.paper(w, h, (128, 128, 128, 255), seed, grain=1.4)
        g = np.asarray(grain, np.float32)[..., :3].mean(axis=2) - 128
        px = np.asarray(img, np.float32)
        px[..., :3] += g[..., None] * 0.35
        img = Image.fromarray(np.clip(px, 0, 255).astype(np.uint8), "RGBA")
        wash = _alpha(c.named("mist"), 255)
    img = img.convert("RGB")  # RGB so that translucent ink blends while drawing
    d = ImageDraw.Draw(img, "RGBA")

    def mountains(layers, colour, top, bottom):
        nonlocal img, d
        rgba = T.ink_mountains(img.convert("RGBA"), seed, layers, colour, top, bottom)
        img = rgba.convert("RGB")
        d = ImageDraw.Draw(img, "RGBA")

    if motif == "mountains":
        mountains(3, _alpha(wash, 150 if ground == "paper" else 90),
                        h * 0.70, h * 0.98)
    elif motif == "plum":
        _plum(d, r, w * 1.02, h * 0.18, w / 480, _alpha(c.named("ink"), 200 if ground == "paper" else 230),
              _alpha(c.named("vermilion"), 200))
        mountains(2, _alpha(wash, 70), h * 0.82, h * 1.0)
    elif motif == "bamboo":
        ink = _alpha(c.named("ink") if ground == "paper" else c.named("mist"), 55)
        _bamboo(d, r, w * 0.06, h * 0.05, h * 1.02, w / 480, ink)
        _bamboo(d, r, w * 0.95, h * 0.25, h * 1.02, w / 480 * 0.8, _alpha(ink, 40))
    elif motif == "clouds":
        _clouds(d, r, w, h, _alpha(wash, 22))
        mountains(2, _alpha(wash, 60), h * 0.85, h * 1.0)
    elif motif == "waves":
        # Drawn three times larger and scaled down, so the thin lines stay smooth.
        for k in range(7):
            lines = Image.new("L", (w * SS, h * SS), 0)
            y0 = h * (0.86 + 0.02 * k) * SS
            pts = [(x * SS, y0 + math.sin(x / w * 6 * math.pi + k) * 6 * SS)
                   for x in range(0, w + 4, 4)]
            ImageDraw.Draw(lines).line(pts, fill=60 + 12 * k, width=int(1.6 * SS), joint="curve")
            img.paste(wash[:3], (0, 0, w, h), lines.resize((w, h), Image.LANCZOS))
    if "band" in c.e.params:
        try:
            y, bh = (float(v) for v in c.e.params["band"].split(":"))
        except ValueError:
            raise RecipeError(c.e.path, c.e.line, "band must be Y:HEIGHT in percent")
        cy, half = h * (1 - y / 100), h * bh / 200
        band = Image.new("L", (w, h), 0)
        ImageDraw.Draw(band).rectangle([w * 0.03, cy - half, w * 0.97, cy + half], fill=200)
        band = T.rough_edge(band, seed + "band", 2.5).point(lambda v: v * 3 // 4)
        img.paste(c.named("ink")[:3], (0, 0, w, h), band)
    if c.e.params.get("frame") == "1":
        ink = c.named("vermilion") if ground == "paper" else c.named("gold")
        d.rectangle([8, 8, w - 9, h - 9], outline=_alpha(ink, 150), width=2)
        d.rectangle([14, 14, w - 15, h - 15], outline=_alpha(ink, 90), width=1)
    if "title" in c.e.params:
        ty = h * (1 - c.num("title_y", 93, 0, 100) / 100)
        fg = c.named("ink") if ground == "paper" else c.named("paper")
        size = T.fit_size(c.e.params["title"], "brush", w * 0.7, h * 0.07, 44)
        T.text_block(d, (w / 2, ty), c.e.params["title"], "brush", size, fg)
    if "seal" in c.e.params:
        sz = int(w * 0.1)
        seal = _seal_image(c.e.params["seal"], sz, c.named("vermilion"), (0, 0, 0, 0), seed)
        img.paste(seal, (int(w - sz - w * 0.04), int(h * 0.02)), seal)
    return img.convert("RGBA")


def overlay(c):
    w, h = c.w, c.h
    fill = c.colour("fill", "ink")
    a = c.num("alpha", 150, 0, 255)
    img = Image.new("RGBA", (w, h), _alpha(fill, a))
    # A soft vignette keeps the middle readable.
    ys, xs = np.mgrid[0:h, 0:w].astype(np.float32)
    dist = np.sqrt(((xs - w / 2) / (w / 2)) ** 2 + ((ys - h / 2) / (h / 2)) ** 2)
    px = np.asarray(img, np.float32)
    px[..., 3] = np.clip(a * (0.8 + 0.25 * dist), 0, 255)
    img = Image.fromarray(px.astype(np.uint8), "RGBA")
    if c.text():
        sz = int(min(w, h) * 0.42)
        seal = _seal_image(c.text(), sz, c.colour("fg", "vermilion"), c.named("paper_light"), c.e.name)
        img.alpha_composite(seal, ((w - sz) // 2, int(h * 0.25)))
    return img


# ---------------------------------------------------------------- controls


def button(c):
    w, h = c.w, c.h
    state = c.pick("state", "normal", ["normal", "light", "disabled"])
    shape = c.pick("shape", "pill", ["pill", "round", "circle", "rect"])
    fill = c.colour("fill", "ink")
    fg = c.colour("fg", "paper")
    edge = c.colour("edge", "vermilion")
    if state == "light":
        fill, edge = c.named("vermilion"), c.named("gold")
    elif state == "disabled":
        fill, fg, edge = c.named("stone"), c.named("paper_dim"), c.named("stone_dark")
    img = T.canvas(w, h)
    d = ImageDraw.Draw(img, "RGBA")
    m = 3 * SS  # room for the shadow
    box = [m, m, w * SS - m - SS, h * SS - m - 2 * SS]
    bw, bh = box[2] - box[0], box[3] - box[1]
    radius = {"pill": bh / 2, "round": min(bw, bh) * 0.22, "rect": SS * 3,
              "circle": bh / 2}[shape]
    if shape == "circle":
        s = min(bw, bh)
        cx, cy = (box[0] + box[2]) / 2, (box[1] + box[3]) / 2
        box = [cx - s / 2, cy - s / 2, cx + s / 2, cy + s / 2]
        bw = bh = s
    body = Image.new("L", img.size, 0)
    bd = ImageDraw.Draw(body)
    if shape == "circle":
        bd.ellipse(box, fill=255)
    else:
        bd.rounded_rectangle(box, radius=radius, fill=255)
    top, bottom = _mix(fill, (255, 255, 255, 255), 0.14), _mix(fill, (0, 0, 0, 255), 0.12)
    grad = T.vertical_gradient(img.size[0], img.size[1], top, bottom)
    img.paste(grad, (0, 0), body)
    top_layer = T.canvas(w, h)
    d = ImageDraw.Draw(top_layer, "RGBA")
    inset = max(2 * SS, int(min(bw, bh) * 0.07))
    ib = [box[0] + inset, box[1] + inset, box[2] - inset, box[3] - inset]
    lw = max(SS, int(SS * 1.2))
    if shape == "circle":
        d.ellipse(ib, outline=_alpha(edge, 220), width=lw)
    else:
        d.rounded_rectangle(ib, radius=max(1, radius - inset), outline=_alpha(edge, 220), width=lw)
    text = c.text()
    if text:
        tw, th = (ib[2] - ib[0]) * 0.8, (ib[3] - ib[1]) * 0.7
        size = T.fit_size(text, "serif", tw, th, th)
        T.text_block(d, ((box[0] + box[2]) / 2, (box[1] + box[3]) / 2 - SS), text, "serif",
                     size, fg)
    img.alpha_composite(top_layer)
    img = T.shadow(img, (SS * 1.2, SS * 2), SS * 2, 0.45)
    return T.finish(img, w, h)


def seal(c):
    shape = c.pick("shape", "square", ["square", "round"])
    style = c.pick("style", "bai", ["bai", "zhu"])
    size = min(c.w, c.h)
    fg = c.colour("fg", "paper_light")
    img = _seal_image(c.text(), size, c.colour("fill", "vermilion"), fg, c.e.name, shape, style)
    out = Image.new("RGBA", (c.w, c.h), (0, 0, 0, 0))
    out.alpha_composite(img, ((c.w - size) // 2, (c.h - size) // 2))
    return T.shadow(out, (1, 2), 2, 0.35)


def panel(c):
    w, h = c.w, c.h
    style = c.pick("style", "paper", ["paper", "ink", "card"])
    state = c.pick("state", "normal", ["normal", "light"])
    if style == "ink":
        base, fg_default, edge_default = c.named("ink_panel"), "paper", "gold"
    else:
        base, fg_default, edge_default = c.named("paper_light"), "ink", "vermilion"
    if "fill" in c.e.params:
        base = c.colour("fill", "paper_light")
    if state == "light":
        base = _mix(base, c.named("vermilion"), 0.18)
    edge = c.colour("edge", edge_default)
    fg = c.colour("fg", fg_default)
    m = 4
    body = T.paper(w, h, base, c.e.name, grain=0.6 if style != "ink" else 0.8)
    mask = Image.new("L", (w * SS, h * SS), 0)
    ImageDraw.Draw(mask).rounded_rectangle([m * SS, m * SS, (w - m) * SS, (h - m - 2) * SS],
                                           radius=10 * SS, fill=255)
    mask = mask.resize((w, h), Image.LANCZOS)
    img = Image.new("RGBA", (w, h), (0, 0, 0, 0))
    img.paste(body, (0, 0), mask)
    hi = T.canvas(w, h)
    d = ImageDraw.Draw(hi, "RGBA")
    band = c.num("band_top", 0, 0, h)
    if band:
        d.rounded_rectangle([m * SS, m * SS, (w - m) * SS, (m + band) * SS], radius=10 * SS,
                            fill=c.named("ink_panel"))
        d.rectangle([m * SS, (m + band / 2) * SS, (w - m) * SS, (m + band) * SS],
                    fill=c.named("ink_panel"))
    o, i2 = 9, 14
    d.rounded_rectangle([o * SS, o * SS, (w - o) * SS, (h - o - 2) * SS], radius=7 * SS,
                        outline=_alpha(edge, 200), width=int(SS * 1.6))
    d.rounded_rectangle([i2 * SS, i2 * SS, (w - i2) * SS, (h - i2 - 2) * SS], radius=5 * SS,
                        outline=_alpha(edge, 110), width=SS)
    if band and "header" not in c.e.params:
        # The screen writes its own text on a bare band; the frame lines stop short of it.
        d.rectangle([w * 0.36 * SS, (m + 2) * SS, w * 0.64 * SS, (m + band - 1) * SS],
                    fill=c.named("ink_panel"))
    if style == "card":
        # Corner ornaments, the classic key-fret turn of a mounted scroll.
        for (x, y, sx, sy) in [(i2 + 6, i2 + 6, 1, 1), (w - i2 - 6, i2 + 6, -1, 1),
                               (i2 + 6, h - i2 - 8, 1, -1), (w - i2 - 6, h - i2 - 8, -1, -1)]:
            pts = [(x, y + 14 * sy), (x, y), (x + 14 * sx, y), (x + 14 * sx, y + 7 * sy),
                   (x + 7 * sx, y + 7 * sy)]
            d.line([(px * SS, py * SS) for px, py in pts], fill=_alpha(edge, 210),
                   width=int(SS * 1.5))
    if "header" in c.e.params:
        text = c.e.params["header"]
        hh = band if band else h * 0.2
        size = T.fit_size(text, "serif", w * 0.6 * SS, hh * 0.7 * SS, hh * 0.7 * SS)
        T.text_block(d, (w / 2 * SS, (m + hh / 2 + 2) * SS), text, "serif", size,
                     c.named("paper") if band or style == "ink" else fg)
    if c.text():
        ty = h * c.num("text_y", 50, 0, 100) / 100
        size = c.num("size", 0, 0, 200)
        if not size:
            size = T.fit_size(c.text(), "serif", w * 0.8 * SS, h * 0.5 * SS, h * 0.2 * SS) / SS
        T.text_block(d, (w / 2 * SS, ty * SS), c.text(), "serif", size * SS, fg, spacing=0.35)
    for note in filter(None, c.e.params.get("notes", "").split(",")):
        try:
            txt, at = note.split("@")
            nx, ny = (float(v) for v in at.split(":"))
        except ValueError:
            raise RecipeError(c.e.path, c.e.line, f"note must be TEXT@X:Y, got '{note}'")
        T.text_block(d, (w * nx / 100 * SS, h * ny / 100 * SS), txt, "serif",
                     h * 0.22 * SS, _alpha(c.named("gold"), 230))
    img.alpha_composite(T.finish(hi, w, h))
    return T.shadow(img, (1, 2), 3, 0.35)


def field(c):
    w, h = c.w, c.h
    img = T.canvas(w, h)
    d = ImageDraw.Draw(img, "RGBA")
    fill = c.colour("fill", "paper_light")
    edge = c.colour("edge", "ink_soft")
    box = [SS, SS, w * SS - SS, h * SS - SS]
    d.rounded_rectangle(box, radius=min(h * 0.25, 12) * SS, fill=fill, outline=_alpha(edge, 200),
                        width=int(SS * 1.5))
    top_layer = T.canvas(w, h)
    d = ImageDraw.Draw(top_layer, "RGBA")
    # An inner shade along the top edge reads as a sunken box.
    d.line([(box[0] + 8 * SS, box[1] + 3 * SS), (box[2] - 8 * SS, box[1] + 3 * SS)],
           fill=_alpha(edge, 45), width=2 * SS)
    if c.e.params.get("arrow") == "1":
        ax = w - h * 0.55
        d.line([((ax - h * 0.4) * SS, h * 0.2 * SS), ((ax - h * 0.4) * SS, h * 0.8 * SS)],
               fill=_alpha(edge, 120), width=SS)
        s = h * 0.17
        cy = h * 0.5
        d.polygon([((ax - s) * SS, (cy - s * 0.5) * SS), ((ax + s) * SS, (cy - s * 0.5) * SS),
                   (ax * SS, (cy + s * 0.7) * SS)], fill=c.named("vermilion"))
    img.alpha_composite(top_layer)
    return T.finish(img, w, h)


def item(c):
    w, h = c.w, c.h
    state = c.pick("state", "normal", ["normal", "light"])
    fill = c.colour("fill", "paper_light")
    edge = c.colour("edge", "ink_soft")
    accent = c.colour("accent", "vermilion")
    if state == "light":
        fill = _mix(fill, accent, 0.22)
    img = T.canvas(w, h)
    d = ImageDraw.Draw(img, "RGBA")
    d.rounded_rectangle([SS, SS, w * SS - SS, h * SS - 2 * SS], radius=6 * SS, fill=fill,
                        outline=_alpha(edge, 70), width=SS)
    top_layer = T.canvas(w, h)
    d = ImageDraw.Draw(top_layer, "RGBA")
    # A brush-like divider that thins towards both ends.
    y = h * SS - 5 * SS
    for k in range(40):
        t0, t1 = k / 40, (k + 1) / 40
        a = int(150 * math.sin(math.pi * (t0 + t1) / 2))
        d.line([(w * SS * (0.04 + 0.92 * t0), y), (w * SS * (0.04 + 0.92 * t1), y)],
               fill=_alpha(edge, a), width=int(SS * 1.4))
    if state == "light":
        d.rounded_rectangle([SS, SS, 6 * SS, h * SS - 2 * SS], radius=2 * SS, fill=accent)
    img.alpha_composite(top_layer)
    return T.finish(img, w, h)


def cell(c):
    w, h = c.w, c.h
    style = c.pick("style", "mizi", ["mizi", "plain"])
    fill = c.colour("fill", "ink_panel")
    edge = c.colour("edge", "vermilion")
    img = T.canvas(w, h)
    d = ImageDraw.Draw(img, "RGBA")
    m = max(2, w * 0.05) * SS
    d.rounded_rectangle([m, m, w * SS - m, h * SS - m], radius=w * 0.08 * SS, fill=fill,
                        outline=_alpha(edge, 230), width=int(max(2, w * 0.035) * SS))
    top_layer = T.canvas(w, h)
    d = ImageDraw.Draw(top_layer, "RGBA")
    if style == "mizi":
        # The rice-character grid of calligraphy copybooks, dashed.
        inner = [(m * 1.8, m * 1.8), (w * SS - m * 1.8, h * SS - m * 1.8)]
        (x0, y0), (x1, y1) = inner
        lines = [((x0, (y0 + y1) / 2), (x1, (y0 + y1) / 2)), (((x0 + x1) / 2, y0), ((x0 + x1) / 2, y1)),
                 ((x0, y0), (x1, y1)), ((x0, y1), (x1, y0))]
        dash = max(3, w * 0.06) * SS
        for (ax, ay), (bx, by) in lines:
            ln = math.hypot(bx - ax, by - ay)
            n = int(ln / dash)
            for k in range(0, n, 2):
                t0, t1 = k / n, min(1, (k + 1) / n)
                d.line([(ax + (bx - ax) * t0, ay + (by - ay) * t0),
                        (ax + (bx - ax) * t1, ay + (by - ay) * t1)],
                       fill=_alpha(edge, 110), width=max(SS, int(w * 0.012 * SS)))
    img.alpha_composite(top_layer)
    return T.shadow(T.finish(img, w, h), (1, 1), 1.5, 0.4)


def line(c):
    w, h = c.w, c.h
    fill = c.colour("fill", "ink")
    img = T.canvas(w, h)
    d = ImageDraw.Draw(img, "RGBA")
    r = T.rng("line", c.e.name)
    cy = h * SS / 2
    n = 120
    for k in range(n):
        t = (k + 0.5) / n
        thick = h * SS * 0.45 * (math.sin(math.pi * t) ** 0.6) * (0.85 + 0.15 * r.random())
        x0, x1 = w * SS * k / n, w * SS * (k + 1) / n + 1
        d.rectangle([x0, cy - thick / 2, x1, cy + thick / 2],
                    fill=_alpha(fill, 200 + int(55 * r.random())))
    return T.finish(img, w, h)


def bar(c):
    w, h = c.w, c.h
    fill = c.colour("fill", "stone")
    edge = c.colour("edge", "ink_soft")
    img = T.canvas(w, h)
    d = ImageDraw.Draw(img, "RGBA")
    box = [SS, SS, w * SS - SS, h * SS - SS]
    d.rounded_rectangle(box, radius=h * SS / 2 - SS, fill=fill, outline=_alpha(edge, 160),
                        width=SS)
    d.rounded_rectangle([box[0] + 3 * SS, box[1] + 2 * SS, box[2] - 3 * SS, box[1] + h * SS * 0.35],
                        radius=h * SS * 0.2, fill=(255, 255, 255, 50))
    return T.finish(img, w, h)


def knob(c):
    w, h = c.w, c.h
    img = T.canvas(w, h)
    d = ImageDraw.Draw(img, "RGBA")
    fill, edge = c.colour("fill", "vermilion"), c.colour("edge", "paper_light")
    s = min(w, h) * SS
    cx, cy = w * SS / 2, h * SS / 2
    d.ellipse([cx - s * 0.44, cy - s * 0.44, cx + s * 0.44, cy + s * 0.44], fill=edge,
              outline=_alpha(c.named("ink"), 180), width=SS)
    d.ellipse([cx - s * 0.28, cy - s * 0.28, cx + s * 0.28, cy + s * 0.28], fill=fill)
    return T.shadow(T.finish(img, w, h), (0.5, 1), 1.2, 0.45)


def radio(c):
    w, h = c.w, c.h
    state = c.pick("state", "off", ["off", "on"])
    img = T.canvas(w, h)
    d = ImageDraw.Draw(img, "RGBA")
    s = min(w, h) * SS
    cx, cy = w * SS / 2, h * SS / 2
    d.ellipse([cx - s * 0.42, cy - s * 0.42, cx + s * 0.42, cy + s * 0.42],
              fill=c.colour("fill", "paper_light"), outline=c.colour("edge", "ink"),
              width=int(s * 0.07))
    if state == "on":
        d.ellipse([cx - s * 0.24, cy - s * 0.24, cx + s * 0.24, cy + s * 0.24],
                  fill=c.named("vermilion"))
    return T.shadow(T.finish(img, w, h), (0.5, 1), 1.2, 0.35)


def _brush_arc(d, cx, cy, rad, a0, a1, width, colour, r, steps=90):
    for k in range(steps):
        t = k / steps
        a = a0 + (a1 - a0) * t
        wd = width * (0.35 + 0.65 * math.sin(math.pi * min(1, t * 1.15)) ** 0.5)
        wob = rad * (1 + 0.03 * math.sin(t * 7))
        x, y = cx + math.cos(a) * wob, cy + math.sin(a) * wob
        d.ellipse([x - wd / 2, y - wd / 2, x + wd / 2, y + wd / 2], fill=colour)


def _brush_stroke(d, p0, p1, width, colour, steps=60):
    for k in range(steps + 1):
        t = k / steps
        wd = width * (0.45 + 0.55 * math.sin(math.pi * min(1, 0.15 + t * 0.85)))
        x, y = p0[0] + (p1[0] - p0[0]) * t, p0[1] + (p1[1] - p0[1]) * t
        d.ellipse([x - wd / 2, y - wd / 2, x + wd / 2, y + wd / 2], fill=colour)


def mark(c):
    w, h = c.w, c.h
    style = c.pick("style", "right", ["right", "wrong"])
    img = T.canvas(w, h)
    d = ImageDraw.Draw(img, "RGBA")
    s = min(w, h) * SS
    cx, cy = w * SS / 2, h * SS / 2
    r = T.rng("mark", c.e.name)
    if style == "right":
        colour = c.colour("fill", "vermilion")
        _brush_arc(d, cx, cy, s * 0.36, -math.pi * 0.6, math.pi * 1.32, s * 0.13, colour, r)
    else:
        colour = c.colour("fill", "ink")
        _brush_stroke(d, (cx - s * 0.3, cy - s * 0.3), (cx + s * 0.3, cy + s * 0.3), s * 0.14,
                      colour)
        _brush_stroke(d, (cx + s * 0.3, cy - s * 0.3), (cx - s * 0.3, cy + s * 0.3), s * 0.14,
                      colour)
    return T.shadow(T.finish(img, w, h), (1, 2), 2, 0.4)


def badge(c):
    w, h = c.w, c.h
    img = T.canvas(w, h)
    d = ImageDraw.Draw(img, "RGBA")
    fill, fg = c.colour("fill", "gold"), c.colour("fg", "ink")
    text = c.text()
    size = T.fit_size(text, "sans", w * SS * 0.9, h * SS * 0.9, h * SS)
    f = T.font("sans", size)
    d.text((w * SS / 2, h * SS / 2), text, font=f, fill=fill, anchor="mm",
           stroke_width=int(size * 0.08), stroke_fill=fg)
    return T.shadow(T.finish(img, w, h), (1, 2), 2, 0.45)


def banner(c):
    w, h = c.w, c.h
    img = T.canvas(w, h)
    d = ImageDraw.Draw(img, "RGBA")
    fg = c.colour("fg", "ink")
    accent = c.colour("accent", "vermilion")
    text = c.text()
    seal_text = c.e.params.get("seal", "")
    seal_w = h * 0.62 if seal_text else 0
    size = T.fit_size(text, "brush", (w - seal_w - h * 0.5) * SS, h * 0.8 * SS, h * 0.8 * SS)
    # A pale wash behind the words, like a strip of mounted paper.
    wash = Image.new("L", img.size, 0)
    ImageDraw.Draw(wash).rounded_rectangle([h * 0.1 * SS, h * 0.12 * SS, (w - h * 0.1) * SS,
                                            h * 0.88 * SS], radius=h * 0.2 * SS, fill=120)
    wash = wash.filter(ImageFilter.GaussianBlur(h * 0.06 * SS))
    strip = Image.new("RGBA", img.size, c.named("paper_light"))
    strip.putalpha(wash)
    img.alpha_composite(strip)
    tx = (w - seal_w) / 2 * SS
    T.text_block(d, (tx, h / 2 * SS), text, "brush", size, fg)
    out = T.finish(img, w, h)
    if seal_text:
        sz = int(h * 0.5)
        s = _seal_image(seal_text, sz, accent, c.named("paper_light"), c.e.name)
        out.alpha_composite(s, (int(w - seal_w - h * 0.05), int(h * 0.3)))
    return out


# ---------------------------------------------------------------- icons


def _sun(c, d, cx, cy, s):
    gold, verm = c.named("gold"), c.named("vermilion")
    for k in range(16):
        a = k * math.pi / 8
        a2 = a + math.pi / 40
        long = s * (0.5 if k % 2 == 0 else 0.4)
        pts = [(cx + math.cos(a - math.pi / 40) * s * 0.2, cy + math.sin(a - math.pi / 40) * s * 0.2),
               (cx + math.cos(a) * long, cy + math.sin(a) * long),
               (cx + math.cos(a2 + math.pi / 40) * s * 0.2, cy + math.sin(a2 + math.pi / 40) * s * 0.2)]
        d.polygon(pts, fill=_alpha(gold, 150 if k % 2 == 0 else 100))
    for k in range(10, 0, -1):
        rr = s * 0.2 * (1 + k * 0.06)
        d.ellipse([cx - rr, cy - rr, cx + rr, cy + rr], fill=_alpha(gold, 18))
    d.ellipse([cx - s * 0.2, cy - s * 0.2, cx + s * 0.2, cy + s * 0.2], fill=verm)


def icon(c):
    w, h = c.w, c.h
    shape = c.pick("shape", "ball", ["sun", "ball", "clock", "star", "lock", "open", "scroll",
                                     "gear", "sound_on", "sound_off", "plate", "heart",
                                     "check"])
    img = T.canvas(w, h)
    d = ImageDraw.Draw(img, "RGBA")
    s = min(w, h) * SS
    cx, cy = w * SS / 2, h * SS / 2
    fill = c.colour("fill", "vermilion")
    fg = c.colour("fg", "paper_light")
    edge = c.colour("edge", "ink")
    if shape == "sun":
        _sun(c, d, cx, cy, s)
        return T.finish(img, w, h)
    if shape == "ball":
        d.ellipse([cx - s * 0.42, cy - s * 0.42, cx + s * 0.42, cy + s * 0.42], fill=fill,
                  outline=_alpha(edge, 200), width=int(s * 0.05))
        d.ellipse([cx - s * 0.25, cy - s * 0.3, cx - s * 0.05, cy - s * 0.12],
                  fill=(255, 255, 255, 90))
    elif shape == "plate":
        d.rounded_rectangle([s * 0.04, h * SS * 0.1, w * SS - s * 0.04, h * SS * 0.9],
                            radius=h * SS * 0.2, fill=fill, outline=_alpha(edge, 200),
                            width=int(SS * 1.5))
        if c.text():
            size = T.fit_size(c.text(), "serif", w * SS * 0.8, h * SS * 0.6, h * SS * 0.6)
            T.text_block(d, (cx, cy), c.text(), "serif", size, fg)
    elif shape == "clock":
        d.ellipse([cx - s * 0.42, cy - s * 0.42, cx + s * 0.42, cy + s * 0.42], fill=fg,
                  outline=fill, width=int(s * 0.08))
        for k in range(12):
            a = k * math.pi / 6
            r0 = s * (0.27 if k % 3 == 0 else 0.31)
            d.line([(cx + math.cos(a) * r0, cy + math.sin(a) * r0),
                    (cx + math.cos(a) * s * 0.34, cy + math.sin(a) * s * 0.34)], fill=edge,
                   width=int(s * 0.03))
        d.line([(cx, cy), (cx, cy - s * 0.25)], fill=edge, width=int(s * 0.05))
        d.line([(cx, cy), (cx + s * 0.17, cy + s * 0.08)], fill=fill, width=int(s * 0.05))
        d.ellipse([cx - s * 0.04, cy - s * 0.04, cx + s * 0.04, cy + s * 0.04], fill=edge)
    elif shape == "star":
        pts = []
        for k in range(10):
            a = -math.pi / 2 + k * math.pi / 5
            rr = s * (0.45 if k % 2 == 0 else 0.19)
            pts.append((cx + math.cos(a) * rr, cy + math.sin(a) * rr))
        d.polygon(pts, fill=c.colour("fill", "gold"), outline=_alpha(edge, 160))
    elif shape in ("lock", "open"):
        body = fg if shape == "open" else c.named("stone")
        ring = fill if shape == "open" else c.named("stone_dark")
        d.ellipse([cx - s * 0.44, cy - s * 0.44, cx + s * 0.44, cy + s * 0.44], fill=body,
                  outline=ring, width=int(s * 0.07))
        d.ellipse([cx - s * 0.34, cy - s * 0.34, cx + s * 0.34, cy + s * 0.34],
                  outline=_alpha(ring, 120), width=int(s * 0.02))
        if shape == "lock":
            lc = c.named("stone_dark")
            d.rounded_rectangle([cx - s * 0.16, cy - s * 0.02, cx + s * 0.16, cy + s * 0.2],
                                radius=s * 0.03, fill=lc)
            d.arc([cx - s * 0.11, cy - s * 0.19, cx + s * 0.11, cy + s * 0.05], 180, 360,
                  fill=lc, width=int(s * 0.05))
    elif shape == "scroll":
        d.rounded_rectangle([cx - s * 0.3, cy - s * 0.36, cx + s * 0.3, cy + s * 0.36],
                            radius=s * 0.04, fill=fg, outline=_alpha(edge, 200), width=int(s * 0.03))
        for yy in (cy - s * 0.36, cy + s * 0.36):
            d.rounded_rectangle([cx - s * 0.4, yy - s * 0.06, cx + s * 0.4, yy + s * 0.06],
                                radius=s * 0.05, fill=c.named("wood"))
        for k in range(3):
            x = cx + s * (0.15 - k * 0.15)
            d.line([(x, cy - s * 0.24), (x, cy + s * 0.22)], fill=_alpha(edge, 160),
                   width=int(s * 0.035))
        d.rectangle([cx + s * 0.12, cy + s * 0.14, cx + s * 0.24, cy + s * 0.26], fill=fill)
    elif shape == "gear":
        d.ellipse([cx - s * 0.46, cy - s * 0.46, cx + s * 0.46, cy + s * 0.46], fill=edge)
        for k in range(8):
            a = k * math.pi / 4
            d.line([(cx + math.cos(a) * s * 0.16, cy + math.sin(a) * s * 0.16),
                    (cx + math.cos(a) * s * 0.36, cy + math.sin(a) * s * 0.36)], fill=fg,
                   width=int(s * 0.1))
        d.ellipse([cx - s * 0.26, cy - s * 0.26, cx + s * 0.26, cy + s * 0.26], fill=fg)
        d.ellipse([cx - s * 0.12, cy - s * 0.12, cx + s * 0.12, cy + s * 0.12], fill=edge)
    elif shape == "heart":
        # A round seal holding a heart: ink outline when off, filled when on (fill=).
        d.ellipse([cx - s * 0.45, cy - s * 0.45, cx + s * 0.45, cy + s * 0.45], fill=fg,
                  outline=_alpha(edge, 200), width=int(s * 0.05))
        pts = []
        for k in range(72):
            t = k * 2 * math.pi / 72
            hx = 16 * math.sin(t) ** 3
            hy = 13 * math.cos(t) - 5 * math.cos(2 * t) - 2 * math.cos(3 * t) - math.cos(4 * t)
            pts.append((cx + hx * s * 0.018, cy - hy * s * 0.018 + s * 0.03))
        if "fill" in c.e.params:
            d.polygon(pts, fill=fill, outline=_alpha(edge, 200))
        else:
            d.line(pts + pts[:1], fill=_alpha(edge, 220), width=int(s * 0.05), joint="curve")
    elif shape == "check":
        d.ellipse([cx - s * 0.44, cy - s * 0.44, cx + s * 0.44, cy + s * 0.44], fill=fill,
                  outline=_alpha(edge, 160), width=int(s * 0.04))
        d.line([(cx - s * 0.22, cy + s * 0.01), (cx - s * 0.05, cy + s * 0.18),
                (cx + s * 0.25, cy - s * 0.17)], fill=fg, width=int(s * 0.1), joint="curve")
    elif shape in ("sound_on", "sound_off"):
        d.ellipse([cx - s * 0.45, cy - s * 0.45, cx + s * 0.45, cy + s * 0.45], fill=edge)
        d.polygon([(cx - s * 0.25, cy - s * 0.1), (cx - s * 0.12, cy - s * 0.1),
                   (cx + s * 0.05, cy - s * 0.25), (cx + s * 0.05, cy + s * 0.25),
                   (cx - s * 0.12, cy + s * 0.1), (cx - s * 0.25, cy + s * 0.1)], fill=fg)
        if shape == "sound_on":
            for rr in (0.16, 0.27):
                d.arc([cx - s * rr + s * 0.05, cy - s * rr, cx + s * rr + s * 0.05, cy + s * rr],
                      -50, 50, fill=fg, width=int(s * 0.04))
        else:
            d.line([(cx + s * 0.12, cy - s * 0.12), (cx + s * 0.32, cy + s * 0.12)], fill=fill,
                   width=int(s * 0.06))
            d.line([(cx + s * 0.32, cy - s * 0.12), (cx + s * 0.12, cy + s * 0.12)], fill=fill,
                   width=int(s * 0.06))
    return T.shadow(T.finish(img, w, h), (1, 1.5), 1.5, 0.4)


# ---------------------------------------------------------------- frame sequences


def _ease(t):
    return 1 - (1 - t) ** 3


def anim(c):
    w, h = c.w, c.h
    effect = c.pick("effect", "firework", ["firework", "boom", "fog", "twinkle"])
    t = (c.e.frame - 1) / max(1, c.e.frames - 1)  # 0 at the first frame, 1 at the last
    seed = c.e.params.get("seed", effect)
    r = T.rng("anim", seed)  # the same sparks in every frame of one sequence
    img = T.canvas(w, h)
    d = ImageDraw.Draw(img, "RGBA")
    cx, cy, s = w * SS / 2, h * SS / 2, min(w, h) * SS
    fill, accent = c.colour("fill", "gold"), c.colour("accent", "vermilion")
    if effect == "firework":
        n = 28
        angles = r.random(n) * 2 * math.pi
        speeds = 0.3 + 0.2 * r.random(n)
        hues = r.random(n)
        reach = _ease(min(1.0, t * 1.25))
        fade = 1.0 if t < 0.55 else max(0.0, 1 - (t - 0.55) / 0.5)
        drop = (t ** 2) * s * 0.12
        if t < 0.2:
            rr = s * (0.05 + 0.12 * t / 0.2)
            d.ellipse([cx - rr, cy - rr, cx + rr, cy + rr], fill=_alpha(c.named("paper_light"), 230))
        for k in range(n):
            dist = speeds[k] * s * (0.15 + 0.85 * reach)
            tail = dist * (0.55 if t < 0.5 else 0.3)
            a = angles[k]
            x1, y1 = cx + math.cos(a) * dist, cy + math.sin(a) * dist + drop
            x0, y0 = cx + math.cos(a) * (dist - tail), cy + math.sin(a) * (dist - tail) + drop * 0.6
            col = fill if hues[k] < 0.55 else accent
            alpha = int(255 * fade)
            d.line([(x0, y0), (x1, y1)], fill=_alpha(col, alpha * 0.6), width=int(s * 0.012))
            rr = s * (0.016 if t < 0.6 else 0.011)
            d.ellipse([x1 - rr, y1 - rr, x1 + rr, y1 + rr], fill=_alpha(col, alpha))
        img = img.filter(ImageFilter.GaussianBlur(SS * 0.6))
    elif effect == "boom":
        rad = s * (0.12 + 0.34 * _ease(t))
        alpha = int(255 * (1 - 0.65 * t))
        glow = Image.new("L", img.size, 0)
        ImageDraw.Draw(glow).ellipse([cx - rad, cy - rad, cx + rad, cy + rad], fill=alpha)
        glow = glow.filter(ImageFilter.GaussianBlur(s * 0.05))
        img.paste(Image.new("RGBA", img.size, fill), (0, 0), glow)
        ring = s * (0.1 + 0.4 * _ease(t))
        d.ellipse([cx - ring, cy - ring, cx + ring, cy + ring],
                  outline=_alpha(accent, alpha), width=int(s * (0.06 - 0.04 * t)))
        for k in range(12):
            a = k * math.pi / 6 + r.random() * 0.3
            r0, r1 = ring * 0.9, ring * (1.15 + 0.2 * r.random())
            d.line([(cx + math.cos(a) * r0, cy + math.sin(a) * r0),
                    (cx + math.cos(a) * r1, cy + math.sin(a) * r1)],
                   fill=_alpha(c.named("paper_light"), alpha), width=int(s * 0.02))
    elif effect == "fog":
        # Soft mist puffs that drift right a little each frame and wrap around.
        mist = Image.new("L", img.size, 0)
        md = ImageDraw.Draw(mist)
        n = 14
        xs, ys, rs = r.random(n), r.random(n), 0.1 + 0.12 * r.random(n)
        W = w * SS
        for k in range(n):
            x = ((xs[k] + t * 0.18) % 1.2 - 0.1) * W
            y = (0.3 + 0.4 * ys[k]) * h * SS
            rw, rh = rs[k] * W * 1.6, rs[k] * W * 0.5
            md.ellipse([x - rw, y - rh, x + rw, y + rh], fill=70)
        mist = mist.filter(ImageFilter.GaussianBlur(h * SS * 0.08))
        img.paste(Image.new("RGBA", img.size, c.named("mist")), (0, 0), mist)
    elif effect == "twinkle":
        grow = math.sin(math.pi * (0.25 + 0.75 * t)) if t < 1 else 0.2
        grow = max(0.2, grow)
        alpha = int(255 * (1 - 0.6 * t))
        for k in range(6, 0, -1):
            rr = s * 0.12 * grow * (1 + k * 0.3)
            d.ellipse([cx - rr, cy - rr, cx + rr, cy + rr], fill=_alpha(fill, alpha * 0.08))
        arm, waist = s * 0.48 * grow, s * 0.07 * grow
        pts = []
        for k in range(8):
            a = k * math.pi / 4 + t * 0.6
            rr = arm if k % 2 == 0 else waist
            pts.append((cx + math.cos(a) * rr, cy + math.sin(a) * rr))
        d.polygon(pts, fill=_alpha(fill, alpha))
        d.ellipse([cx - waist, cy - waist, cx + waist, cy + waist],
                  fill=_alpha(c.named("paper_light"), alpha))
    return T.finish(img, w, h)


# ---------------------------------------------------------------- module cards


def card(c):
    w, h = c.w, c.h
    accent = c.colour("accent", "vermilion")
    base = c.colour("fill", "paper_light")
    motif = c.pick("motif", "mountains", ["mountains", "plum", "bamboo", "clouds", "waves"])
    img = Image.new("RGBA", (w, h), (0, 0, 0, 0))
    m = 6
    body = T.paper(w, h, base, c.e.name)
    mask = Image.new("L", (w * SS, h * SS), 0)
    ImageDraw.Draw(mask).rounded_rectangle([m * SS, m * SS, (w - m) * SS, (h - m - 3) * SS],
                                           radius=16 * SS, fill=255)
    img.paste(body, (0, 0), mask.resize((w, h), Image.LANCZOS))
    art = Image.new("RGBA", (w, h), (0, 0, 0, 0))
    ad = ImageDraw.Draw(art, "RGBA")
    r = T.rng("card", c.e.name)
    ink = c.named("ink")
    if motif == "mountains":
        T.ink_mountains(art, c.e.name, 3, _alpha(ink, 150), h * 0.5, h * 0.86)
    elif motif == "plum":
        _plum(ad, r, w * 0.98, h * 0.52, w / 300, _alpha(ink, 220), _alpha(accent, 220))
    elif motif == "bamboo":
        _bamboo(ad, r, w * 0.22, h * 0.42, h * 0.9, w / 360, _alpha(ink, 150))
        _bamboo(ad, r, w * 0.75, h * 0.5, h * 0.9, w / 420, _alpha(ink, 100))
    elif motif == "clouds":
        _clouds(ad, r, w, h * 1.5, _alpha(ink, 30))
        T.ink_mountains(art, c.e.name, 2, _alpha(ink, 120), h * 0.62, h * 0.86)
    elif motif == "waves":
        for k in range(9):
            y0 = h * (0.58 + 0.032 * k)
            pts = [(x, y0 + math.sin(x / w * 4 * math.pi + k * 0.9) * 7) for x in range(0, w + 6, 6)]
            ad.line(pts, fill=_alpha(ink, 60 + 12 * k), width=2)
        ad.ellipse([w * 0.62, h * 0.44, w * 0.8, h * 0.44 + w * 0.18], fill=_alpha(accent, 200))
    clip = Image.new("L", (w, h), 0)
    ImageDraw.Draw(clip).rounded_rectangle([m + 8, m + 8, w - m - 8, h - m - 11], radius=12,
                                           fill=255)
    art.putalpha(Image.fromarray(np.minimum(np.asarray(art.getchannel("A")),
                                            np.asarray(clip)), "L"))
    img.alpha_composite(art)
    hi = T.canvas(w, h)
    d = ImageDraw.Draw(hi, "RGBA")
    for o, a, wd in ((12, 220, 2.2), (19, 120, 1.2)):
        d.rounded_rectangle([o * SS, o * SS, (w - o) * SS, (h - o - 3) * SS], radius=12 * SS,
                            outline=_alpha(accent, a), width=int(wd * SS))
    title = c.text()
    size = T.fit_size(title, "brush", w * 0.78 * SS, h * 0.16 * SS, h * 0.16 * SS)
    T.text_block(d, (w / 2 * SS, h * 0.2 * SS), title, "brush", size, ink)
    sub = c.e.params.get("sub", "")
    if sub:
        ss_ = T.fit_size(sub, "serif", w * 0.8 * SS, h * 0.05 * SS, h * 0.045 * SS)
        T.text_block(d, (w / 2 * SS, h * 0.33 * SS), sub, "serif", ss_, _alpha(ink, 200))
    img.alpha_composite(T.finish(hi, w, h))
    idx = c.e.params.get("index", "")
    if idx:
        sz = int(w * 0.2)
        s = _seal_image(idx, sz, accent, c.named("paper_light"), c.e.name)
        img.alpha_composite(s, (int(w - sz - w * 0.1), int(h * 0.86 - sz)))
    return T.shadow(img, (2, 4), 5, 0.45)


DRAW = {
    "scene": scene, "overlay": overlay, "button": button, "seal": seal, "panel": panel,
    "field": field, "item": item, "cell": cell, "line": line, "bar": bar, "knob": knob,
    "radio": radio, "mark": mark, "icon": icon, "anim": anim, "card": card, "badge": badge,
    "banner": banner,
}


def draw(entry, palette):
    img = DRAW[entry.kind](Ctx(entry, palette))
    if img.size != entry.size:
        img = img.resize(entry.size, Image.LANCZOS)
    return img


# Keys whose values must be one of a fixed set, by kind.
_CHOICES = {
    ("scene", "ground"): ["paper", "ink", "night"],
    ("scene", "motif"): ["none", "mountains", "plum", "bamboo", "clouds", "waves"],
    ("scene", "frame"): ["0", "1"],
    ("button", "state"): ["normal", "light", "disabled"],
    ("button", "shape"): ["pill", "round", "circle", "rect"],
    ("seal", "shape"): ["square", "round"],
    ("seal", "style"): ["bai", "zhu"],
    ("panel", "style"): ["paper", "ink", "card"],
    ("panel", "state"): ["normal", "light"],
    ("field", "arrow"): ["0", "1"],
    ("item", "state"): ["normal", "light"],
    ("cell", "style"): ["mizi", "plain"],
    ("radio", "state"): ["off", "on"],
    ("mark", "style"): ["right", "wrong"],
    ("icon", "shape"): ["sun", "ball", "clock", "star", "lock", "open", "scroll", "gear",
                        "sound_on", "sound_off", "plate", "heart", "check"],
    ("anim", "effect"): ["firework", "boom", "fog", "twinkle"],
    ("card", "motif"): ["mountains", "plum", "bamboo", "clouds", "waves"],
}
_NUMBERS = {"alpha": (0, 255), "title_y": (0, 100), "text_y": (0, 100), "size": (0, 200),
            "band_top": (0, 2048)}
_NEEDS_TEXT = {"seal", "card", "badge", "banner"}


def check(entry, palette):
    """Checks one entry's values without drawing it; raises RecipeError at its line."""
    c = Ctx(entry, palette)
    for key in entry.params:
        if key in ("fill", "fg", "edge", "accent"):
            c.colour(key, "ink")
        elif (entry.kind, key) in _CHOICES:
            c.pick(key, None, _CHOICES[(entry.kind, key)])
        elif key in _NUMBERS:
            c.num(key, 0, *_NUMBERS[key])
    if entry.kind in _NEEDS_TEXT and not entry.params.get("text"):
        raise RecipeError(entry.path, entry.line, f"a {entry.kind} needs text=")
    if entry.kind == "anim" and entry.frames == 0:
        raise RecipeError(entry.path, entry.line, "an anim is made with 'sequence'")
    if "band" in entry.params:
        parts = entry.params["band"].split(":")
        if len(parts) != 2 or not all(p.replace(".", "", 1).isdigit() for p in parts):
            raise RecipeError(entry.path, entry.line, "band must be Y:HEIGHT in percent")
