#!/usr/bin/python3
"""Draws Zandrell's piece set and writes resources/gui/default/ChessPieces.gif.

The sheet is one GIF89a of 240 by 80 pixels: tiles of 40 by 40 in two rows (black pieces on top,
white below) and six columns (pawn, bishop, knight, rook, queen, king), with a 16-colour palette
whose colour 0 is transparent. The pieces are drawn as vector shapes on a 40-unit tile at SCALE times
the final size, reduced with area averaging, and then mapped onto a fixed palette: pixels that are
mostly transparent become colour 0, partly covered edge pixels take blends of the outline with a
colour between the light and the dark squares, so edges stay smooth on both. Every piece carries a
dark outline (white pieces read on light squares) and a dark body (black pieces read on dark ones).

Needs Python 3 with Pillow (Debian: python3-pil). Run from anywhere:
    tools/make_chess_pieces.py [--preview preview.png]
"""

import argparse
import math
import pathlib
import struct

from PIL import Image, ImageDraw

SCALE = 12               # drawing resolution per final pixel
TILE = 40                # final tile size in pixels (= drawing units per tile)
COLUMNS = ["pawn", "bishop", "knight", "rook", "queen", "king"]
OUT = pathlib.Path(__file__).resolve().parent.parent / "resources" / "gui" / "default" / "ChessPieces.gif"

OUTLINE_WIDTH = 1.25     # in units (final pixels), drawn outside the fill

# Square colours of the board view, and the colour edge pixels are blended against.
LIGHT_SQUARE = (247, 247, 245)
DARK_SQUARE = (249, 134, 89)
EDGE_BACKGROUND = (238, 196, 176)

OUTLINE = (24, 22, 22)
WHITE_FILL = (250, 248, 240)
WHITE_SHADE = (218, 212, 198)
WHITE_DEEP = (176, 169, 156)
BLACK_FILL = (44, 42, 48)
BLACK_LIGHT = (86, 84, 94)
BLACK_SHINE = (128, 126, 138)
BLACK_DETAIL = (214, 208, 196)


def mix(a, b, t):
    """a blended towards b by t (0 gives a)."""
    return tuple(round(x + (y - x) * t) for x, y in zip(a, b))


# Colour 0 is transparent; its own value only shows in viewers that ignore transparency.
PALETTE = [
    (255, 255, 255),
    OUTLINE,
    WHITE_FILL, WHITE_SHADE, WHITE_DEEP,
    BLACK_FILL, BLACK_LIGHT, BLACK_SHINE, BLACK_DETAIL,
    mix(OUTLINE, WHITE_FILL, 0.5),
    mix(OUTLINE, EDGE_BACKGROUND, 0.15),
    mix(OUTLINE, EDGE_BACKGROUND, 0.35),
    mix(OUTLINE, EDGE_BACKGROUND, 0.55),
    mix(OUTLINE, EDGE_BACKGROUND, 0.72),
    mix(OUTLINE, EDGE_BACKGROUND, 0.86),
    mix(BLACK_FILL, BLACK_DETAIL, 0.5),
]
assert len(PALETTE) == 16

# --------------------------------------------------------------------------------------------------
# Geometry helpers (units: 0..40 across a tile, y downwards)


def catmull_rom(points, closed=True, steps=10):
    """A smooth curve through the points."""
    out = []
    n = len(points)
    last = n if closed else n - 1
    for i in range(last):
        p0 = points[(i - 1) % n] if closed or i > 0 else points[0]
        p1 = points[i]
        p2 = points[(i + 1) % n]
        p3 = points[(i + 2) % n] if closed or i + 2 < n else points[-1]
        for s in range(steps):
            t = s / steps
            t2, t3 = t * t, t * t * t
            out.append(tuple(
                0.5 * (2 * b + (-a + c) * t + (2 * a - 5 * b + 4 * c - d) * t2 + (-a + 3 * b - 3 * c + d) * t3)
                for a, b, c, d in zip(p0, p1, p2, p3)))
    if not closed:
        out.append(points[-1])
    return out


def quad(p0, c, p1, steps=16):
    """A quadratic Bezier curve from p0 to p1 with control point c."""
    return [tuple((1 - t) ** 2 * a + 2 * (1 - t) * t * b + t * t * d for a, b, d in zip(p0, c, p1))
            for t in (i / steps for i in range(steps + 1))]


def rounded_rect(x0, y0, x1, y1, r, steps=6):
    pts = []
    for cx, cy, start in ((x1 - r, y0 + r, -90), (x1 - r, y1 - r, 0), (x0 + r, y1 - r, 90), (x0 + r, y0 + r, 180)):
        for s in range(steps + 1):
            a = math.radians(start + 90 * s / steps)
            pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts


