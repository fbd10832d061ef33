#!/usr/bin/env python3
"""Draws the images of the sample data set. Run from anywhere; writes into the
repository's data/ and editor/ folders. Deterministic: the same files every run."""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from pngwriter import Canvas  # noqa: E402

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))


def out(rel):
    path = os.path.join(ROOT, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    return path


def tile(rel, base, spread, seed, detail=None):
    c = Canvas(64, 64)
    c.noise(base, spread, seed)
    if detail:
        detail(c)
    c.save(out(rel))


def grass_detail(c):
    import random
    rng = random.Random(7)
    for _ in range(40):
        x, y = rng.randrange(64), rng.randrange(64)
        c.line(x, y, x + rng.randint(-2, 2), y - rng.randint(2, 5), (40, 110, 30, 255))


def stone_detail(c):
    for y in range(0, 64, 16):
        c.fill_rect(0, y, 64, y + 1, (70, 70, 75, 255))
        off = 0 if (y // 16) % 2 == 0 else 16
        for x in range(off, 64, 32):
            c.fill_rect(x, y, x + 1, y + 16, (70, 70, 75, 255))


def main():
    # Tiles
    tile("data/maps/themes/test/rgrass.png", (60, 140, 50, 255), 18, 1, grass_detail)
    tile("data/maps/themes/test/dirt.png", (120, 85, 50, 255), 14, 2)
    tile("data/maps/themes/test/stone.png", (120, 120, 128, 255), 10, 3, stone_detail)
    tile("data/maps/themes/test/water.png", (40, 80, 170, 255), 12, 4)
    tile("data/maps/themes/forest/grass.png", (50, 120, 40, 255), 16, 5, grass_detail)
    tile("data/maps/themes/forest/moss.png", (70, 110, 60, 255), 20, 6)

    # Doodahs (decorative sprites with transparency)
    c = Canvas(64, 64)
    c.fill_circle(32, 36, 22, (110, 110, 115, 255))
    c.fill_circle(26, 30, 10, (150, 150, 155, 255))
    c.save(out("data/maps/doodahs/rock.png"))

    c = Canvas(64, 64)
    for (x, y, r) in [(22, 38, 14), (40, 36, 15), (31, 24, 14)]:
        c.fill_circle(x, y, r, (30, 100, 35, 255))
    c.save(out("data/maps/doodahs/bush.png"))

    c = Canvas(32, 32)
    c.line(16, 30, 16, 14, (40, 120, 40, 255), 2)
    for (x, y) in [(16, 8), (10, 12), (22, 12), (12, 4), (20, 4)]:
        c.fill_circle(x, y, 4, (220, 60, 120, 255))
    c.fill_circle(16, 9, 3, (250, 220, 60, 255))
    c.save(out("data/maps/doodahs/flower.png"))

    c = Canvas(128, 128)
    c.fill_rect(56, 70, 72, 124, (100, 65, 35, 255))
    c.fill_circle(64, 52, 44, (25, 90, 30, 255))
    c.fill_circle(50, 40, 18, (45, 120, 45, 255))
    c.save(out("data/maps/doodahs/tree.png"))

    # Walls
    c = Canvas(64, 64)
    c.noise((110, 100, 95, 255), 8, 11)
    stone_detail(c)
    c.outline_rect(0, 0, 64, 64, (50, 45, 40, 255), 2)
    c.save(out("data/physicals/walls/wall.png"))

    c = Canvas(64, 64, (255, 0, 255, 70))
    c.outline_rect(0, 0, 64, 64, (255, 0, 255, 200), 2)
    c.line(4, 4, 60, 60, (255, 0, 255, 200), 2)
    c.line(60, 4, 4, 60, (255, 0, 255, 200), 2)
    c.save(out("data/physicals/walls/invisible-wall.png"))

    # GUI
    c = Canvas(64, 64, (10, 10, 20, 210))
    c.fill_rect(0, 60, 64, 64, (120, 120, 160, 255))
    c.save(out("data/GUI/console.png"))

    c = Canvas(32, 32)
    c.fill_circle(16, 16, 14, (240, 200, 40, 230))
    c.line(16, 6, 16, 20, (60, 40, 0, 255), 3)
    c.fill_circle(16, 25, 2, (60, 40, 0, 255))
    c.save(out("data/GUI/hook-icon.png"))

    c = Canvas(32, 32)
    for i in range(14):
        c.fill_rect(0, i, 14 - i, i + 1, (255, 255, 255, 255))
    c.save(out("data/GUI/cur-0.png"))

    # Editor icons
    c = Canvas(24, 24)
    c.fill_rect(2, 6, 22, 20, (220, 180, 60, 255))
    c.fill_rect(2, 4, 10, 7, (220, 180, 60, 255))
    c.outline_rect(2, 6, 22, 20, (140, 100, 20, 255))
    c.save(out("editor/img/open.png"))

    c = Canvas(24, 24)
    c.line(5, 5, 19, 19, (200, 30, 30, 255), 3)
    c.line(19, 5, 5, 19, (200, 30, 30, 255), 3)
    c.save(out("editor/img/delete.png"))

    c = Canvas(24, 24)
    c.fill_rect(3, 3, 21, 21, (60, 90, 170, 255))
    c.fill_rect(7, 3, 17, 10, (230, 230, 235, 255))
    c.fill_rect(6, 14, 18, 21, (200, 200, 210, 255))
    c.save(out("editor/img/save.png"))


if __name__ == "__main__":
    main()
