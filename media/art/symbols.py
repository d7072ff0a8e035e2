"""The six category symbols, drawn as white shapes with details in the category's dark
tint, in a unit box (-1..1 on both axes) around the current origin. Every picture that
shows a category (badges, flags, wedges, question backgrounds) draws its symbol from here.
"""

import math

import house


def _fill_white(ctx):
    house.source(ctx, house.WHITE)
    ctx.fill()


def _detail(ctx, colour, width):
    house.source(ctx, colour)
    ctx.set_line_width(width)
    ctx.stroke()


def globe(ctx, dark):
    ctx.arc(0, 0, 0.78, 0, 2 * math.pi)
    _fill_white(ctx)
    # land masses in the dark tint, clipped to the ball
    ctx.save()
    ctx.arc(0, 0, 0.78, 0, 2 * math.pi)
    ctx.clip()
    house.source(ctx, house.mix(dark, house.WHITE, 0.55))
    for cx, cy, rx, ry, turn in ((-0.32, -0.28, 0.34, 0.22, 0.5), (0.35, 0.25, 0.3, 0.38, -0.3),
                                 (-0.25, 0.5, 0.2, 0.14, 0.2)):
        ctx.save()
        ctx.translate(cx, cy)
        ctx.rotate(turn)
        house.ellipse(ctx, 0, 0, rx, ry)
        ctx.restore()
        ctx.fill()
    ctx.restore()
    # meridian and parallels
    house.ellipse(ctx, 0, 0, 0.28, 0.78)
    _detail(ctx, dark, 0.07)
    ctx.move_to(-0.78, 0)
    ctx.line_to(0.78, 0)
    for y in (-0.42, 0.42):
        half = math.sqrt(0.78 ** 2 - y ** 2)
        ctx.move_to(-half, y)
        ctx.line_to(half, y)
    _detail(ctx, dark, 0.07)
    ctx.arc(0, 0, 0.78, 0, 2 * math.pi)
    _detail(ctx, dark, 0.09)


def flask(ctx, dark):
    def outline():
        ctx.move_to(-0.2, -0.8)
        ctx.line_to(-0.2, -0.3)
        ctx.line_to(-0.68, 0.55)
        ctx.curve_to(-0.76, 0.72, -0.66, 0.8, -0.5, 0.8)
        ctx.line_to(0.5, 0.8)
        ctx.curve_to(0.66, 0.8, 0.76, 0.72, 0.68, 0.55)
        ctx.line_to(0.2, -0.3)
        ctx.line_to(0.2, -0.8)
        ctx.close_path()

    outline()
    _fill_white(ctx)
    ctx.save()
    outline()
    ctx.clip()
    ctx.rectangle(-1, 0.12, 2, 1)
    house.source(ctx, house.mix(dark, house.WHITE, 0.45))
    ctx.fill()
    house.source(ctx, house.WHITE)
    for x, y, r in ((-0.2, 0.45, 0.09), (0.18, 0.3, 0.065), (0.05, 0.6, 0.05)):
        ctx.arc(x, y, r, 0, 2 * math.pi)
        ctx.fill()
    ctx.restore()
    outline()
    _detail(ctx, dark, 0.09)
    ctx.move_to(-0.3, -0.8)
    ctx.line_to(0.3, -0.8)
    _detail(ctx, dark, 0.12)
    house.source(ctx, house.WHITE)
    for x, y, r in ((0.32, -0.62, 0.08), (0.45, -0.85, 0.055)):
        ctx.arc(x, y, r, 0, 2 * math.pi)
        ctx.fill_preserve()
        _detail(ctx, dark, 0.05)


