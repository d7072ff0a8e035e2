"""The level end: the plate the results stand on and its glow, the shout that greets
the result and the flash over it, and the full wedges that fill a player's token.

The plate (BANNER) is drawn centred on its picture; the dialog places it by its centre
at (250, 175) of the game area, with the labels of the four results and the player's
token on it. Its glow (BANNER_GLOW) is a gold halo a little larger than the plate,
shown beneath it and pulsing after a win.

No word is part of a picture: the shout says the result with shapes. FANTASTIC is a gold
burst with a white star (the player still had lives), TOOBAD a dusk cloud with a broken
heart (the lives, drawn as hearts on the panels, are used up). Each HIGHLIGHT is the
white flash of its shout's outline, faded out over the shout after it appears.

A full wedge c is the panel's wedge piece in its socket of the token picture, on a
transparent picture of the token's size, so that it is laid straight over the token
(PLAYER_TOKEN_COLOR*, the panel tokens of flags.py) from the top-left corner.
"""

import functools
import math

import flags
import house

PLATE_W, PLATE_H = 300, 220
GLOW_MARGIN = 12
SHOUT_W, SHOUT_H = 150, 84


def banner():
    w, h = PLATE_W + 8, PLATE_H + 8

    def paint(ctx):
        x, y = 4, 3
        house.rounded_rect(ctx, x, y, PLATE_W, PLATE_H, 18)
        house.vertical(ctx, y, y + PLATE_H, [(0, house.DUSK), (1, house.NIGHT)])
        ctx.fill_preserve()
        house.source(ctx, house.GOLD)
        ctx.set_line_width(3)
        ctx.stroke()
        house.rounded_rect(ctx, x + 7, y + 7, PLATE_W - 14, PLATE_H - 14, 12)
        house.source(ctx, house.GOLD_DEEP, 0.7)
        ctx.set_line_width(1)
        ctx.stroke()
        house.gloss(ctx, x, y, PLATE_W, PLATE_H, 18, 0.18)

    return house.with_shadow(house.draw(w, h, paint))


def banner_glow():
    w, h = PLATE_W + 8 + 2 * GLOW_MARGIN, PLATE_H + 8 + 2 * GLOW_MARGIN

    def paint(ctx):
        # The plate's outline in gold; the halo around it is what shows beside the plate.
        house.rounded_rect(ctx, GLOW_MARGIN + 2, GLOW_MARGIN + 1, PLATE_W + 4, PLATE_H + 4, 20)
        house.source(ctx, house.GOLD, 0.9)
        ctx.fill()

    return house.glow(house.draw(w, h, paint), house.GOLD, GLOW_MARGIN / 2, 0.9)


def _star_path(ctx, cx, cy, outer, inner, points, squash=1.0):
    """A star of `points` points, squashed vertically by `squash`."""
    for index in range(points * 2):
        radius = outer if index % 2 == 0 else inner
        angle = -math.pi / 2 + index * math.pi / points
        x, y = cx + math.cos(angle) * radius, cy + math.sin(angle) * radius * squash
        if index == 0:
            ctx.move_to(x, y)
        else:
            ctx.line_to(x, y)
    ctx.close_path()


def _fantastic(ctx):
    cx, cy = SHOUT_W / 2, SHOUT_H / 2
    _star_path(ctx, cx, cy, SHOUT_W * 0.47, SHOUT_W * 0.33, 14, 0.78)
    house.radial(ctx, cx, cy, 4, SHOUT_W * 0.47,
                 [(0, house.shade(house.GOLD, 0.45)), (0.7, house.GOLD), (1, house.GOLD_DEEP)])
    ctx.fill_preserve()
    house.source(ctx, house.shade(house.GOLD_DEEP, -0.4))
    ctx.set_line_width(2)
    ctx.stroke()
    _star_path(ctx, cx, cy + 1, SHOUT_H * 0.34, SHOUT_H * 0.34 * 0.45, 5)
    house.source(ctx, house.WHITE)
    ctx.fill_preserve()
    house.source(ctx, house.GOLD_DEEP)
    ctx.set_line_width(1.5)
    ctx.stroke()


