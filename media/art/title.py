"""The title screen: its background (the whole 640 x 480 window) and the round start
button. The game's name and the invitation to play are labels over the background."""

import functools
import math
import random

from PIL import Image, ImageFilter

import house
import symbols

WIDTH, HEIGHT = 640, 480
EMBLEM = (320, 150, 104)  # centre and radius of the emblem; the title label goes below it


def sky(ctx):
    ctx.rectangle(0, 0, WIDTH, HEIGHT)
    house.radial(ctx, WIDTH / 2, EMBLEM[1], 40, 520,
                 [(0, house.shade(house.DUSK, 0.2)), (0.45, house.DUSK), (1, house.shade(house.NIGHT, -0.35))])
    ctx.fill()
    # soft rays behind the emblem
    ctx.save()
    ctx.translate(WIDTH / 2, EMBLEM[1])
    for ray in range(18):
        ctx.rotate(2 * math.pi / 18)
        ctx.move_to(0, 0)
        ctx.line_to(-40, -520)
        ctx.line_to(40, -520)
        ctx.close_path()
    house.radial(ctx, 0, 0, 60, 420, [(0, house.WHITE, 0.12), (1, house.WHITE, 0.0)])
    ctx.fill()
    ctx.restore()


def bokeh(image):
    # Floating category symbols, out of focus far away and sharper nearer.
    layer_far = house.draw(WIDTH, HEIGHT, functools.partial(_scatter, seed=7, count=26, size=(14, 26), alpha=0.18))
    layer_near = house.draw(WIDTH, HEIGHT, functools.partial(_scatter, seed=11, count=9, size=(30, 44), alpha=0.35))
    image = Image.alpha_composite(image, layer_far.filter(ImageFilter.GaussianBlur(2.5)))
    return Image.alpha_composite(image, layer_near.filter(ImageFilter.GaussianBlur(1.0)))


def _scatter(ctx, seed, count, size, alpha):
    rng = random.Random(seed)  # fixed seed: the same picture on every build
    ctx.push_group()
    for n in range(count):
        x, y = rng.uniform(20, WIDTH - 20), rng.uniform(20, HEIGHT - 20)
        if math.hypot(x - EMBLEM[0], (y - EMBLEM[1]) * 1.2) < EMBLEM[2] + 60 or (250 < y < 470 and abs(x - WIDTH / 2) < 210):
            continue
        category = n % 6
        radius = rng.uniform(*size) / 2
        house.source(ctx, house.CATEGORY_COLOURS[category], 0.8)
        ctx.arc(x, y, radius, 0, 2 * math.pi)
        ctx.fill()
        symbols.draw_symbol(ctx, category, x, y, radius * 1.3)
    ctx.pop_group_to_source()
    ctx.paint_with_alpha(alpha)


def stage(ctx):
    # a low glowing floor under the emblem, where the board will stand in the game
    house.ellipse(ctx, WIDTH / 2, 262, 190, 190 * 0.22)
    house.radial(ctx, WIDTH / 2, 262, 10, 190, [(0, house.GOLD, 0.35), (1, house.GOLD, 0.0)])
    ctx.fill()


def sparkles(ctx):
    # small four-pointed glints: a few bright ones near the emblem, fainter ones far off
    rng = random.Random(5)
    for n in range(22):
        angle, reach = rng.uniform(0, 2 * math.pi), rng.uniform(EMBLEM[2] + 20, 300)
        x, y = EMBLEM[0] + reach * math.cos(angle), EMBLEM[1] + reach * math.sin(angle) * 0.8
        if y > 250 or not (0 < x < WIDTH and 0 < y < HEIGHT):
            continue
        size = rng.uniform(3, 9) * (1.4 if reach < EMBLEM[2] + 70 else 1.0)
        ctx.save()
        ctx.translate(x, y)
        for point in range(8):
            reach_out = size if point % 2 == 0 else size * 0.2
            a = point * math.pi / 4 - math.pi / 2
            ctx.line_to(reach_out * math.cos(a), reach_out * math.sin(a))
        ctx.close_path()
        house.source(ctx, house.WHITE, rng.uniform(0.5, 0.9))
        ctx.fill()
        ctx.restore()


def vignette(ctx):
    ctx.rectangle(0, 0, WIDTH, HEIGHT)
    house.radial(ctx, WIDTH / 2, HEIGHT / 2, 250, 460, [(0, house.INK, 0.0), (1, house.INK, 0.55)])
    ctx.fill()


def background():
    image = house.draw(WIDTH, HEIGHT, sky)
    image = bokeh(image)
    image = Image.alpha_composite(image, house.draw(WIDTH, HEIGHT, stage))
    emblem = house.draw(WIDTH, HEIGHT, lambda ctx: symbols.draw_emblem(ctx, *EMBLEM))
    emblem = house.glow(emblem, house.GOLD, 14, 0.6)
    emblem = house.with_shadow(emblem, offset=(0, 8), blur=8, alpha=0.5)
    image = Image.alpha_composite(image, emblem)
    glints = house.draw(WIDTH, HEIGHT, sparkles)
    image = Image.alpha_composite(image, house.glow(glints, house.GOLD, 2, 0.5))
    image = Image.alpha_composite(image, house.draw(WIDTH, HEIGHT, vignette))
    return image, True


START = 92  # frame size of the start button


def start_face(state):
    base = {"normal": house.CATEGORY_COLOURS[1], "hover": house.shade(house.CATEGORY_COLOURS[1], 0.2),
            "pressed": house.shade(house.CATEGORY_COLOURS[1], -0.15), "disabled": house.MIST}[state]
    drop = 2 if state == "pressed" else 0

    def paint(ctx):
        c = START / 2
        ctx.arc(c, c - 2 + drop, 38, 0, 2 * math.pi)
        house.source(ctx, house.CREAM)
        ctx.fill_preserve()
        house.source(ctx, house.GOLD_DEEP)
        ctx.set_line_width(2)
        ctx.stroke()
        house.orb(ctx, c, c - 2 + drop, 32, base, rim=house.shade(base, -0.55), rim_width=2)
        ctx.move_to(c - 9, c - 19 + drop)
        ctx.line_to(c + 17, c - 2 + drop)
        ctx.line_to(c - 9, c + 15 + drop)
        ctx.close_path()
        house.source(ctx, house.WHITE)
        ctx.fill_preserve()
        house.source(ctx, house.shade(base, -0.55))
        ctx.set_line_width(2.5)
        ctx.stroke()

    face = house.draw(START, START, paint)
    if state == "hover":
        face = house.glow(face, house.GOLD, 3, 0.8)
    return house.with_shadow(face, offset=(0, 1 if state == "pressed" else 4))


house.main({
    "media/images/title_background.png": background,
    "media/images/button_start.png": lambda: house.stack(
        [start_face(s) for s in ("normal", "hover", "pressed", "disabled")]),
})
