"""The category badges: each category's colour as a shaded ball carrying its symbol."""

import functools

import house
import symbols

SIZE = 64


def badge(category):
    image = house.draw(SIZE, SIZE, lambda ctx: symbols.draw_badge(ctx, category, SIZE / 2, SIZE / 2 - 2, 27))
    return house.with_shadow(image)


house.main({"media/images/category_symbol_%d.png" % n: functools.partial(badge, n) for n in range(6)})
