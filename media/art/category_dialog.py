"""The buttons of the category choice on the hub: one per category, a rounded bar in a
light tint of the category's colour with the category's badge at its left end, so the
choice reads by symbol as well as by colour. The category's name is a label of the
dialog, drawn over the free part of the bar. Four frames stacked: normal, hover,
pressed and disabled."""

import functools

import house
import symbols

WIDTH, HEIGHT = 228, 44
MARGIN = 4  # room for the shadow and the hover glow around the shape
BADGE = 14


def face(category, state):
    colour = house.CATEGORY_COLOURS[category]
    w, h = WIDTH - 2 * MARGIN, HEIGHT - 2 * MARGIN - 2
    radius = h / 2
    light = {"normal": house.mix(colour, house.WHITE, 0.62), "hover": house.mix(colour, house.WHITE, 0.78),
             "pressed": house.mix(colour, house.WHITE, 0.5), "disabled": house.MIST}[state]
    rim = house.shade(colour, -0.45) if state != "disabled" else house.shade(house.MIST, -0.35)
    drop = 2 if state == "pressed" else 0

    def paint(ctx):
        x, y = MARGIN, MARGIN + drop
        house.rounded_rect(ctx, x, y, w, h, radius)
        house.vertical(ctx, y, y + h, [(0, house.shade(light, 0.3)), (0.55, light), (1, house.shade(light, -0.12))])
        ctx.fill_preserve()
        house.source(ctx, rim)
        ctx.set_line_width(2)
        ctx.stroke()
        house.gloss(ctx, x + 1, y + 1, w - 2, h - 2, radius - 1, 0.1 if state == "pressed" else 0.4)
        if state == "disabled":
            house.orb(ctx, x + radius, y + h / 2, BADGE, house.MIST, rim=house.shade(house.MIST, -0.35))
        else:
            symbols.draw_badge(ctx, category, x + radius, y + h / 2, BADGE)

    return house.finish_button(house.draw(WIDTH, HEIGHT, paint), state)


def button(category):
    return house.stack([face(category, s) for s in ("normal", "hover", "pressed", "disabled")])


house.main({"media/images/button_category_%d.png" % n: functools.partial(button, n) for n in range(6)})
