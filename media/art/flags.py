"""The category flags that mark where the token can move, and the player panels.

Flags: a small rounded sign per space type (the six categories, the hub, roll again),
plain and lit for the pointer, and the connector that ties it to its space, one per
type and placement. The flag picture keeps TOP_OFFSET pixels of room above the sign and
BOTTOM_OFFSET below it for the shadow (UIFLAG_TOP_OFFSET and UIFLAG_BOTTOM_OFFSET of
dynamic.xml). A connector is drawn from its space's corner of the picture (the corner
the placement starts from) to the far end, where the sign begins.

Wedges: the piece a flag carries when landing there can win it, its shadow on either
side of the sign and the glow that pulses over it.

Panels: the token of each player colour with the six places its wedges fill, the wedge
pieces that fill them, a life and the highlight behind the panel whose turn it is.
"""

import functools
import math

import house
import symbols

FLAG_W, FLAG_H = 30, 32
TOP_OFFSET, BOTTOM_OFFSET = 3, 5
TYPES = ["0", "1", "2", "3", "4", "5", "H", "R"]
PLACEMENTS = ["BR", "BC", "BL", "TL", "TC", "TR"]
# Diagonal connectors lean out by this much; straight ones are narrow posts.
CONNECTOR_DIAGONAL = (10, 12)
CONNECTOR_STRAIGHT = (6, 12)
WEDGE = 18


def type_colour(key):
    if key == "H":
        return house.GOLD
    if key == "R":
        return house.DUSK
    return house.CATEGORY_COLOURS[int(key)]


def roll_symbol(ctx, cx, cy, size):
    """Two die faces' worth of pips on a white tile: roll again."""
    half = size / 2
    house.rounded_rect(ctx, cx - half, cy - half, size, size, size * 0.22)
    house.source(ctx, house.WHITE)
    ctx.fill()
    house.source(ctx, house.INK)
    for dx, dy in ((-1, -1), (1, 1), (0, 0), (1, -1), (-1, 1)):
        ctx.arc(cx + dx * half * 0.52, cy + dy * half * 0.52, size * 0.1, 0, 2 * math.pi)
        ctx.fill()


def flag(key, lit):
    colour = type_colour(key)
    edge = house.shade(colour, -0.55)

    def paint(ctx):
        x, y, w, h = 1.5, TOP_OFFSET + 0.5, FLAG_W - 3, FLAG_H - TOP_OFFSET - BOTTOM_OFFSET - 1
        fill = house.shade(colour, 0.3) if lit else colour
        house.rounded_rect(ctx, x, y, w, h, 6)
        house.vertical(ctx, y, y + h, [(0, house.shade(fill, 0.3)), (1, house.shade(fill, -0.15))])
        ctx.fill_preserve()
        house.source(ctx, house.WHITE if lit else edge)
        ctx.set_line_width(1.5)
        ctx.stroke()
        house.gloss(ctx, x, y, w, h, 6, 0.3)
        cx, cy = FLAG_W / 2, y + h / 2
        if key == "H":
            symbols.draw_emblem(ctx, cx, cy, h * 0.38)
        elif key == "R":
            roll_symbol(ctx, cx, cy, h * 0.62)
        else:
            symbols.draw_symbol(ctx, int(key), cx, cy, h * 0.78)

    image = house.draw(FLAG_W, FLAG_H, paint)
    if lit:
        image = house.glow(image, house.WHITE, 1.5, 0.8)
    return house.with_shadow(image, offset=(0, 2), blur=1.5)


def connector_size(placement):
    return CONNECTOR_STRAIGHT if placement in ("BC", "TC") else CONNECTOR_DIAGONAL


def connector(key, placement):
    w, h = connector_size(placement)
    below = placement.startswith("B")
    # The space end and the far end, in the picture's pixels.
    start_x = {"BR": 1.5, "TR": 1.5, "BL": w - 1.5, "TL": w - 1.5}.get(placement, w / 2)
    end_x = {"BR": w - 2, "TR": w - 2, "BL": 2, "TL": 2}.get(placement, w / 2)
    start_y, end_y = (1.5, h) if below else (h - 1.5, 0)
    dark = house.shade(type_colour(key), -0.5)

    def paint(ctx):
        ctx.set_line_cap(1)  # round
        house.source(ctx, house.INK, 0.6)
        ctx.set_line_width(3.2)
        ctx.move_to(start_x, start_y)
        ctx.line_to(end_x, end_y)
        ctx.stroke()
        house.source(ctx, house.shade(type_colour(key), 0.15))
        ctx.set_line_width(1.6)
        ctx.move_to(start_x, start_y)
        ctx.line_to(end_x, end_y)
        ctx.stroke()
        ctx.arc(start_x, start_y, 1.5, 0, 2 * math.pi)
        house.source(ctx, dark)
        ctx.fill()

    return house.draw(w, h, paint)


def wedge_path(ctx, cx, cy, radius, start, span):
    ctx.move_to(cx, cy)
    ctx.arc(cx, cy, radius, start, start + span)
    ctx.close_path()


def wedge_piece(category, size=WEDGE):
    colour = house.CATEGORY_COLOURS[category]

    def paint(ctx):
        # A slice of the wheel standing point down, its tip in the lower middle.
        cx, cy, r = size / 2, size * 0.82, size * 0.76
        wedge_path(ctx, cx, cy, r, -math.pi / 2 - math.pi / 6, math.pi / 3)
        house.radial(ctx, cx, cy, r * 0.2, r,
                     [(0, house.shade(colour, 0.35)), (0.8, colour), (1, house.shade(colour, -0.25))])
        ctx.fill_preserve()
        house.source(ctx, house.shade(colour, -0.6))
        ctx.set_line_width(1.2)
        ctx.stroke()

    return house.draw(size, size, paint)