def ellipse(cx, cy, rx, ry, steps=48):
    return [(cx + rx * math.cos(2 * math.pi * i / steps), cy + ry * math.sin(2 * math.pi * i / steps))
            for i in range(steps)]


def mirror(points):
    """The left half of a symmetric outline (top to bottom) closed with its mirror image about x = 20."""
    return points + [(40 - x, y) for x, y in reversed(points)]


# --------------------------------------------------------------------------------------------------
# The pieces: each is a list of filled shapes (polygons) that form its silhouette, and a list of detail
# strokes (open polylines with a width) drawn on top in the detail colour.


def base(x0=8.0, x1=32.0, top=31.6, bottom=36.6):
    return [rounded_rect(x0, top, x1, bottom, 1.6)]


def pawn():
    body = mirror(quad((17.6, 21.6), (16.6, 27.5), (12.6, 31.8)))
    shapes = base(10.0, 30.0, 31.4) + [body, ellipse(20, 21.6, 5.6, 1.9), ellipse(20, 14.6, 5.4, 5.4)]
    details = [([(14.6, 31.5), (25.4, 31.5)], 0.9)]
    return shapes, details


def rook():
    top = [(10.8, 15.2), (10.8, 6.8), (14.8, 6.8), (14.8, 10.4), (18.0, 10.4), (18.0, 6.8),
           (22.0, 6.8), (22.0, 10.4), (25.2, 10.4), (25.2, 6.8), (29.2, 6.8), (29.2, 15.2)]
    body = [(13.0, 15.0), (27.0, 15.0), (28.0, 29.2), (12.0, 29.2)]
    plinth = rounded_rect(10.2, 28.6, 29.8, 32.2, 0.8)
    shapes = base() + [plinth, body, top]
    details = [([(12.4, 15.2), (27.6, 15.2)], 0.9), ([(11.6, 29.0), (28.4, 29.0)], 0.9),
               ([(10.6, 31.9), (29.4, 31.9)], 0.8)]
    return shapes, details


def bishop():
    mitre = quad((14.3, 23.8), (11.6, 14.2), (20.0, 7.6))
    mitre = mitre + [(40 - x, y) for x, y in reversed(mitre[:-1])]
    stem = mirror([(17.3, 25.0), (16.0, 29.2)])
    foot = ellipse(20, 30.4, 8.6, 2.4)
    collar = ellipse(20, 25.0, 6.6, 2.0)
    ball = ellipse(20, 6.2, 2.0, 2.0)
    shapes = base(9.0, 31.0) + [foot, stem, collar, mitre, ball]
    details = [([(17.4, 17.8), (23.2, 12.2)], 1.1),            # the slit of the mitre
               ([(14.6, 23.6), (25.4, 23.6)], 0.8),
               ([(14.2, 26.4), (25.8, 26.4)], 0.8),
               ([(10.2, 31.9), (29.8, 31.9)], 0.8)]
    return shapes, details


def knight():
    head = catmull_rom([
        (12.4, 31.8),   # front foot of the neck
        (13.6, 27.2),
        (16.4, 23.6),   # throat
        (17.0, 21.4),
        (14.2, 21.6),   # under the jaw
        (11.0, 22.6),
        (8.6, 22.0),    # lower lip
        (7.8, 19.8),    # muzzle
        (9.4, 16.6),
        (12.6, 12.2),   # bridge of the nose
        (16.4, 8.4),    # forehead
        (18.6, 6.2),
        (19.4, 3.4),    # ear tip
        (21.6, 6.2),
        (25.2, 7.2),    # poll
        (29.0, 11.0),
        (31.2, 17.0),   # crest of the neck
        (31.2, 24.6),
        (29.8, 31.8),   # back foot of the neck
    ], closed=False, steps=12)
    shapes = base() + [head]
    details = [([(21.0, 8.2), (25.6, 10.4), (28.4, 14.6), (29.6, 20.0)], 0.8),   # mane line
               ([(8.6, 20.6), (11.2, 20.2)], 0.8),                               # mouth
               ([(10.2, 31.9), (29.8, 31.9)], 0.8)]
    dots = [(17.6, 11.8, 1.15), (10.4, 17.8, 0.6)]                                # eye, nostril
    return shapes, details, dots


