"""The game screen: its background (the whole 640 x 480 window: the 500 x 400 game area
where the board and the dialogs sit, the players' column on the right and the status
strip below), the round pause and menu buttons in their four states, and the banner of
the time-attack mode. The status text and the players' names are labels over it."""

import math

import house

WIDTH, HEIGHT = 640, 480
AREA_W, AREA_H = 500, 400  # the game area, from the top-left corner
COLUMN_X = AREA_W           # the players' column, to the window's right edge
STRIP_Y = AREA_H            # the status strip, along the bottom


def _backdrop(ctx):
    ctx.rectangle(0, 0, WIDTH, HEIGHT)
    house.vertical(ctx, 0, HEIGHT, [(0, house.shade(house.NIGHT, 0.08)), (1, house.shade(house.NIGHT, -0.3))])
    ctx.fill()


def _table(ctx):
    # the board's table: a soft pool of light in the middle of the game area
    house.rounded_rect(ctx, 8, 8, AREA_W - 16, AREA_H - 16, 22)
    house.radial(ctx, AREA_W / 2, AREA_H / 2, 20, 300,
                 [(0, house.shade(house.DUSK, 0.15)), (0.7, house.DUSK), (1, house.shade(house.DUSK, -0.25))])
    ctx.fill_preserve()
    house.source(ctx, house.GOLD_DEEP, 0.9)
    ctx.set_line_width(2)
    ctx.stroke()
    house.rounded_rect(ctx, 12, 12, AREA_W - 24, AREA_H - 24, 18)
    house.source(ctx, house.GOLD, 0.25)
    ctx.set_line_width(1)
    ctx.stroke()
    # faint category rays from the middle, where the hub stands
    ctx.save()
    house.rounded_rect(ctx, 12, 12, AREA_W - 24, AREA_H - 24, 18)
    ctx.clip()
    for category, colour in enumerate(house.CATEGORY_COLOURS):
        a = category * math.pi / 3 - math.pi / 2
        ctx.move_to(AREA_W / 2, AREA_H / 2)
        ctx.arc(AREA_W / 2, AREA_H / 2, 360, a - 0.16, a + 0.16)
        ctx.close_path()
        house.radial(ctx, AREA_W / 2, AREA_H / 2, 30, 330, [(0, colour, 0.16), (1, colour, 0.0)])
        ctx.fill()
    ctx.restore()


def _column(ctx):
    # the players' column: bare, as the panels' places change with the number of players
    x, w = COLUMN_X + 6, WIDTH - COLUMN_X - 12
    house.rounded_rect(ctx, x, 8, w, AREA_H - 16, 14)
    house.vertical(ctx, 8, AREA_H - 8, [(0, house.shade(house.NIGHT, 0.2)), (1, house.shade(house.NIGHT, -0.1))])
    ctx.fill_preserve()
    house.source(ctx, house.GOLD_DEEP, 0.7)
    ctx.set_line_width(1.5)
    ctx.stroke()


def _strip(ctx):
    # the status strip: a paper band for the status text, room on the right for the
    # buttons and the speaker
    house.rounded_rect(ctx, 8, STRIP_Y + 10, 452, 60, 16)
    house.vertical(ctx, STRIP_Y + 10, STRIP_Y + 70, [(0, house.CREAM), (1, house.PAPER_EDGE)])
    ctx.fill_preserve()
    house.source(ctx, house.GOLD_DEEP)
    ctx.set_line_width(2)
    ctx.stroke()
    house.gloss(ctx, 9, STRIP_Y + 11, 450, 58, 15, 0.4)
    house.rounded_rect(ctx, 470, STRIP_Y + 10, WIDTH - 478, 60, 16)
    house.source(ctx, house.INK, 0.35)
    ctx.fill_preserve()
    house.source(ctx, house.GOLD_DEEP, 0.7)
    ctx.set_line_width(1.5)
    ctx.stroke()


def background():
    image = house.draw(WIDTH, HEIGHT, _backdrop)
    for layer in (_table, _column, _strip):
        image = house.Image.alpha_composite(image, house.with_shadow(house.draw(WIDTH, HEIGHT, layer)))
    return image, True


ROUND = 48  # frame size of the round buttons
ROUND_R = 18


def round_face(state, symbol):
    base = {"normal": house.DUSK, "hover": house.shade(house.DUSK, 0.25),
            "pressed": house.shade(house.DUSK, -0.15), "disabled": house.MIST}[state]
    ink = house.shade(house.MIST, -0.35) if state == "disabled" else house.WHITE
    drop = 2 if state == "pressed" else 0

    def paint(ctx):
        c = ROUND / 2
        cy = c - 2 + drop
        ctx.arc(c, cy, ROUND_R + 3, 0, 2 * math.pi)
        house.source(ctx, house.GOLD if state != "disabled" else house.shade(house.MIST, 0.2))
        ctx.fill()
        house.orb(ctx, c, cy, ROUND_R, base, rim=house.shade(base, -0.5), rim_width=1.5)
        house.source(ctx, ink)
        symbol(ctx, c, cy)

    return house.finish_button(house.draw(ROUND, ROUND, paint), state)


def pause_symbol(ctx, cx, cy):
    for dx in (-5.5, 2):
        house.rounded_rect(ctx, cx + dx, cy - 8, 3.5, 16, 1.2)
        ctx.fill()


def menu_symbol(ctx, cx, cy):
    for dy in (-6.5, -1, 4.5):
        house.rounded_rect(ctx, cx - 8, cy + dy, 16, 3, 1.2)
        ctx.fill()


def round_button(symbol):
    return house.stack([round_face(s, symbol) for s in ("normal", "hover", "pressed", "disabled")])


BANNER_W, BANNER_H = 64, 64


def time_attack_banner():
    # the time-attack mode: a stopwatch badge in the table's top-left corner
    def paint(ctx):
        c, cy, r = BANNER_W / 2, BANNER_H / 2 + 3, 22
        house.rounded_rect(ctx, c - 5, cy - r - 9, 10, 7, 2)
        house.source(ctx, house.GOLD_DEEP)
        ctx.fill()
        house.orb(ctx, c, cy, r, house.GOLD, rim=house.GOLD_DEEP, rim_width=2)
        ctx.arc(c, cy, r - 6, 0, 2 * math.pi)
        house.source(ctx, house.CREAM)
        ctx.fill()
        # a quarter of the dial gone: time running
        ctx.move_to(c, cy)
        ctx.arc(c, cy, r - 8, -math.pi / 2, 0)
        ctx.close_path()
        house.source(ctx, house.CATEGORY_COLOURS[5], 0.85)
        ctx.fill()
        house.source(ctx, house.INK)
        ctx.set_line_width(2.2)
        ctx.move_to(c, cy)
        ctx.line_to(c, cy - (r - 9))
        ctx.move_to(c, cy)
        ctx.line_to(c + (r - 11), cy)
        ctx.stroke()
        ctx.arc(c, cy, 2.2, 0, 2 * math.pi)
        ctx.fill()

    return house.with_shadow(house.draw(BANNER_W, BANNER_H, paint))


house.main({
    "media/images/game_background.png": background,
    "media/images/button_pause.png": lambda: round_button(pause_symbol),
    "media/images/button_menu.png": lambda: round_button(menu_symbol),
    "media/images/gamemode_timeattack.png": time_attack_banner,
})