def wedge_shadow(side):
    def paint(ctx):
        # Falls below the piece and away from the sign.
        dx = -2 if side == "LEFT" else 2
        house.ellipse(ctx, WEDGE / 2 + 2 + dx, WEDGE / 2 + 3, WEDGE * 0.42, WEDGE * 0.3)
        house.radial(ctx, WEDGE / 2 + 2 + dx, WEDGE / 2 + 3, 0, WEDGE * 0.45,
                     [(0, house.INK, 0.5), (1, house.INK, 0.0)])
        ctx.fill()

    return house.draw(WEDGE + 4, WEDGE + 4, paint)


def wedge_highlight():
    size = WEDGE + 8

    def paint(ctx):
        ctx.arc(size / 2, size / 2, size / 2, 0, 2 * math.pi)
        house.radial(ctx, size / 2, size / 2, 0, size / 2,
                     [(0, house.WHITE, 0.9), (0.55, house.GOLD, 0.55), (1, house.GOLD, 0.0)])
        ctx.fill()

    return house.draw(size, size, paint)


# ---------------------------------------------------------------------------
# Player panels

TOKEN = 40
PANEL_WEDGE = 14
# Where the panel puts its wedge pictures (their centres, relative to the panel), by
# category; the token stands centred on the middle of the ring they form.
PANEL_WEDGE_PLACES = [(16, 26), (-6, 32), (-8, 18), (13, 12), (-5, 11), (12, 32)]
TOKEN_CENTRE = (sum(p[0] for p in PANEL_WEDGE_PLACES) / 6, sum(p[1] for p in PANEL_WEDGE_PLACES) / 6)


def panel_token(colour_index):
    colour = house.CATEGORY_COLOURS[colour_index]

    def paint(ctx):
        c = TOKEN / 2
        house.orb(ctx, c, c, c - 3, colour, rim=house.shade(colour, -0.6))
        # The sockets the wedges fill.
        for px, py in PANEL_WEDGE_PLACES:
            sx = c + (px - TOKEN_CENTRE[0])
            sy = c + (py - TOKEN_CENTRE[1])
            ctx.arc(sx, sy, PANEL_WEDGE * 0.32, 0, 2 * math.pi)
            house.source(ctx, house.shade(colour, -0.45), 0.8)
            ctx.fill()

    return house.with_shadow(house.draw(TOKEN, TOKEN, paint), offset=(0, 2), blur=2)


def panel_wedge(category):
    colour = house.CATEGORY_COLOURS[category]

    def paint(ctx):
        c = PANEL_WEDGE / 2
        house.orb(ctx, c, c, c - 1.5, colour, rim=house.shade(colour, -0.6), rim_width=1.2)

    return house.draw(PANEL_WEDGE, PANEL_WEDGE, paint)


def panel_life():
    size = 14

    def paint(ctx):
        # A heart.
        ctx.move_to(7, 12.5)
        ctx.curve_to(1, 8, 0.5, 4.5, 2.5, 2.5)
        ctx.curve_to(4.5, 0.8, 6.5, 1.8, 7, 3.6)
        ctx.curve_to(7.5, 1.8, 9.5, 0.8, 11.5, 2.5)
        ctx.curve_to(13.5, 4.5, 13, 8, 7, 12.5)
        ctx.close_path()
        house.vertical(ctx, 1, 13, [(0, house.shade(house.CATEGORY_COLOURS[5], 0.35)),
                                    (1, house.CATEGORY_COLOURS[5])])
        ctx.fill_preserve()
        house.source(ctx, house.INK)
        ctx.set_line_width(1)
        ctx.stroke()

    return house.draw(size, size, paint)


def panel_highlight(w=128, h=104):
    def paint(ctx):
        house.rounded_rect(ctx, 3, 3, w - 6, h - 6, 12)
        house.vertical(ctx, 3, h - 3, [(0, house.GOLD, 0.3), (1, house.GOLD_DEEP, 0.12)])
        ctx.fill_preserve()
        house.source(ctx, house.GOLD)
        ctx.set_line_width(2.5)
        ctx.stroke()

    return house.glow(house.draw(w, h, paint), house.GOLD, 2, 0.6)


pictures = {}
for key in TYPES:
    pictures["media/images/flag_%s.png" % key.lower()] = functools.partial(flag, key, False)
    pictures["media/images/flag_%s_highlight.png" % key.lower()] = functools.partial(flag, key, True)
    for placement in PLACEMENTS:
        pictures["media/images/flag_connector_%s_%s.png" % (key.lower(), placement.lower())] = \
            functools.partial(connector, key, placement)
for category in range(6):
    pictures["media/images/wedge_category_%d.png" % category] = functools.partial(wedge_piece, category)
    pictures["media/images/panel_token_%d.png" % category] = functools.partial(panel_token, category)
    pictures["media/images/panel_wedge_%d.png" % category] = functools.partial(panel_wedge, category)
pictures["media/images/wedge_shadow_left.png"] = functools.partial(wedge_shadow, "LEFT")
pictures["media/images/wedge_shadow_right.png"] = functools.partial(wedge_shadow, "RIGHT")
pictures["media/images/wedge_highlight.png"] = wedge_highlight
pictures["media/images/panel_life.png"] = panel_life
pictures["media/images/panel_highlight.png"] = panel_highlight
# the short panel of a game of three or four players
pictures["media/images/panel_highlight_compact.png"] = functools.partial(panel_highlight, 128, 52)

if __name__ == "__main__":
    house.main(pictures)
