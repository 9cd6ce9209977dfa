"""Shared drawing helpers: paper, ink wash, brush text, supersampled shapes."""

import hashlib
import math
import os

import numpy as np
from PIL import Image, ImageDraw, ImageFilter, ImageFont

# Shapes are drawn this many times larger and scaled down, for smooth edges.
SS = 3

_FONT_FILES = {
    # Captions: a serif with clear strokes at small sizes.
    "serif": [("/usr/share/fonts/opentype/noto/NotoSerifCJK-Bold.ttc", 2),
              ("/usr/share/fonts/opentype/noto/NotoSansCJK-Bold.ttc", 2)],
    # Brush characters for seals and titles.
    "brush": [("/usr/share/fonts/truetype/arphic/ukai.ttc", 0),
              ("/usr/share/fonts/opentype/noto/NotoSerifCJK-Bold.ttc", 2)],
    "sans": [("/usr/share/fonts/opentype/noto/NotoSansCJK-Bold.ttc", 2),
             ("/usr/share/fonts/opentype/noto/NotoSerifCJK-Bold.ttc", 2)],
}
_font_cache = {}


def font_files():
    """Every font file that may be used, for the builder's change stamp."""
    return sorted({p for lst in _FONT_FILES.values() for p, _ in lst if os.path.exists(p)})


def font(style, size):
    key = (style, int(size))
    if key not in _font_cache:
        for path, index in _FONT_FILES[style]:
            if os.path.exists(path):
                _font_cache[key] = ImageFont.truetype(path, int(size), index=index)
                break
        else:
            raise RuntimeError(f"no font for style '{style}' (install fonts-noto-cjk)")
    return _font_cache[key]


def rng(*parts):
    """A random generator seeded from names, so every build draws the same picture."""
    digest = hashlib.sha256("|".join(str(p) for p in parts).encode()).digest()
    return np.random.default_rng(int.from_bytes(digest[:8], "little"))


def canvas(w, h, colour=(0, 0, 0, 0)):
    return Image.new("RGBA", (w * SS, h * SS), colour)


def finish(img, w, h):
    return img.resize((w, h), Image.LANCZOS)


def smooth_noise(r, w, h, cells, octaves=3):
    """Value noise in 0..1 of shape (h, w)."""
    acc = np.zeros((h, w), np.float32)
    amp, total = 1.0, 0.0
    for o in range(octaves):
        n = max(2, cells * (2 ** o))
        grid = (r.random((n, n)) * 255).astype(np.uint8)
        layer = Image.fromarray(grid, "L").resize((w, h), Image.BICUBIC)
        acc += amp * np.asarray(layer, np.float32) / 255.0
        total += amp
        amp *= 0.5
    return acc / total


def paper(w, h, base, seed, grain=1.0):
    """Rice paper: a warm base, soft clouding, fine grain and a few fibres."""
    r = rng("paper", seed, w, h)
    b = np.array(base[:3], np.float32)
    cloud = smooth_noise(r, w, h, 4) - 0.5
    fine = r.normal(0, 1, (h, w)).astype(np.float32)
    shade = cloud[..., None] * 18 * grain + fine[..., None] * 1.5 * grain
    px = np.clip(b[None, None, :] + shade, 0, 255).astype(np.uint8)
    img = Image.fromarray(px, "RGB")
    d = ImageDraw.Draw(img, "RGBA")  # on RGB the fibres blend in
    for _ in range(int(w * h / 900 * grain)):
        x, y = r.random() * w, r.random() * h
        a, ln = r.random() * math.pi, 3 + r.random() * 9
        tone = int(b.mean() - 25 - r.random() * 25)
        d.line([(x, y), (x + math.cos(a) * ln, y + math.sin(a) * ln)],
               fill=(tone, tone - 4, tone - 10, int(18 + r.random() * 22)), width=1)
    return img.convert("RGBA")


def vertical_gradient(w, h, top, bottom):
    t = np.linspace(0, 1, h, dtype=np.float32)[:, None, None]
    a = np.array(top, np.float32)[None, None, :]
    b = np.array(bottom, np.float32)[None, None, :]
    px = a * (1 - t) + b * t
    px = np.repeat(px, w, axis=1)
    return Image.fromarray(np.clip(px, 0, 255).astype(np.uint8), "RGBA")


def ridge(r, w, base_y, height, roughness=0.55, points=65):
    """A mountain ridge line by midpoint displacement, as (x, y) points."""
    n = 1
    ys = np.array([0.0, 0.0])
    amp = 1.0
    while n < points:
        mids = (ys[:-1] + ys[1:]) / 2 + r.normal(0, amp, len(ys) - 1)
        out = np.empty(len(ys) + len(mids))
        out[0::2], out[1::2] = ys, mids
        ys, n, amp = out, len(out), amp * roughness
    ys = (ys - ys.min()) / (np.ptp(ys) or 1.0)
    xs = np.linspace(0, w, len(ys))
    return [(float(x), float(base_y - y * height)) for x, y in zip(xs, ys)]


