"""The pictures of the question box: its card for each category (and a plain one for a
question without a category), the answer button, the marks laid over an answer (the
click, a wrong answer, the right answer as chosen and as shown after a miss), the two
floaters that pop up (right, time-out) and the time bar. No picture carries a word: the
category's name, the question, the answers and the scores are labels.

The card is drawn at the size the box shows it, 420 x 364 with its shadow: a header band
in the category's colour with the category's badge and a paper plate for its name, the
question and the four answers on cream paper, and the trough of the time bar at the
bottom. The layout constants are those of the box's definition in dialogs.xml."""

import functools
import math

import house
import symbols

CARD_W, CARD_H = 420, 364
MARGIN = 6           # room for the shadow around the card
HEADER = 48          # the category band, from the card's top edge
BAR_W, BAR_H = 300, 12
BAR_Y = 322          # the bar's top in the card; the trough is 3 pixels larger all round
ANSWER_W, ANSWER_H = 348, 38  # one frame of the answer button, shadow margin included
PAD = 4
FLOATER = 72

RIGHT = house.CATEGORY_COLOURS[1]
WRONG = house.CATEGORY_COLOURS[5]


def card(category):
    colour = house.MIST if category is None else house.CATEGORY_COLOURS[category]

    def paint(ctx):
        x, y, w, h = MARGIN, MARGIN, CARD_W - 2 * MARGIN, CARD_H - 2 * MARGIN - 4
        # the paper, framed in gold
        house.rounded_rect(ctx, x, y, w, h, 18)
        house.vertical(ctx, y, y + h, [(0, house.shade(house.GOLD, 0.3)), (0.5, house.GOLD),
                                       (1, house.GOLD_DEEP)])
        ctx.fill_preserve()
        house.source(ctx, house.shade(house.GOLD_DEEP, -0.3))
        ctx.set_line_width(1.5)
        ctx.stroke()
        house.rounded_rect(ctx, x + 5, y + 5, w - 10, h - 10, 13)
        house.vertical(ctx, y, y + h, [(0, house.WHITE), (0.3, house.CREAM), (1, house.PAPER_EDGE)])
        ctx.fill()
        # the category band, rounded at the top like the paper
        ctx.save()
        house.rounded_rect(ctx, x + 5, y + 5, w - 10, h - 10, 13)
        ctx.clip()
        ctx.rectangle(x + 5, y + 5, w - 10, HEADER - y - 3)
        house.vertical(ctx, y, HEADER, [(0, house.shade(colour, 0.3)), (1, house.shade(colour, -0.15))])
        ctx.fill()
        ctx.rectangle(x + 5, HEADER - 2, w - 10, 2)
        house.source(ctx, house.shade(colour, -0.45))
        ctx.fill()
        ctx.restore()
        house.gloss(ctx, x + 5, y + 5, w - 10, HEADER - y - 3, 12, 0.3)
        # the plate the category's name sits on
        house.rounded_rect(ctx, 64, 15, 292, 26, 13)
        house.source(ctx, house.CREAM)
        ctx.fill_preserve()
        house.source(ctx, house.shade(colour, -0.45))
        ctx.set_line_width(1.5)
        ctx.stroke()
        if category is None:
            house.orb(ctx, 38, 28, 17, house.GOLD, rim=house.GOLD_DEEP)
            symbols.draw_emblem(ctx, 38, 28, 11)
        else:
            symbols.draw_badge(ctx, category, 38, 28, 17)
        # a faint rule under the question's band
        ctx.rectangle(40, 128, CARD_W - 80, 1)
        house.source(ctx, house.PAPER_EDGE)
        ctx.fill()
        # the time bar's trough
        bx = (CARD_W - BAR_W) / 2
        house.rounded_rect(ctx, bx - 3, BAR_Y - 3, BAR_W + 6, BAR_H + 6, (BAR_H + 6) / 2)
        house.source(ctx, house.INK, 0.85)
        ctx.fill_preserve()
        house.source(ctx, house.shade(house.GOLD_DEEP, -0.3))
        ctx.set_line_width(1)
        ctx.stroke()

    return house.with_shadow(house.draw(CARD_W, CARD_H, paint))


def _answer_shape(ctx, drop=0):
    house.rounded_rect(ctx, PAD, PAD - 1 + drop, ANSWER_W - 2 * PAD, ANSWER_H - 2 * PAD - 2, 14)


def answer_face(state):
    fill = {"normal": house.WHITE, "hover": house.shade(house.GOLD, 0.75),
            "pressed": house.PAPER_EDGE, "disabled": house.shade(house.MIST, 0.55)}[state]
    rim = house.shade(house.MIST, -0.35) if state == "disabled" else house.GOLD_DEEP
    drop = 2 if state == "pressed" else 0

    def paint(ctx):
        _answer_shape(ctx, drop)
        house.vertical(ctx, PAD + drop, ANSWER_H - PAD, [(0, house.shade(fill, 0.2)), (1, house.shade(fill, -0.06))])
        ctx.fill_preserve()
        house.source(ctx, rim)
        ctx.set_line_width(2)
        ctx.stroke()
        house.gloss(ctx, PAD + 1, PAD + drop, ANSWER_W - 2 * PAD - 2, ANSWER_H - 2 * PAD - 4, 13,
                    0.1 if state == "pressed" else 0.4)

    return house.finish_button(house.draw(ANSWER_W, ANSWER_H, paint), state)