def queen():
    tips = [(6.4, 11.2), (12.6, 8.2), (20.0, 6.8), (27.4, 8.2), (33.6, 11.2)]
    valleys = [(11.4, 19.4), (16.6, 18.0), (23.4, 18.0), (28.6, 19.4)]
    crown = [(12.8, 29.6)]
    for i, tip in enumerate(tips):
        crown.append(tip)
        if i < len(valleys):
            crown.append(valleys[i])
    crown.append((27.2, 29.6))
    balls = [ellipse(x, y - 1.1, 1.9, 1.9) for x, y in tips]
    plinth = ellipse(20, 30.6, 9.4, 2.3)
    shapes = base() + [plinth, crown] + balls
    details = [(catmull_rom([(11.0, 25.4), (20.0, 26.9), (29.0, 25.4)], closed=False), 0.9),
               ([(11.8, 29.2), (28.2, 29.2)], 0.8),
               ([(10.2, 31.9), (29.8, 31.9)], 0.8)]
    return shapes, details


def king():
    bell = mirror([(8.8, 18.6), (12.8, 29.6)])
    cap = quad((10.2, 19.0), (10.8, 10.0), (20.0, 11.0))
    cap = cap + [(40 - x, y) for x, y in reversed(cap[:-1])]
    neck = rounded_rect(17.6, 8.8, 22.4, 12.4, 0.6)
    cross_upright = [(18.5, 1.6), (21.5, 1.6), (21.5, 10.0), (18.5, 10.0)]
    cross_bar = [(15.4, 4.0), (24.6, 4.0), (24.6, 6.9), (15.4, 6.9)]
    plinth = ellipse(20, 30.6, 9.4, 2.3)
    shapes = base() + [plinth, bell, cap, neck, cross_upright, cross_bar]
    details = [(catmull_rom([(9.6, 19.0), (20.0, 20.6), (30.4, 19.0)], closed=False), 0.9),
               (catmull_rom([(11.2, 25.6), (20.0, 27.0), (28.8, 25.6)], closed=False), 0.8),
               ([(11.8, 29.2), (28.2, 29.2)], 0.8),
               ([(10.2, 31.9), (29.8, 31.9)], 0.8)]
    return shapes, details


PIECES = {"pawn": pawn, "bishop": bishop, "knight": knight, "rook": rook, "queen": queen, "king": king}

# --------------------------------------------------------------------------------------------------
# Rendering


def to_px(points, ox, oy):
    return [((ox + x) * SCALE, (oy + y) * SCALE) for x, y in points]


def draw_piece(layer, name, column, row):
    """Draws one piece onto the RGBA layer at its tile."""
    drawing = PIECES[name]()
    shapes, details = drawing[0], drawing[1]
    dots = drawing[2] if len(drawing) > 2 else []
    ox, oy = column * TILE, row * TILE
    white = row == 1
    w = OUTLINE_WIDTH * SCALE

    draw = ImageDraw.Draw(layer)
    # Outline: every shape grown by the outline width, drawn before any fill so the silhouette is one.
    for shape in shapes:
        pts = to_px(shape, ox, oy)
        draw.polygon(pts, fill=OUTLINE + (255,))
        draw.line(pts + [pts[0]], fill=OUTLINE + (255,), width=round(2 * w), joint="curve")
        for x, y in pts:
            draw.ellipse((x - w, y - w, x + w, y + w), fill=OUTLINE + (255,))

    # Fill: a light from the upper left.
    mask = Image.new("L", layer.size, 0)
    mdraw = ImageDraw.Draw(mask)
    for shape in shapes:
        mdraw.polygon(to_px(shape, ox, oy), fill=255)
    shade = Image.new("RGBA", layer.size, (0, 0, 0, 0))
    sdraw = ImageDraw.Draw(shade)
    x0, x1 = (ox + 6) * SCALE, (ox + 34) * SCALE  # the light's range; beyond it the end colours hold
    if white:
        stops = [(0.0, WHITE_FILL), (0.55, WHITE_FILL), (0.78, WHITE_SHADE), (1.0, WHITE_DEEP)]
    else:
        stops = [(0.0, BLACK_SHINE), (0.22, BLACK_LIGHT), (0.45, BLACK_FILL), (1.0, BLACK_FILL)]
    for x in range(ox * SCALE, (ox + TILE) * SCALE):
        t = min(1.0, max(0.0, (x - x0) / (x1 - x0)))
        for (ta, ca), (tb, cb) in zip(stops, stops[1:]):
            if ta <= t <= tb:
                colour = mix(ca, cb, (t - ta) / (tb - ta) if tb > ta else 0)
                break
        sdraw.line([(x, oy * SCALE), (x, (oy + TILE) * SCALE)], fill=colour + (255,))
    layer.paste(shade, (0, 0), mask)

    # Details: dark lines on white pieces, light lines on black ones.
    detail = OUTLINE if white else BLACK_DETAIL
    for line, width in details:
        pts = to_px(line, ox, oy)
        draw.line(pts, fill=detail + (255,), width=round(width * SCALE), joint="curve")
        r = width * SCALE / 2
        for x, y in (pts[0], pts[-1]):
            draw.ellipse((x - r, y - r, x + r, y + r), fill=detail + (255,))
    for x, y, r in dots:
        cx, cy, rr = (ox + x) * SCALE, (oy + y) * SCALE, r * SCALE
        draw.ellipse((cx - rr, cy - rr, cx + rr, cy + rr), fill=detail + (255,))