def hourglass(ctx, dark):
    def glass():
        ctx.move_to(-0.5, -0.66)
        ctx.line_to(0.5, -0.66)
        ctx.curve_to(0.5, -0.2, 0.1, -0.12, 0.1, 0)
        ctx.curve_to(0.1, 0.12, 0.5, 0.2, 0.5, 0.66)
        ctx.line_to(-0.5, 0.66)
        ctx.curve_to(-0.5, 0.2, -0.1, 0.12, -0.1, 0)
        ctx.curve_to(-0.1, -0.12, -0.5, -0.2, -0.5, -0.66)
        ctx.close_path()

    glass()
    _fill_white(ctx)
    ctx.save()
    glass()
    ctx.clip()
    house.source(ctx, house.mix(dark, house.WHITE, 0.35))
    ctx.move_to(-0.3, -0.3)
    ctx.line_to(0.3, -0.3)
    ctx.line_to(0, 0.05)
    ctx.close_path()
    ctx.fill()
    ctx.move_to(0, 0.3)
    ctx.curve_to(0.25, 0.35, 0.45, 0.5, 0.5, 0.7)
    ctx.line_to(-0.5, 0.7)
    ctx.curve_to(-0.45, 0.5, -0.25, 0.35, 0, 0.3)
    ctx.fill()
    ctx.rectangle(-0.025, 0, 0.05, 0.35)
    ctx.fill()
    ctx.restore()
    glass()
    _detail(ctx, dark, 0.08)
    for y in (-0.76, 0.76):
        house.rounded_rect(ctx, -0.66, y - 0.1, 1.32, 0.2, 0.08)
        house.source(ctx, house.WHITE)
        ctx.fill_preserve()
        _detail(ctx, dark, 0.08)


def book(ctx, dark):
    for side in (-1, 1):
        ctx.move_to(0, -0.5)
        ctx.curve_to(side * 0.3, -0.68, side * 0.6, -0.68, side * 0.86, -0.56)
        ctx.line_to(side * 0.86, 0.6)
        ctx.curve_to(side * 0.6, 0.48, side * 0.3, 0.48, 0, 0.66)
        ctx.close_path()
        house.source(ctx, house.WHITE)
        ctx.fill_preserve()
        _detail(ctx, dark, 0.08)
        for row in range(4):
            y = -0.34 + row * 0.22
            ctx.move_to(side * 0.16, y)
            ctx.curve_to(side * 0.35, y - 0.08, side * 0.55, y - 0.08, side * 0.7, y - 0.03)
        _detail(ctx, house.mix(dark, house.WHITE, 0.4), 0.06)
    ctx.move_to(0, -0.5)
    ctx.line_to(0, 0.66)
    _detail(ctx, dark, 0.08)


def notes(ctx, dark):
    ctx.save()
    ctx.translate(-0.05, 0)
    heads = ((-0.38, 0.52), (0.42, 0.38))
    for x, y in heads:
        ctx.save()
        ctx.translate(x, y)
        ctx.rotate(-0.45)
        house.ellipse(ctx, 0, 0, 0.27, 0.19)
        ctx.restore()
        house.source(ctx, house.WHITE)
        ctx.fill_preserve()
        _detail(ctx, dark, 0.07)
    # stems and the beam as one white shape with a dark rim
    ctx.move_to(-0.2, 0.5)
    ctx.line_to(-0.2, -0.52)
    ctx.line_to(0.6, -0.74)
    ctx.line_to(0.6, 0.36)
    ctx.line_to(0.48, 0.36)
    ctx.line_to(0.48, -0.4)
    ctx.line_to(-0.08, -0.24)
    ctx.line_to(-0.08, 0.5)
    ctx.close_path()
    house.source(ctx, house.WHITE)
    ctx.fill_preserve()
    _detail(ctx, dark, 0.07)
    ctx.restore()


def trophy(ctx, dark):
    def cup():
        ctx.move_to(-0.55, -0.7)
        ctx.line_to(0.55, -0.7)
        ctx.curve_to(0.55, -0.05, 0.3, 0.2, 0.1, 0.24)
        ctx.line_to(0.1, 0.42)
        ctx.line_to(-0.1, 0.42)
        ctx.line_to(-0.1, 0.24)
        ctx.curve_to(-0.3, 0.2, -0.55, -0.05, -0.55, -0.7)
        ctx.close_path()

    for side in (-1, 1):
        ctx.move_to(side * 0.52, -0.56)
        ctx.curve_to(side * 0.95, -0.56, side * 0.9, 0.02, side * 0.32, 0.08)
        _detail(ctx, dark, 0.24)
        ctx.move_to(side * 0.52, -0.56)
        ctx.curve_to(side * 0.95, -0.56, side * 0.9, 0.02, side * 0.32, 0.08)
        _detail(ctx, house.WHITE, 0.1)
    cup()
    _fill_white(ctx)
    ctx.save()
    cup()
    ctx.clip()
    ctx.rectangle(0.18, -0.7, 0.5, 1.2)
    house.source(ctx, house.mix(dark, house.WHITE, 0.6))
    ctx.fill()
    ctx.restore()
    cup()
    _detail(ctx, dark, 0.08)
    house.rounded_rect(ctx, -0.4, 0.42, 0.8, 0.32, 0.06)
    house.source(ctx, house.WHITE)
    ctx.fill_preserve()
    _detail(ctx, dark, 0.08)
    # a star on the cup
    ctx.save()
    ctx.translate(0, -0.28)
    for i in range(10):
        radius = 0.2 if i % 2 == 0 else 0.085
        angle = -math.pi / 2 + i * math.pi / 5
        ctx.line_to(radius * math.cos(angle), radius * math.sin(angle))
    ctx.close_path()
    house.source(ctx, dark)
    ctx.fill()
    ctx.restore()


