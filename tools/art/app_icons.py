"""The home screen's icons: the menu's round seal art, one character on rice
paper, drawn large enough to read at 48 px. A maskable icon keeps the seal
inside the centre circle a launcher may cut to (four fifths of the side)."""

import theme as T
from pictures import _seal_image

PAPER = (0xF8, 0xF1, 0xE0, 255)
VERMILION = (0xC2, 0x3B, 0x22, 255)
TEXT = "诗"


def draw_icon(size, maskable):
    img = T.paper(size, size, PAPER, "app-icon").convert("RGBA")
    # An "any" icon is shown whole: the seal fills most of it. A maskable one
    # may lose everything outside a centred circle of 80 %.
    seal_side = int(size * (0.56 if maskable else 0.86))
    seal = _seal_image(TEXT, seal_side, VERMILION, (0, 0, 0, 0), "app-icon", "round", "bai")
    at = (size - seal_side) // 2
    img.alpha_composite(seal, (at, at))
    return img.convert("RGB")