def render_sheet():
    """The sheet as RGBA at final size."""
    big = Image.new("RGBA", (6 * TILE * SCALE, 2 * TILE * SCALE), (0, 0, 0, 0))
    for row in range(2):
        for column, name in enumerate(COLUMNS):
            draw_piece(big, name, column, row)
    # Area averaging on premultiplied colours, so transparent pixels do not darken the edges.
    return big.convert("RGBa").resize((6 * TILE, 2 * TILE), Image.BOX).convert("RGBA")


def nearest(colour):
    best, best_d = 1, None
    for i, p in enumerate(PALETTE[1:], start=1):
        d = (colour[0] - p[0]) ** 2 * 3 + (colour[1] - p[1]) ** 2 * 4 + (colour[2] - p[2]) ** 2 * 2
        if best_d is None or d < best_d:
            best, best_d = i, d
    return best


def to_palette(rgba):
    """Colour 0 for mostly transparent pixels; partly covered ones blended against the edge colour."""
    out = Image.new("P", rgba.size, 0)
    out.putpalette([c for rgb in PALETTE for c in rgb])
    src = rgba.load()
    dst = out.load()
    cache = {}
    for y in range(rgba.size[1]):
        for x in range(rgba.size[0]):
            r, g, b, a = src[x, y]
            if a < 90:
                continue
            t = a / 255
            blended = tuple(round(c * t + e * (1 - t)) for c, e in zip((r, g, b), EDGE_BACKGROUND))
            if blended not in cache:
                cache[blended] = nearest(blended)
            dst[x, y] = cache[blended]
    return out


def check_gif(data):
    """The written file holds what the board view expects of it."""
    assert data[:6] == b"GIF89a", data[:6]
    width, height, flags = struct.unpack("<HHB", data[6:11])
    assert (width, height) == (240, 80), (width, height)
    assert flags & 0x80 and (flags & 0x07) == 3, "a global palette of 16 colours"
    gce = data.find(b"\x21\xf9\x04")
    assert gce > 0, "a graphic control extension"
    assert data[gce + 3] & 0x01 and data[gce + 6] == 0, "colour 0 transparent"


def preview(sheet, path, zoom=4):
    """The sheet enlarged on board squares, both square colours behind every piece."""
    tiles = Image.new("RGB", (6 * TILE * 2, 2 * TILE), LIGHT_SQUARE)
    pix = ImageDraw.Draw(tiles)
    rgba = sheet.convert("RGBA")
    for row in range(2):
        for column in range(6):
            for k, colour in enumerate((LIGHT_SQUARE, DARK_SQUARE)):
                x = (column * 2 + k) * TILE
                pix.rectangle((x, row * TILE, x + TILE - 1, row * TILE + TILE - 1), fill=colour)
                tile = rgba.crop((column * TILE, row * TILE, (column + 1) * TILE, (row + 1) * TILE))
                tiles.paste(tile, (x, row * TILE), tile)
    small = tiles.resize((tiles.width * 2 // 3, tiles.height * 2 // 3), Image.LANCZOS)
    big = tiles.resize((tiles.width * zoom, tiles.height * zoom), Image.NEAREST)
    canvas = Image.new("RGB", (big.width, big.height + small.height + 8), (90, 90, 90))
    canvas.paste(big, (0, 0))
    canvas.paste(small, (0, big.height + 8))
    canvas.save(path)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--preview", help="also write an enlarged PNG preview on board squares")
    parser.add_argument("--out", default=str(OUT), help="the GIF to write (default: the skin's file)")
    args = parser.parse_args()

    sheet = to_palette(render_sheet())
    out = pathlib.Path(args.out)
    sheet.save(out, "GIF", transparency=0, optimize=False)
    check_gif(out.read_bytes())
    if args.preview:
        preview(Image.open(out), args.preview)
    print(f"wrote {out}")


if __name__ == "__main__":
    main()