def ink_mountains(img, seed, layers, colour, top, bottom, blur=2.0):
    """Layers of washed mountains between the y values top (far) and bottom (near)."""
    w, h = img.size
    r = rng("mountains", seed)
    for i in range(layers):
        t = (i + 1) / layers
        base = top + (bottom - top) * t
        height = (bottom - top) * (0.55 + 0.5 * r.random())
        pts = ridge(r, w, base, height)
        layer = Image.new("L", (w, h), 0)
        ImageDraw.Draw(layer).polygon(pts + [(w, h), (0, h)], fill=255)
        # Ink gathers at the ridge and thins out towards the foot, like a wash.
        fade = np.asarray(layer, np.float32) / 255.0
        ys = np.arange(h, dtype=np.float32)[:, None]
        ridge_y = np.interp(np.arange(w), [p[0] for p in pts], [p[1] for p in pts])
        depth = np.clip((ys - ridge_y[None, :]) / max(8.0, height * 0.9), 0, 1)
        alpha = fade * (1.0 - 0.75 * depth) * (0.25 + 0.55 * t)
        alpha *= colour[3] / 255.0
        mask = Image.fromarray((alpha * 255).astype(np.uint8), "L")
        mask = mask.filter(ImageFilter.GaussianBlur(blur * (1.5 - t)))
        tint = Image.new("RGBA", (w, h), colour[:3] + (255,))
        tint.putalpha(mask)
        img.alpha_composite(tint)
    return img


def over(img, layer):
    """Puts a transparent layer over img (drawing on RGBA replaces, it does not blend)."""
    if layer.size != img.size:
        layer = layer.resize(img.size, Image.LANCZOS)
    img.alpha_composite(layer)
    return img


def rounded(d, box, radius, fill=None, outline=None, width=1):
    d.rounded_rectangle(box, radius=radius, fill=fill, outline=outline, width=width)


def text_block(d, xy, text, style, size, fill, anchor="mm", spacing=0.15):
    f = font(style, size)
    if "\n" in text:
        d.multiline_text(xy, text, font=f, fill=fill, anchor=anchor, align="center",
                         spacing=int(size * spacing))
    else:
        d.text(xy, text, font=f, fill=fill, anchor=anchor)


def fit_size(text, style, box_w, box_h, start, spacing=0.15):
    """The largest font size not above start at which text fits in the box."""
    size = int(start)
    probe = ImageDraw.Draw(Image.new("L", (4, 4)))
    while size > 6:
        f = font(style, size)
        if "\n" in text:
            l, t, r_, b = probe.multiline_textbbox((0, 0), text, font=f,
                                                   spacing=int(size * spacing))
        else:
            l, t, r_, b = probe.textbbox((0, 0), text, font=f)
        if r_ - l <= box_w and b - t <= box_h:
            return size
        size -= 1
    return size


def shadow(img, offset, blur, alpha):
    """A soft drop shadow under the picture's opaque parts."""
    a = img.getchannel("A").filter(ImageFilter.GaussianBlur(blur))
    a = a.point(lambda v: int(v * alpha))
    sh = Image.new("RGBA", img.size, (20, 16, 12, 0))
    sh.putalpha(a)
    out = Image.new("RGBA", img.size, (0, 0, 0, 0))
    out.alpha_composite(sh, (int(offset[0]), int(offset[1])))
    out.alpha_composite(img)
    return out


def rough_edge(mask_img, seed, amount):
    """Frays a mask's edge so a seal looks stamped rather than cut."""
    w, h = mask_img.size
    r = rng("edge", seed, w, h)
    n = smooth_noise(r, w, h, max(4, w // 24), octaves=2)
    m = np.asarray(mask_img.filter(ImageFilter.GaussianBlur(amount)), np.float32) / 255.0
    out = np.clip((m - 0.5 + (n - 0.5) * 0.5) * 6 + 0.5, 0, 1)
    return Image.fromarray((out * 255).astype(np.uint8), "L")


def speckle(mask_img, seed, density):
    """Knocks small holes into a stamped area, as uneven ink does."""
    w, h = mask_img.size
    r = rng("speckle", seed, w, h)
    n = smooth_noise(r, w, h, max(6, w // 10), octaves=2)
    holes = (n > 1.0 - density).astype(np.float32)
    m = np.asarray(mask_img, np.float32) / 255.0 * (1 - holes * 0.85)
    return Image.fromarray((m * 255).astype(np.uint8), "L")