SYMBOLS = [globe, flask, hourglass, book, notes, trophy]


def draw_symbol(ctx, category, cx, cy, size):
    """The category's symbol centred at (cx, cy), size pixels across."""
    dark = house.shade(house.CATEGORY_COLOURS[category], -0.55)
    ctx.save()
    ctx.translate(cx, cy)
    ctx.scale(size / 2, size / 2)
    SYMBOLS[category](ctx, dark)
    ctx.restore()


def draw_badge(ctx, category, cx, cy, radius):
    """The category's round badge: its colour as a shaded ball with the symbol on it."""
    house.orb(ctx, cx, cy, radius, house.CATEGORY_COLOURS[category], rim=house.shade(
        house.CATEGORY_COLOURS[category], -0.6))
    draw_symbol(ctx, category, cx, cy + radius * 0.02, radius * 1.34)


def draw_emblem(ctx, cx, cy, radius):
    """The game's emblem: a ball of six wedges in the category colours around a white
    hub, as on the board. Used by the window icon and the title screen."""
    ctx.save()
    for category, colour in enumerate(house.CATEGORY_COLOURS):
        start = -math.pi / 2 + (category - 0.5) * math.pi / 3
        ctx.move_to(cx, cy)
        ctx.arc(cx, cy, radius, start, start + math.pi / 3)
        ctx.close_path()
        house.radial(ctx, cx, cy, radius * 0.2, radius,
                     [(0, house.shade(colour, 0.25)), (0.75, colour), (1, house.shade(colour, -0.3))])
        ctx.fill()
    house.source(ctx, house.WHITE, 0.85)
    ctx.set_line_width(max(1.0, radius * 0.04))
    for category in range(6):
        angle = -math.pi / 2 + (category - 0.5) * math.pi / 3
        ctx.move_to(cx, cy)
        ctx.line_to(cx + radius * math.cos(angle), cy + radius * math.sin(angle))
    ctx.stroke()
    if radius >= 30:  # too small to read on the window icon
        for category in range(6):
            angle = -math.pi / 2 + category * math.pi / 3
            draw_symbol(ctx, category, cx + radius * 0.65 * math.cos(angle),
                        cy + radius * 0.65 * math.sin(angle), radius * 0.36)
    ctx.arc(cx, cy, radius * 0.3, 0, 2 * math.pi)
    house.radial(ctx, cx, cy, 0, radius * 0.3, [(0, house.shade(house.GOLD, 0.5)), (0.8, house.GOLD),
                                               (1, house.GOLD_DEEP)], fx=cx - radius * 0.1, fy=cy - radius * 0.12)
    ctx.fill_preserve()
    house.source(ctx, house.INK)
    ctx.set_line_width(max(1.0, radius * 0.05))
    ctx.stroke()
    ctx.arc(cx, cy, radius * 0.2, 0, 2 * math.pi)
    house.radial(ctx, cx, cy, 0, radius * 0.2, [(0, house.WHITE), (1, house.CREAM)],
                 fx=cx - radius * 0.06, fy=cy - radius * 0.08)
    ctx.fill_preserve()
    house.source(ctx, house.GOLD_DEEP)
    ctx.set_line_width(max(0.8, radius * 0.025))
    ctx.stroke()
    # a gold band round the ball, outlined in ink
    ctx.arc(cx, cy, radius, 0, 2 * math.pi)
    house.source(ctx, house.GOLD)
    ctx.set_line_width(max(1.0, radius * 0.08))
    ctx.stroke()
    ctx.arc(cx, cy, radius * 1.045, 0, 2 * math.pi)
    house.source(ctx, house.INK)
    ctx.set_line_width(max(0.8, radius * 0.025))
    ctx.stroke()
    house.ball_highlight(ctx, cx, cy, radius, 0.45)
    ctx.restore()