def _heart(ctx, cx, cy, size):
    s = size / 14
    ctx.move_to(cx, cy + 5.5 * s)
    ctx.curve_to(cx - 6 * s, cy + 1 * s, cx - 6.5 * s, cy - 2.5 * s, cx - 4.5 * s, cy - 4.5 * s)
    ctx.curve_to(cx - 2.5 * s, cy - 6.2 * s, cx - 0.5 * s, cy - 5.2 * s, cx, cy - 3.4 * s)
    ctx.curve_to(cx + 0.5 * s, cy - 5.2 * s, cx + 2.5 * s, cy - 6.2 * s, cx + 4.5 * s, cy - 4.5 * s)
    ctx.curve_to(cx + 6.5 * s, cy - 2.5 * s, cx + 6 * s, cy + 1 * s, cx, cy + 5.5 * s)
    ctx.close_path()


def _too_bad(ctx):
    cx, cy = SHOUT_W / 2, SHOUT_H / 2
    # A cloud of overlapping puffs.
    for px, py, r in ((-38, 6, 22), (-14, -10, 28), (16, -8, 26), (40, 6, 21), (0, 12, 26)):
        ctx.new_sub_path()
        ctx.arc(cx + px, cy + py, r, 0, 2 * math.pi)
    house.vertical(ctx, cy - 40, cy + 40, [(0, house.shade(house.MIST, 0.2)), (1, house.DUSK)])
    ctx.fill_preserve()
    house.source(ctx, house.INK)
    ctx.set_line_width(2)
    ctx.stroke()
    # The heart, cracked down the middle.
    colour = house.CATEGORY_COLOURS[5]
    for side in (-1, 1):
        ctx.save()
        ctx.translate(side * 3, side * 1)
        ctx.move_to(cx, cy - 14)
        for step, dx in enumerate((4, -4, 4, -3)):
            ctx.line_to(cx + dx, cy - 10 + step * 6)
        ctx.line_to(cx, cy + 18)
        ctx.line_to(cx + side * 40, cy + 18)
        ctx.line_to(cx + side * 40, cy - 14)
        ctx.close_path()
        ctx.clip()
        _heart(ctx, cx, cy + 2, 42)
        house.vertical(ctx, cy - 20, cy + 24, [(0, house.shade(colour, 0.3)), (1, colour)])
        ctx.fill_preserve()
        house.source(ctx, house.INK)
        ctx.set_line_width(1.5)
        ctx.stroke()
        ctx.restore()


def shout(kind):
    painter = _fantastic if kind == "FANTASTIC" else _too_bad
    return house.with_shadow(house.draw(SHOUT_W, SHOUT_H, painter), offset=(0, 2), blur=2)


def highlight(kind):
    painter = _fantastic if kind == "FANTASTIC" else _too_bad
    outline = house.draw(SHOUT_W, SHOUT_H, painter).getchannel("A")
    flash = house.draw(SHOUT_W, SHOUT_H, lambda ctx: None)
    white = house.draw(SHOUT_W, SHOUT_H, lambda ctx: (house.source(ctx, house.WHITE), ctx.paint()))
    flash.paste(white, (0, 0), outline.point(lambda a: a * 220 // 255))
    return house.glow(flash, house.WHITE, 3, 0.9)


def wedge_full(category):
    colour = house.CATEGORY_COLOURS[category]
    size = flags.TOKEN
    px, py = flags.PANEL_WEDGE_PLACES[category]

    def paint(ctx):
        cx = size / 2 + (px - flags.TOKEN_CENTRE[0])
        cy = size / 2 + (py - flags.TOKEN_CENTRE[1])
        radius = flags.PANEL_WEDGE / 2 - 1.5
        house.orb(ctx, cx, cy, radius, colour, rim=house.shade(colour, -0.6), rim_width=1.2)

    return house.draw(size, size, paint)


pictures = {
    "media/images/levelend_banner.png": banner,
    "media/images/levelend_banner_glow.png": banner_glow,
}
for kind in ("FANTASTIC", "TOOBAD"):
    pictures["media/images/levelend_shout_%s.png" % kind.lower()] = functools.partial(shout, kind)
    pictures["media/images/levelend_highlight_%s.png" % kind.lower()] = \
        functools.partial(highlight, kind)
for category in range(6):
    pictures["media/images/player_wedgefull_%d.png" % category] = \
        functools.partial(wedge_full, category)

if __name__ == "__main__":
    house.main(pictures)