def answer_button():
    return house.stack([answer_face(s) for s in ("normal", "hover", "pressed", "disabled")])


def _mark(ctx, kind, cx, cy, r):
    """The sign at the right end of a marked answer: a tick or a cross on a ball, so the
    mark never relies on its colour."""
    house.orb(ctx, cx, cy, r, RIGHT if kind == "right" else WRONG, rim=house.INK, rim_width=1.5)
    house.source(ctx, house.WHITE)
    ctx.set_line_width(r * 0.32)
    ctx.set_line_cap(1)
    ctx.set_line_join(1)
    if kind == "right":
        ctx.move_to(cx - r * 0.45, cy + r * 0.02)
        ctx.line_to(cx - r * 0.1, cy + r * 0.38)
        ctx.line_to(cx + r * 0.48, cy - r * 0.36)
    else:
        for sx in (-1, 1):
            ctx.move_to(cx - r * 0.38 * sx, cy - r * 0.38)
            ctx.line_to(cx + r * 0.38 * sx, cy + r * 0.38)
    ctx.stroke()


def overlay(kind):
    """What lies over an answer: "click" a gold glow ring, "wrong" a red veil with a cross,
    "right" a green veil with a tick, "unpressed" the right answer's green ring with a tick,
    shown after a miss."""

    def paint(ctx):
        if kind == "click":
            _answer_shape(ctx)
            house.source(ctx, house.GOLD, 0.25)
            ctx.fill_preserve()
            house.source(ctx, house.GOLD)
            ctx.set_line_width(3)
            ctx.stroke()
            return
        colour = WRONG if kind == "wrong" else RIGHT
        _answer_shape(ctx)
        house.source(ctx, colour, 0.0 if kind == "unpressed" else 0.28)
        ctx.fill_preserve()
        house.source(ctx, house.shade(colour, -0.2))
        ctx.set_line_width(3)
        ctx.stroke()
        _mark(ctx, "wrong" if kind == "wrong" else "right", ANSWER_W - PAD - 17, ANSWER_H / 2 - 1, 11)

    image = house.draw(ANSWER_W, ANSWER_H, paint)
    return house.glow(image, house.GOLD, 2.5, 0.8) if kind == "click" else image


def floater(kind):
    """The big sign that pops up over the question: a tick for a right answer, a clock
    whose time has run out for a time-out."""

    def paint(ctx):
        c = FLOATER / 2
        if kind == "right":
            _mark(ctx, "right", c, c - 2, c - 8)
            return
        house.orb(ctx, c, c - 2, c - 8, house.MIST, rim=house.INK, rim_width=2)
        ctx.arc(c, c - 2, c - 16, 0, 2 * math.pi)
        house.source(ctx, house.WHITE)
        ctx.fill()
        house.source(ctx, house.INK)
        for hour in range(12):
            angle = hour * math.pi / 6
            inner = c - 22 if hour % 3 == 0 else c - 19
            ctx.move_to(c + inner * math.cos(angle), c - 2 + inner * math.sin(angle))
            ctx.line_to(c + (c - 17) * math.cos(angle), c - 2 + (c - 17) * math.sin(angle))
        ctx.set_line_width(1.5)
        ctx.stroke()
        # both hands at twelve: no time left
        ctx.set_line_cap(1)
        ctx.set_line_width(3)
        ctx.move_to(c, c - 2)
        ctx.line_to(c, c - 2 - (c - 24))
        ctx.stroke()
        ctx.arc(c, c - 2, 2.5, 0, 2 * math.pi)
        house.source(ctx, WRONG)
        ctx.fill()

    return house.with_shadow(house.draw(FLOATER, FLOATER, paint))


def time_bar():
    def paint(ctx):
        house.rounded_rect(ctx, 0, 0, BAR_W, BAR_H, BAR_H / 2)
        house.vertical(ctx, 0, BAR_H, [(0, house.shade(house.GOLD, 0.45)), (0.5, house.GOLD),
                                       (1, house.GOLD_DEEP)])
        ctx.fill()
        house.gloss(ctx, 0, 0, BAR_W, BAR_H, BAR_H / 2, 0.5)

    return house.draw(BAR_W, BAR_H, paint)


house.main({
    **{"media/images/question_%d.png" % c: functools.partial(card, c) for c in range(6)},
    "media/images/question_plain.png": functools.partial(card, None),
    "media/images/answer_button.png": answer_button,
    **{"media/images/answer_%s.png" % kind: functools.partial(overlay, kind)
       for kind in ("click", "wrong", "right", "unpressed")},
    "media/images/question_floater_right.png": functools.partial(floater, "right"),
    "media/images/question_floater_timeout.png": functools.partial(floater, "timeout"),
    "media/images/question_timebar.png": time_bar,
})
