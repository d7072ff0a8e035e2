"""The bonus round's pictures: the row of five stars that tells which question of the
round is asked (one picture for each question: the stars of the questions answered
gold, the current one large and glowing, those still to come dim), the round start
button in its four states, and the gold emblem of the round's introduction. No picture
carries a word: the introduction's text and the round's heading are labels."""

import functools
import math

import house

ROUND_QUESTIONS = 5
ROW_W, ROW_H = 170, 38
ROW_MARGIN = 10  # room for the current star's glow
STAR_GAP = (ROW_W - 2 * ROW_MARGIN) / ROUND_QUESTIONS


def _star_path(ctx, cx, cy, radius, inner=0.45):
    for i in range(10):
        r = radius if i % 2 == 0 else radius * inner
        angle = -math.pi / 2 + i * math.pi / 5
        ctx.line_to(cx + r * math.cos(angle), cy + r * math.sin(angle))
    ctx.close_path()


def _gold_star(ctx, cx, cy, radius):
    _star_path(ctx, cx, cy, radius)
    house.radial(ctx, cx, cy, radius * 0.1, radius,
                 [(0, house.shade(house.GOLD, 0.45)), (0.7, house.GOLD), (1, house.GOLD_DEEP)],
                 fx=cx - radius * 0.25, fy=cy - radius * 0.35)
    ctx.fill_preserve()
    house.source(ctx, house.shade(house.GOLD_DEEP, -0.35))
    ctx.set_line_width(max(1.2, radius * 0.12))
    ctx.set_line_join(1)
    ctx.stroke()


def _dim_star(ctx, cx, cy, radius):
    _star_path(ctx, cx, cy, radius)
    house.source(ctx, house.INK, 0.45)
    ctx.fill_preserve()
    house.source(ctx, house.MIST, 0.9)
    ctx.set_line_width(1.5)
    ctx.set_line_join(1)
    ctx.stroke()


def question_number(current):
    """Question `current` (0-4) of the round: the stars before it answered, it large."""
    def paint(ctx):
        cy = ROW_H / 2 + 1
        for n in range(ROUND_QUESTIONS):
            cx = ROW_MARGIN + STAR_GAP * (n + 0.5)
            if n < current:
                _gold_star(ctx, cx, cy, 9)
            elif n > current:
                _dim_star(ctx, cx, cy, 8)

    row = house.draw(ROW_W, ROW_H, paint)
    big = house.draw(ROW_W, ROW_H, lambda ctx: _gold_star(ctx, ROW_MARGIN + STAR_GAP * (current + 0.5), ROW_H / 2, 14))
    big = house.glow(big, house.WHITE, 3.0, 0.85)
    from PIL import Image

    return house.with_shadow(Image.alpha_composite(row, big), offset=(0, 2), blur=2.0)


START_W, START_H = 120, 46
START_FILLS = {"normal": house.GOLD, "hover": house.shade(house.GOLD, 0.32),
               "pressed": house.shade(house.GOLD, -0.12), "disabled": house.MIST}


def _play_sign(ctx, cx, cy):
    ctx.move_to(cx - 7, cy - 11)
    ctx.line_to(cx + 12, cy)
    ctx.line_to(cx - 7, cy + 11)
    ctx.close_path()
    ctx.set_line_join(1)
    ctx.fill_preserve()
    ctx.set_line_width(3)
    ctx.stroke()


def start_button():
    """The round's start: a gold pill with the play sign between two small stars,
    normal, hover, pressed and disabled stacked."""
    faces = []
    for state, fill in START_FILLS.items():
        def paint(ctx, fill=fill, drop=2 if state == "pressed" else 0):
            x, y, w, h = 5, 4 + drop, START_W - 10, START_H - 12
            house.rounded_rect(ctx, x, y, w, h, h / 2)
            house.vertical(ctx, y, y + h, [(0, house.shade(fill, 0.3)), (1, house.shade(fill, -0.15))])
            ctx.fill_preserve()
            house.source(ctx, house.GOLD_DEEP if fill != house.MIST else house.shade(house.MIST, -0.3))
            ctx.set_line_width(2)
            ctx.stroke()
            house.gloss(ctx, x, y, w, h, h / 2)
            house.source(ctx, house.INK)
            _play_sign(ctx, START_W / 2 + 2, y + h / 2)
            for side in (-1, 1):
                _star_path(ctx, START_W / 2 + side * 32, y + h / 2, 7)
                house.source(ctx, house.INK, 0.8)
                ctx.fill()

        faces.append(house.finish_button(house.draw(START_W, START_H, paint), state))
    return house.stack(faces)


EMBLEM = 96


def emblem():
    """The introduction's emblem: a large gold star on a ring of the six categories."""
    def paint(ctx):
        c = EMBLEM / 2
        for category, colour in enumerate(house.CATEGORY_COLOURS):
            a0 = -math.pi / 2 + category * math.pi / 3
            ctx.new_sub_path()
            ctx.arc(c, c, c - 6, a0 + 0.05, a0 + math.pi / 3 - 0.05)
            ctx.arc_negative(c, c, c - 16, a0 + math.pi / 3 - 0.05, a0 + 0.05)
            ctx.close_path()
            house.source(ctx, colour)
            ctx.fill_preserve()
            house.source(ctx, house.INK)
            ctx.set_line_width(1.5)
            ctx.stroke()
        _gold_star(ctx, c, c + 1, c - 20)

    return house.with_shadow(house.draw(EMBLEM, EMBLEM, paint))


house.main({
    **{"media/images/bonus_number_%d.png" % n: functools.partial(question_number, n)
       for n in range(ROUND_QUESTIONS)},
    "media/images/bonus_start.png": start_button,
    "media/images/bonus_emblem.png": emblem,
})
