"""The pictures of a turn on the game screen: the dot that marks each space of a path the
token can take, and the custom game's banner, which shows the number of players as that
many pawns on a gold badge (the time-attack banner's badge, game.py)."""

import math

import house

DOT_SIZE = 16  # the ball of 10 pixels, with room for its shadow
DOT_RADIUS = 5
BANNER_W, BANNER_H = 64, 64


def path_dot():
    # a small light ball with an ink rim, so it reads on every category's colour
    def paint(ctx):
        c = DOT_SIZE / 2
        house.orb(ctx, c, c - 1, DOT_RADIUS, house.CREAM, rim=house.INK, rim_width=1.2)

    return house.with_shadow(house.draw(DOT_SIZE, DOT_SIZE, paint), offset=(0, 2), blur=1.5)


def _pawn(ctx, cx, base, height, colour):
    # a pawn of height pixels standing on base: a round head over a flared body
    head = height * 0.2
    ctx.new_path()
    ctx.move_to(cx - height * 0.3, base)
    ctx.curve_to(cx - height * 0.3, base - height * 0.18, cx - height * 0.12, base - height * 0.3,
                 cx - height * 0.1, base - height * 0.55)
    ctx.arc(cx, base - height + head, head, math.radians(120), math.radians(60))
    ctx.curve_to(cx + height * 0.12, base - height * 0.3, cx + height * 0.3, base - height * 0.18,
                 cx + height * 0.3, base)
    ctx.close_path()
    house.vertical(ctx, base - height, base, [(0, house.shade(colour, 0.3)), (1, house.shade(colour, -0.25))])
    ctx.fill_preserve()
    house.source(ctx, house.shade(colour, -0.6))
    ctx.set_line_width(1.2)
    ctx.stroke()


def players_banner(players):
    # the custom game: as many pawns, in the players' colours, as there are players
    def paint(ctx):
        c, cy, r = BANNER_W / 2, BANNER_H / 2 + 1, 26
        house.orb(ctx, c, cy, r, house.GOLD, rim=house.GOLD_DEEP, rim_width=2)
        ctx.arc(c, cy, r - 5, 0, 2 * math.pi)
        house.source(ctx, house.CREAM)
        ctx.fill()
        height = (26, 24, 20, 18)[players - 1]
        spacing = (0, 14, 12, 10)[players - 1]
        for n in sorted(range(players), key=lambda n: -(0 < n < players - 1)):
            x = c + (n - (players - 1) / 2) * spacing
            # the middle pawns stand a little further back, so that a crowd stays readable
            lift = 3 if 0 < n < players - 1 else 0
            _pawn(ctx, x, cy + 12 - lift, height, house.CATEGORY_COLOURS[n])

    return house.with_shadow(house.draw(BANNER_W, BANNER_H, paint))


house.main(dict({"media/images/path_dot.png": path_dot},
                **{"media/images/gamemode_player%d.png" % n: (lambda n=n: players_banner(n)) for n in range(1, 5)}))
