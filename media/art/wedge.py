"""The wedge piece of the game screen and its effects.

Wedge: the piece a question can win, one for each category, shown over the question at
48 x 48 with its centre in the middle of the picture (the game anchors and turns it
there). A slice of the wheel standing point down, shaded and glossed, with the
category's symbol on it and a soft shadow below.

Sparkles: four sets of fourteen frames stacked vertically, 16 x 16 each, drawn additively
over the screen, so black is nothing: a four-pointed twinkle that flares up and dies away.
The sets differ in tint (white, gold, a pale blue and a pale rose) and in the slant of
their rays.

Smoke: the puff a missed wedge vanishes in, nine frames of 64 x 64 stacked vertically: a
cloud of soft balls that swells, thins and drifts apart.
"""

import functools
import math
import random

import house
import symbols

WEDGE = 48
SPARKLE = 16
SPARKLE_FRAMES = 14
SMOKE = 64
SMOKE_FRAMES = 9

# The twinkle's size over its frames: a quick flare, then a slower fade.
SPARKLE_CURVE = [0.25, 0.55, 0.85, 1.0, 0.95, 0.85, 0.74, 0.63, 0.52, 0.42, 0.32, 0.22, 0.13, 0.06]
SPARKLE_TINTS = [house.WHITE, house.GOLD, house.mix(house.WHITE, house.CATEGORY_COLOURS[0], 0.35),
                 house.mix(house.WHITE, house.CATEGORY_COLOURS[4], 0.3)]
SPARKLE_SLANTS = [0.0, math.pi / 12, math.pi / 8, -math.pi / 8]


def wedge(category):
    colour = house.CATEGORY_COLOURS[category]
    dark = house.shade(colour, -0.6)

    def paint(ctx):
        # The slice's tip sits low, so that its body is centred in the picture.
        cx, tip, radius = WEDGE / 2, WEDGE * 0.86, WEDGE * 0.74
        start, span = -math.pi / 2 - math.pi / 6, math.pi / 3

        def outline():
            ctx.new_path()
            ctx.move_to(cx, tip)
            ctx.arc(cx, tip, radius, start, start + span)
            ctx.close_path()

        outline()
        house.radial(ctx, cx, tip, radius * 0.15, radius,
                     [(0, house.shade(colour, -0.15)), (0.65, colour), (1, house.shade(colour, 0.3))])
        ctx.fill()
        # The gloss over the wide upper part.
        ctx.save()
        outline()
        ctx.clip()
        house.vertical(ctx, tip - radius, tip - radius * 0.45, [(0, house.WHITE, 0.45), (1, house.WHITE, 0.0)])
        ctx.paint()
        ctx.restore()
        outline()
        house.source(ctx, dark)
        ctx.set_line_width(1.6)
        ctx.stroke()
        symbols.draw_symbol(ctx, category, cx, tip - radius * 0.6, WEDGE * 0.32)

    return house.with_shadow(house.draw(WEDGE, WEDGE, paint), offset=(0, 2), blur=2)


def sparkle_frame(tint, slant, size):
    def paint(ctx):
        c = SPARKLE / 2
        if size <= 0:
            return
        # The soft core.
        house.radial(ctx, c, c, 0, c * 0.7 * size, [(0, house.WHITE, 0.95), (0.35, tint, 0.6), (1, tint, 0.0)])
        ctx.arc(c, c, c * 0.7 * size, 0, 2 * math.pi)
        ctx.fill()
        # Four thin rays, the long pair across the short pair.
        ctx.save()
        ctx.translate(c, c)
        ctx.rotate(slant)
        for angle, length in ((0, 1.0), (math.pi / 2, 1.0), (math.pi / 4, 0.45), (-math.pi / 4, 0.45)):
            ctx.save()
            ctx.rotate(angle)
            reach = (c - 0.5) * size * length
            ctx.move_to(-reach, 0)
            ctx.curve_to(-reach * 0.15, -1.4 * size, reach * 0.15, -1.4 * size, reach, 0)
            ctx.curve_to(reach * 0.15, 1.4 * size, -reach * 0.15, 1.4 * size, -reach, 0)
            house.source(ctx, house.mix(house.WHITE, tint, 0.4), 0.9)
            ctx.fill()
            ctx.restore()
        ctx.restore()

    return house.draw(SPARKLE, SPARKLE, paint)


def sparkle(sparkle_set):
    tint, slant = SPARKLE_TINTS[sparkle_set], SPARKLE_SLANTS[sparkle_set]
    return house.stack([sparkle_frame(tint, slant, size) for size in SPARKLE_CURVE])


# The puff's balls: offset from the centre (as a share of the picture), radius, and the
# shade of mist they take; a fixed seed keeps the puff the same on every build.
_rng = random.Random(31)
PUFF_BALLS = [(math.cos(a) * d, math.sin(a) * d, r, t)
              for a, d, r, t in ((n * math.pi / 3.5 + _rng.uniform(-0.3, 0.3), _rng.uniform(0.14, 0.22),
                                  _rng.uniform(0.13, 0.17), _rng.uniform(0.0, 0.5)) for n in range(7))]
PUFF_BALLS.append((0.0, 0.0, 0.2, 0.2))


def smoke_frame(frame):
    t = frame / (SMOKE_FRAMES - 1)
    # Swells fast, then drifts apart and thins.
    spread = 0.6 + 0.7 * math.sqrt(t)
    swell = 0.6 + 0.5 * math.sqrt(t)
    opacity = 0.95 * (1 - t ** 1.6)

    def paint(ctx):
        c = SMOKE / 2
        for dx, dy, radius, tone in PUFF_BALLS:
            x = c + dx * SMOKE * spread
            # Smoke rises a little as it goes.
            y = c + dy * SMOKE * spread - 4 * t
            r = radius * SMOKE * swell
            colour = house.mix(house.WHITE, house.MIST, tone)
            house.radial(ctx, x, y, 0, r, [(0, house.WHITE, opacity), (0.55, colour, opacity * 0.85),
                                          (1, house.shade(house.MIST, -0.2), 0.0)],
                         fx=x - r * 0.3, fy=y - r * 0.35)
            ctx.arc(x, y, r, 0, 2 * math.pi)
            ctx.fill()

    return house.draw(SMOKE, SMOKE, paint)


def smoke():
    return house.stack([smoke_frame(n) for n in range(SMOKE_FRAMES)])


pictures = {}
for category in range(6):
    pictures["media/images/wedge_piece_%d.png" % category] = functools.partial(wedge, category)
for sparkle_set in range(4):
    pictures["media/images/sparkle_%d.png" % sparkle_set] = functools.partial(sparkle, sparkle_set)
pictures["media/images/smoke_puff.png"] = smoke

house.main(pictures)
