#!/usr/bin/env python3
"""Draws the images of the sample data set. Run from anywhere; writes into the
repository's data/ and editor/ folders. Deterministic: the same files every run."""

import math
import os
import shutil
import random
import struct
import subprocess
import sys
import tempfile
import wave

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


def tileset(rel):
    """Four 64 x 64 tiles in one 128 x 128 sheet; the .atlas beside it names
    their cells."""
    c = Canvas(128, 128)
    cells = [((60, 140, 50, 255), 21), ((120, 85, 50, 255), 22),
             ((120, 120, 128, 255), 23), ((40, 80, 170, 255), 24)]
    for i, (base, seed) in enumerate(cells):
        cell = Canvas(64, 64)
        cell.noise(base, 12, seed)
        ox, oy = (i % 2) * 64, (i // 2) * 64
        for y in range(64):
            for x in range(64):
                c.set(ox + x, oy + y, cell.get(x, y))
    c.save(out(rel))
    atlas = os.path.splitext(out(rel))[0] + ".atlas"
    with open(atlas, "w", newline="\n") as f:
        f.write("# x y width height of each tile, in the order of their indexes\n")
        f.write("0 0 64 64\n64 0 64 64\n")
        f.write("// second row\n")
        f.write("0 64 64 64\n64 64 64 64\n")


def button(rel, top, bottom, border):
    c = Canvas(96, 32)
    for y in range(32):
        t = y / 31.0
        col = tuple(int(top[i] * (1 - t) + bottom[i] * t) for i in range(3)) + (255,)
        c.fill_rect(0, y, 96, y + 1, col)
    c.outline_rect(0, 0, 96, 32, border, 2)
    c.save(out(rel))


def write_wav(rel, rate, samples):
    """16-bit mono PCM."""
    with wave.open(out(rel), "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(rate)
        w.writeframes(b"".join(struct.pack("<h", max(-32767, min(32767, int(v * 32767)))) for v in samples))


def click_sound(rel):
    rate = 22050
    n = int(rate * 0.08)
    write_wav(rel, rate, [0.6 * math.sin(2 * math.pi * 1200 * i / rate) * (1 - i / n) ** 3 for i in range(n)])


def thud_sound(rel):
    """A low, short thud: the second of the sample sound effect's sounds."""
    rate = 22050
    n = int(rate * 0.15)
    write_wav(rel, rate, [0.7 * math.sin(2 * math.pi * 140 * i / rate) * (1 - i / n) ** 2 for i in range(n)])


def gui_click_ogg(rel):
    """A short wooden click as Ogg Vorbis: the WAV is drawn here and re-encoded
    by ogg-from-wav.cpp, which this builds with the system's compiler against
    the multimedia library."""
    compiler = shutil.which("c++")
    if not compiler:
        print("warning: no C++ compiler; %s not written" % rel, file=sys.stderr)
        return
    rate = 22050
    n = int(rate * 0.06)
    samples = [0.7 * (math.sin(2 * math.pi * 900 * i / rate) + 0.4 * math.sin(2 * math.pi * 2300 * i / rate))
               / 1.4 * math.exp(-i / (rate * 0.008)) for i in range(n)]
    with tempfile.TemporaryDirectory() as work:
        tool = os.path.join(work, "ogg-from-wav")
        source = os.path.join(os.path.dirname(os.path.abspath(__file__)), "ogg-from-wav.cpp")
        subprocess.run([compiler, "-std=c++17", "-O1", source, "-o", tool, "-lsfml-audio", "-lsfml-system"],
                       check=True)
        wav = os.path.join(work, "click.wav")
        with wave.open(wav, "wb") as w:
            w.setnchannels(1)
            w.setsampwidth(2)
            w.setframerate(rate)
            w.writeframes(b"".join(struct.pack("<h", int(v * 32767)) for v in samples))
        subprocess.run([tool, wav, out(rel)], check=True)


def solid(rel, width, height, rgba, border=None):
    """One colour, for pixel checks; an optional one-pixel border."""
    c = Canvas(width, height, rgba)
    if border:
        c.outline_rect(0, 0, width, height, border)
    c.save(out(rel))


def jpeg_pictures(pictures):
    """Pictures the screens name as JPEG: drawn as PNG, then re-encoded by
    jpg-from-png.cpp, built like ogg-from-wav.cpp."""
    compiler = shutil.which("c++")
    if not compiler:
        print("warning: no C++ compiler; %s not written" % ", ".join(rel for rel, _ in pictures), file=sys.stderr)
        return
    with tempfile.TemporaryDirectory() as work:
        tool = os.path.join(work, "jpg-from-png")
        source = os.path.join(os.path.dirname(os.path.abspath(__file__)), "jpg-from-png.cpp")
        subprocess.run([compiler, "-std=c++17", "-O1", source, "-o", tool, "-lsfml-graphics", "-lsfml-system"],
                       check=True)
        for rel, canvas in pictures:
            png = os.path.join(work, "picture.png")
            canvas.save(png)
            subprocess.run([tool, png, out(rel)], check=True)


def screen_pictures():
    """The in-game screens: ability bar and windows, tabs, boss bar, compass,
    controls help and game over."""
    solid("data/GUI/abilities-holder.png", 180, 60, (40, 30, 25, 220), (120, 90, 60, 255))
    solid("data/GUI/abilities-hover-border.png", 64, 64, (0, 0, 0, 0), (255, 230, 120, 255))
    solid("data/GUI/abilities_scroll_empty.png", 64, 64, (60, 60, 60, 255), (30, 30, 30, 255))
    solid("data/GUI/abilities_scroll_bought.png", 64, 64, (60, 150, 60, 255), (20, 80, 20, 255))
    solid("data/GUI/abilities_scroll_potential.png", 64, 64, (200, 170, 60, 255), (110, 90, 20, 255))
    solid("data/GUI/abilities-dependency-line.png", 32, 4, (220, 220, 220, 255))
    solid("data/GUI/bbtn-up.png", 96, 32, (70, 55, 40, 255), (150, 120, 80, 255))
    solid("data/GUI/bbtn-hover.png", 96, 32, (120, 95, 60, 255), (220, 190, 120, 255))
    solid("data/GUI/bbtn-down.png", 96, 32, (160, 70, 30, 255), (220, 190, 120, 255))
    solid("data/GUI/scrollbar-v.png", 16, 64, (120, 100, 70, 255))
    solid("data/GUI/scrollbar-handle.png", 16, 32, (70, 50, 30, 255))
    # Tooltips and the bestiary's page, which know it by this name: opaque
    # all the same, so that nothing they cover (the nodes of an ability tree,
    # their levels and lines, the slots of the ability bar, the buttons of a
    # menu) shows through them.
    solid("data/GUI/transparent-black.png", 32, 32, (0, 0, 0, 255))
    solid("data/GUI/btn-blank.png", 128, 32, (50, 50, 60, 255), (150, 150, 170, 255))
    solid("data/GUI/btn-blankd.png", 128, 32, (90, 90, 110, 255), (210, 210, 230, 255))
    solid("data/GUI/boss-hud/bg.png", 256, 16, (30, 10, 10, 255), (120, 40, 40, 255))
    solid("data/GUI/boss-hud/bar.png", 256, 16, (200, 30, 30, 255))
    c = Canvas(64, 64, (0, 0, 0, 0))
    c.fill_circle(32, 32, 31, (90, 70, 40, 255))
    c.fill_circle(32, 32, 27, (230, 220, 190, 255))
    c.save(out("data/GUI/compass-bg.png"))
    # Pointing up, so every turn shows.
    c = Canvas(64, 64, (0, 0, 0, 0))
    for y in range(6, 40):
        half = (y - 6) // 3
        c.fill_rect(32 - half, y, 33 + half, y + 1, (200, 30, 30, 255))
    c.fill_rect(29, 40, 36, 58, (60, 60, 60, 255))
    c.save(out("data/GUI/compass-arrow.png"))
    icons = (("fire", (230, 90, 30, 255)), ("spark", (240, 240, 90, 255)), ("mend", (60, 200, 90, 255)),
             ("slash", (200, 200, 210, 255)), ("tough", (150, 110, 70, 255)), ("channel", (120, 90, 230, 255)),
             ("homing", (240, 140, 40, 255)), ("chain", (140, 200, 255, 255)))
    for name, colour in icons:
        solid("data/GUI/icons/%s.png" % name, 48, 48, colour, (20, 20, 20, 255))
        grey = sum(colour[:3]) // 3
        solid("data/GUI/icons/%s-off.png" % name, 48, 48, (grey // 2, grey // 2, grey // 2, 255), (20, 20, 20, 255))
    paper = Canvas(256, 192)
    paper.noise((225, 210, 170, 255), 10, 33)
    gameover = Canvas(256, 192)
    gameover.noise((40, 10, 10, 255), 8, 34)
    gameover.fill_rect(40, 76, 216, 108, (170, 20, 20, 255))
    block_text(gameover, "GAME OVER", 49, 82, 3, (240, 222, 200, 255))
    # Behind the ability trees (their default background): dark, so the
    # trees' frames, lines and texts stand out.
    skills = Canvas(320, 240)
    skills.noise((38, 30, 44, 255), 8, 35)
    for y in range(240):
        for x in range(320):
            d = math.hypot((x - 160) / 160.0, (y - 120) / 120.0)
            if d > 0.7:
                k = max(0.55, 1.0 - (d - 0.7) * 0.8)
                p = skills.get(x, y)
                skills.set(x, y, [int(p[0] * k), int(p[1] * k), int(p[2] * k), 255])
    jpeg_pictures((("data/GUI/paper-bkg.jpg", paper), ("data/GUI/postmortem.jpg", gameover),
                   ("data/GUI/skills-bkg.jpg", skills)))


def short_song(rel):
    """Two seconds of a little tune: eight notes with soft attack and decay."""
    rate = 22050
    notes = [523.25, 587.33, 659.25, 783.99, 659.25, 587.33, 523.25, 392.00]
    per_note = rate // 4
    samples = []
    for f in notes:
        for i in range(per_note):
            env = min(1.0, i / 200.0) * (1 - i / per_note) ** 1.5
            samples.append(0.4 * env * (math.sin(2 * math.pi * f * i / rate)
                                        + 0.3 * math.sin(4 * math.pi * f * i / rate)))
    write_wav(rel, rate, samples)


def slow_song(rel):
    """Five seconds of a slower tune over a soft drone: long enough for the
    music player's three-second cross-fade to start before its end."""
    rate = 22050
    notes = [392.00, 440.00, 493.88, 440.00, 392.00, 329.63, 293.66, 329.63, 392.00, 392.00]
    per_note = rate // 2
    samples = []
    for n, f in enumerate(notes):
        for i in range(per_note):
            t = n * per_note + i
            env = min(1.0, i / 400.0) * (1 - i / per_note) ** 0.8
            drone = 0.1 * math.sin(2 * math.pi * 98.0 * t / rate)
            samples.append(0.35 * env * math.sin(2 * math.pi * f * i / rate) + drone)
    write_wav(rel, rate, samples)


def walker_sheet(rel, body=(70, 100, 190, 255)):
    """Four 64 x 64 frames of a little walker seen from above, side by side:
    the feet swing forward and back."""
    c = Canvas(256, 64)
    for i, swing in enumerate([0, 10, 0, -10]):
        ox = i * 64
        c.fill_circle(ox + 21, 32 - swing, 6, (60, 40, 30, 255))
        c.fill_circle(ox + 43, 32 + swing, 6, (60, 40, 30, 255))
        c.fill_circle(ox + 32, 32, 13, body)
        c.fill_circle(ox + 32, 22, 8, (230, 190, 150, 255))
    c.save(out(rel))


def gate_sheet(rel):
    """Four 64 x 64 frames of a gate seen from above, from shut to open: two
    wings that swing aside."""
    c = Canvas(256, 64)
    for i, gap in enumerate([0, 8, 16, 24]):
        ox = i * 64
        c.fill_rect(ox, 24, ox + 6, 40, (80, 80, 85, 255))
        c.fill_rect(ox + 58, 24, ox + 64, 40, (80, 80, 85, 255))
        c.fill_rect(ox + 6, 28, ox + 32 - gap, 36, (130, 90, 45, 255))
        c.fill_rect(ox + 32 + gap, 28, ox + 58, 36, (130, 90, 45, 255))
    c.save(out(rel))


def crate_break_sheet(rel):
    """Three 32 x 32 frames of the crate falling apart."""
    c = Canvas(96, 32)
    for i, spread in enumerate([2, 6, 10]):
        ox = i * 32
        for dx, dy in [(-1, -1), (1, -1), (-1, 1), (1, 1)]:
            x, y = ox + 16 + dx * (6 + spread), 16 + dy * (6 + spread)
            c.fill_rect(x - 5, y - 5, x + 5, y + 5, (150, 105, 55, 255 - 60 * i))
    c.save(out(rel))


def nest_sheet(rel):
    """Two 64 x 64 frames of a burrow: still, and stirring as a monster comes
    out."""
    c = Canvas(128, 64)
    for i, r in enumerate([22, 26]):
        ox = i * 64
        c.fill_circle(ox + 32, 32, r + 6, (100, 75, 45, 255))
        c.fill_circle(ox + 32, 32, r - 4, (35, 25, 15, 255))
    c.save(out(rel))


def potion(rel):
    c = Canvas(32, 32)
    c.fill_rect(13, 3, 19, 10, (200, 200, 210, 255))
    c.fill_circle(16, 20, 9, (200, 30, 40, 255))
    c.fill_circle(13, 17, 3, (250, 150, 150, 255))
    c.save(out(rel))


def hex_bolt(rel):
    """The hex the summoner and the warden hurl: a hexagon with a curling
    sigil, drawn light so that its template's tint colours it. The bullet
    spins in flight, so it has no front."""
    c = Canvas(32, 32)

    def corners(r, turn):
        return [(16 + r * math.cos(math.radians(60 * k + turn)),
                 16 + r * math.sin(math.radians(60 * k + turn))) for k in range(6)]

    def inside(x, y, polygon):
        hit = False
        for (ax, ay), (bx, by) in zip(polygon, polygon[1:] + polygon[:1]):
            if (ay > y) != (by > y) and x < ax + (y - ay) * (bx - ax) / (by - ay):
                hit = not hit
        return hit

    outer = corners(15, 30)
    inner = corners(12, 30)
    for y in range(32):
        for x in range(32):
            px, py = x + 0.5, y + 0.5
            if inside(px, py, inner):
                c.set(x, y, (150, 210, 150, 170))
            elif inside(px, py, outer):
                c.set(x, y, (240, 255, 240, 255))
    # The sigil: three arms that curl the way the hex spins.
    for arm in range(3):
        last = None
        for step in range(13):
            t = step / 12.0
            a = math.radians(120 * arm + 160 * t)
            point = (16 + 10 * t * math.cos(a), 16 + 10 * t * math.sin(a))
            if last:
                c.line(last[0], last[1], point[0], point[1], (70, 30, 90, 255), 2)
            last = point
    c.fill_circle(16, 16, 2.5, (240, 255, 240, 255))
    c.save(out(rel))


HUD = 180          # the HUD window's size in pixels; its pictures are drawn at it
HUD_CENTRE = 90.0


def pivot_angle(x, y, pivot):
    """The screen angle (degrees, 0 right, 90 down) of the pixel seen from the
    pivot, in 0..360."""
    return math.degrees(math.atan2(y + 0.5 - pivot[1], x + 0.5 - pivot[0])) % 360.0


def hud_band(c, inner, outer, colour, keep=lambda x, y: True, shade=True):
    """A ring between two radii round the HUD's centre, only where `keep`
    holds; lit from the top left unless shade is off."""
    for y in range(c.height):
        for x in range(c.width):
            d = math.hypot(x + 0.5 - HUD_CENTRE, y + 0.5 - HUD_CENTRE)
            if inner <= d <= outer and keep(x, y):
                k = 1.0
                if shade:
                    k = 0.75 + 0.5 * (outer - d) / max(1.0, outer - inner)
                c.blend(x, y, tuple(min(255, int(v * k)) for v in colour[:3]) + (colour[3],))


# The health and mana arcs are revealed by a sweep about the pivot (99, 81)
# from 60 to 240 degrees: a pixel shows once the sweep passes its angle, so
# the arcs lie between those angles (fill from the bottom round the left).
# The experience arc's sweep runs about the centre from 45 down to -95
# degrees (fills from the lower right up round the right).
def health_side(x, y):
    return 66.0 <= pivot_angle(x, y, (0.55 * HUD, 0.45 * HUD)) <= 234.0


# Capital letters of five by seven blocks, for the few words drawn into
# pictures (the game-over banner).
BLOCK_LETTERS = {
    "A": (".###.", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"),
    "E": ("#####", "#....", "#....", "####.", "#....", "#....", "#####"),
    "G": (".###.", "#...#", "#....", "#.###", "#...#", "#...#", ".###."),
    "M": ("#...#", "##.##", "#.#.#", "#.#.#", "#...#", "#...#", "#...#"),
    "O": (".###.", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."),
    "R": ("####.", "#...#", "#...#", "####.", "#.#..", "#..#.", "#...#"),
    "V": ("#...#", "#...#", "#...#", "#...#", "#...#", ".#.#.", "..#.."),
}


def block_text(c, text, x, y, scale, colour):
    """Draws text in BLOCK_LETTERS, each block scale pixels square, from the
    top left corner (x, y); a blank is as wide as a letter."""
    for letter in text:
        rows = BLOCK_LETTERS.get(letter, ())
        for row, line in enumerate(rows):
            for column, mark in enumerate(line):
                if mark == "#":
                    c.fill_rect(x + column * scale, y + row * scale, x + (column + 1) * scale,
                                y + (row + 1) * scale, colour)
        x += 6 * scale


def xp_side(x, y):
    a = pivot_angle(x, y, (HUD_CENTRE, HUD_CENTRE))
    return a >= 272.0 or a <= 38.0


def face(c, skin, band, hurt):
    """A head seen from the front in the middle of the HUD, hurt 0 (unhurt)
    to 4 (nearly dead)."""
    cx, cy = HUD_CENTRE, HUD_CENTRE + 4
    c.fill_circle(cx, cy, 36, skin)
    c.fill_rect(int(cx - 34), int(cy - 30), int(cx + 35), int(cy - 20), band)
    eye = (30, 25, 20, 255)
    for ex in (cx - 13, cx + 13):
        if hurt >= 4:
            c.line(ex - 5, cy - 9, ex + 5, cy + 1, eye, 2.5)
            c.line(ex - 5, cy + 1, ex + 5, cy - 9, eye, 2.5)
        else:
            c.fill_circle(ex, cy - 4, 4, eye)
    mouth = (120, 40, 40, 255)
    if hurt == 0:
        for i in range(-10, 11):
            c.fill_circle(cx + i, cy + 12 + (100 - i * i) / 25.0, 1.6, mouth)
    elif hurt == 1:
        c.line(cx - 10, cy + 15, cx + 10, cy + 15, mouth, 3)
    else:
        for i in range(-10, 11):
            c.fill_circle(cx + i, cy + 18 - (100 - i * i) / 25.0, 1.6, mouth)
    blood = (170, 10, 15, 255)
    if hurt >= 1:
        c.line(cx + 16, cy + 2, cx + 28, cy - 10, blood, 3)
    if hurt >= 2:
        c.fill_circle(cx - 18, cy + 8, 7, (120, 70, 150, 200))
        c.line(cx - 26, cy - 16, cx - 12, cy - 2, blood, 3)
    if hurt >= 3:
        for dx in (-20, 4, 22):
            c.line(cx + dx, cy - 18, cx + dx - 2, cy + 20, blood, 4)
    if hurt >= 4:
        c.fill_circle(cx + 6, cy + 26, 8, blood)


def hud_images(folder):
    """A round HUD: turning rings, a background with the empty arcs, the
    health, mana and experience arcs, a frame that lights up with unspent
    skill points, an avatar per player that looks worse the more the player
    is hurt, and one icon per sequence key."""
    for n, (radius, colour, notches) in enumerate([(86, (170, 130, 70, 255), 8), (68, (120, 140, 190, 255), 6),
                                                   (50, (200, 180, 120, 255), 3)], start=1):
        c = Canvas(HUD, HUD)

        def notch(x, y, count=notches):
            a = pivot_angle(x, y, (HUD_CENTRE, HUD_CENTRE))
            return (a * count / 360.0) % 1.0 > 0.18
        hud_band(c, radius - (3 if n == 1 else 1.2), radius + (2 if n == 1 else 1.2), colour, notch, n == 1)
        c.save(out(folder + "/circle%d.png" % n))

    c = Canvas(HUD, HUD)
    hud_band(c, 0, 83, (22, 22, 34, 215), shade=False)
    hud_band(c, 70, 80, (70, 30, 30, 255), health_side, False)
    hud_band(c, 58, 66, (30, 40, 80, 255), health_side, False)
    hud_band(c, 70, 80, (70, 60, 25, 255), xp_side, False)
    c.save(out(folder + "/bg.png"))

    for name, inner, outer, colour, side in [("hp", 70, 80, (215, 40, 40, 255), health_side),
                                             ("mana", 58, 66, (50, 100, 235, 255), health_side),
                                             ("mana-flared", 56, 68, (170, 235, 255, 255), health_side),
                                             ("xp", 70, 80, (235, 200, 40, 255), xp_side)]:
        c = Canvas(HUD, HUD)
        hud_band(c, inner, outer, colour, side)
        c.save(out(folder + "/" + name + ".png"))

    c = Canvas(HUD, HUD)
    hud_band(c, 81, 83, (150, 150, 165, 255), shade=False)
    c.save(out(folder + "/fg.png"))
    # Unspent skill points: the frame glows and a star stands at its foot (the
    # top is left to the name of the key that opens the ability window).
    c = Canvas(HUD, HUD)
    hud_band(c, 80, 85, (255, 215, 60, 255))
    for k in range(5):
        a = -math.pi / 2 + 2 * math.pi * k / 5
        c.line(HUD_CENTRE, 164, HUD_CENTRE + 12 * math.cos(a), 164 + 12 * math.sin(a), (255, 230, 90, 255), 4)
    c.save(out(folder + "/fg-flared.png"))

    for player, band in [(0, (190, 50, 50, 255)), (1, (60, 90, 190, 255))]:
        for hurt in range(5):
            c = Canvas(HUD, HUD)
            skin = [(235, 195, 160, 255), (230, 185, 150, 255), (220, 170, 140, 255), (205, 150, 125, 255),
                    (170, 175, 150, 255)][hurt]
            face(c, skin, band, hurt)
            c.save(out("%s/player%d/avatar%d.png" % (folder, player, hurt)))

    # One icon per sequence key, each its own colour and shape.
    shapes = [("q", (220, 60, 50, 255)), ("w", (60, 190, 80, 255)), ("e", (70, 120, 230, 255)),
              ("r", (235, 200, 50, 255))]
    for k, (key, colour) in enumerate(shapes):
        c = Canvas(24, 24)
        c.fill_circle(12, 12, 11.5, (20, 20, 25, 230))
        if k == 0:
            c.fill_circle(12, 12, 7, colour)
        elif k == 1:
            for y in range(5, 19):
                half = (y - 5) * 0.55
                c.fill_rect(int(12 - half), y, int(12 + half) + 1, y + 1, colour)
        elif k == 2:
            c.fill_rect(6, 6, 18, 18, colour)
        else:
            for y in range(4, 21):
                half = 8 - abs(y - 12)
                c.fill_rect(12 - half, y, 12 + half, y + 1, colour)
        c.save(out(folder + "/seq-%s.png" % key))


def torch_sheet(rel):
    """Three 32 x 48 frames of a torch whose flame flickers."""
    c = Canvas(96, 48)
    for i, (r, lean) in enumerate([(7, 0), (8, -2), (6, 2)]):
        ox = i * 32
        c.fill_rect(ox + 14, 22, ox + 18, 46, (110, 70, 30, 255))
        c.fill_circle(ox + 16 + lean, 16, r, (240, 120, 20, 230))
        c.fill_circle(ox + 16 + lean, 18, r - 3, (255, 230, 90, 255))
    c.save(out(rel))


# Graphical effects, particles and post-processing

def soft_dot(c, ox, oy, size, colour, hardness=1.0):
    """A round dot fading out toward its edge, in a size x size cell."""
    r = size / 2.0
    for y in range(size):
        for x in range(size):
            d = math.hypot(x + 0.5 - r, y + 0.5 - r) / r
            if d < 1.0:
                a = int(colour[3] * max(0.0, 1.0 - d ** (2.0 * hardness)))
                c.blend(ox + x, oy + y, colour[:3] + (a,))


def particle_sheet(rel):
    """Four 16 x 16 particles side by side: a soft dot, a small hard spark,
    a ring and a puff of smoke. Drawn white, so each system colours them."""
    c = Canvas(64, 16)
    soft_dot(c, 0, 0, 16, (255, 255, 255, 255), 0.6)
    soft_dot(c, 16 + 4, 4, 8, (255, 255, 255, 255), 2.0)
    for y in range(16):
        for x in range(16):
            d = math.hypot(x + 0.5 - 8, y + 0.5 - 8)
            if 4.5 <= d <= 7.5:
                a = int(255 * (1.0 - abs(d - 6.0) / 1.5))
                c.set(32 + x, y, (255, 255, 255, max(0, a)))
    rng = random.Random(48)
    for _ in range(6):
        cx, cy, r = rng.uniform(5, 11), rng.uniform(5, 11), rng.uniform(3, 5)
        for y in range(16):
            for x in range(16):
                d = math.hypot(x + 0.5 - cx, y + 0.5 - cy) / r
                if d < 1.0:
                    old = c.get(48 + x, y)
                    a = max(old[3], int(150 * (1.0 - d)))
                    c.set(48 + x, y, (255, 255, 255, a))
    c.save(out(rel))


def darken_image(rel):
    """The software light: white in the middle, darker toward the edges;
    multiplied over the screen. Symmetric top to bottom and left to right,
    so it reads the same whichever way a copy is turned."""
    size = 128
    c = Canvas(size, size)
    for y in range(size):
        for x in range(size):
            d = math.hypot((x + 0.5) / size - 0.5, (y + 0.5) / size - 0.5)
            v = int(255 * max(0.25, min(1.0, 1.15 - d * 1.4)))
            c.set(x, y, (v, v, v, 255))
    c.save(out(rel))


def hole_image(rel):
    """The hole: black over the screen but for a round opening in the middle
    whose edge blurs into the black. Stretched over the screen by the effect."""
    size = 128
    c = Canvas(size, size)
    for y in range(size):
        for x in range(size):
            d = math.hypot((x + 0.5) / size - 0.5, (y + 0.5) / size - 0.5)
            a = int(255 * max(0.0, min(1.0, (d - 0.3) / 0.1)))
            c.set(x, y, (0, 0, 0, a))
    c.save(out(rel))


def strip(rel, wavy):
    """A lightning strip: along the width, a bright core across the middle
    rows fading to nothing at the top and bottom."""
    w, h = 64, 32
    c = Canvas(w, h)
    for x in range(w):
        centre = h / 2.0 + (math.sin(x / w * 4 * math.pi) * 3.0 if wavy else 0.0)
        for y in range(h):
            d = abs(y + 0.5 - centre) / (h / 2.0)
            glow = max(0.0, 1.0 - d) ** 1.5
            core = max(0.0, 1.0 - d * 4.0)
            v = int(200 + 55 * core)
            c.set(x, y, (v, v, 255, int(255 * min(1.0, glow + core))))
    c.save(out(rel))


def ring(rel, colour, width, seed=None, spikes=0):
    """A 64 x 64 ring, optionally ragged (flames) or spiked (frost)."""
    c = Canvas(64, 64)
    rng = random.Random(seed) if seed is not None else None
    for y in range(64):
        for x in range(64):
            dx, dy = x + 0.5 - 32, y + 0.5 - 32
            d = math.hypot(dx, dy)
            a = math.atan2(dy, dx)
            outer = 30.0
            if spikes:
                outer -= 6.0 * (1.0 - abs(math.cos(a * spikes / 2.0)))
            if rng is not None:
                outer -= rng.uniform(0, 3)
            inner = outer - width
            if inner <= d <= outer:
                t = 1.0 - abs(d - (inner + outer) / 2.0) / (width / 2.0)
                c.set(x, y, colour[:3] + (int(colour[3] * max(0.0, t) ** 0.5),))
    c.save(out(rel))


def entangle(rel):
    """Green vines curling in from the edge."""
    c = Canvas(64, 64)
    for k in range(5):
        base = k * 2 * math.pi / 5
        for i in range(60):
            t = i / 60.0
            r = 30 - 22 * t
            a = base + t * 2.5
            c.fill_circle(32 + r * math.cos(a), 32 + r * math.sin(a), 2.6 - t, (40, 140, 40, 235))
        c.fill_circle(32 + 18 * math.cos(base + 1.0), 32 + 18 * math.sin(base + 1.0), 3, (70, 180, 60, 255))
    c.save(out(rel))


def item_circle(rel):
    """A golden circle with eight marks, under a dropped item."""
    c = Canvas(64, 64)
    ring_canvas_circle(c, (240, 200, 60, 230), 29, 2)
    ring_canvas_circle(c, (240, 200, 60, 160), 23, 1)
    for k in range(8):
        a = k * math.pi / 4
        c.fill_circle(32 + 26 * math.cos(a), 32 + 26 * math.sin(a), 2, (255, 240, 150, 255))
    c.save(out(rel))


def ring_canvas_circle(c, colour, r, width):
    for y in range(c.height):
        for x in range(c.width):
            d = math.hypot(x + 0.5 - c.width / 2.0, y + 0.5 - c.height / 2.0)
            if abs(d - r) <= width / 2.0 + 0.5:
                c.blend(x, y, colour)


def magic_circle(rel, points, step, colour):
    """A circle around a star polygon of `points` corners joined every
    `step`-th; five of them with different figures."""
    c = Canvas(64, 64)
    ring_canvas_circle(c, colour, 29, 2)
    corners = [(32 + 26 * math.sin(2 * math.pi * k / points), 32 - 26 * math.cos(2 * math.pi * k / points))
               for k in range(points)]
    for k in range(points):
        x0, y0 = corners[k]
        x1, y1 = corners[(k + step) % points]
        c.line(x0, y0, x1, y1, colour, 1.5)
    c.save(out(rel))


def blood(rel, seed):
    """A red splat: one blot and drops thrown around it."""
    c = Canvas(64, 64)
    rng = random.Random(seed)
    c.fill_circle(32, 32, rng.uniform(9, 13), (140, 10, 15, 230))
    for _ in range(14):
        a = rng.uniform(0, 2 * math.pi)
        d = rng.uniform(8, 26)
        c.fill_circle(32 + d * math.cos(a), 32 + d * math.sin(a), rng.uniform(1.5, 4.5), (160, 15, 20, 220))
    c.save(out(rel))


EXPLOSION_ROWS = [("test", (255, 170, 40)), ("green", (90, 230, 80)), ("blue", (80, 150, 255))]


def explosion_sheet(rel):
    """Every effect animation on one 512 x 256 sheet of 64 x 64 frames: a
    row of eight growing, fading explosion frames for each colour, and a row
    of a pulsing meditation aura."""
    c = Canvas(512, 256)
    for row, (_, colour) in enumerate(EXPLOSION_ROWS):
        for i in range(8):
            ox, oy = i * 64, row * 64
            t = (i + 1) / 8.0
            r = 8 + 22 * t
            fade = 1.0 - 0.8 * t
            sub = Canvas(64, 64)
            soft_dot(sub, 32 - int(r), 32 - int(r), int(2 * r), colour + (int(255 * fade),), 0.8)
            soft_dot(sub, 32 - int(r / 2), 32 - int(r / 2), int(r), (255, 250, 220, int(255 * fade)), 0.8)
            for y in range(64):
                for x in range(64):
                    c.set(ox + x, oy + y, sub.get(x, y))
    for i in range(8):
        ox, oy = i * 64, 192
        r = 20 + 6 * math.sin(i / 8.0 * 2 * math.pi)
        sub = Canvas(64, 64)
        ring_canvas_circle(sub, (150, 200, 255, 200), r, 4)
        ring_canvas_circle(sub, (220, 240, 255, 150), r - 6, 2)
        for y in range(64):
            for x in range(64):
                c.set(ox + x, oy + y, sub.get(x, y))
    c.save(out(rel))


ANIMS_MARK = "// Effect animations, written by scripts/sample-data/generate.py from here on.\n"


def effect_animations(rel, sheet):
    """The graphical effects' animations at the end of all.anims, all on the
    explosion sheet: sixteen explosions and fourteen mini ones (half size) in
    each colour, and the meditation aura."""
    lines = [ANIMS_MARK]
    for row, (colour, _) in enumerate(EXPLOSION_ROWS):
        top, bottom = row * 64, row * 64 + 64
        for k in range(1, 17):
            lines.append("\ncore/anim/effects/%s-explosions/%d\n{\n" % (colour, k))
            duration = 0.08 + 0.01 * (k % 4)
            for i in range(8):
                flip = " %d %d 1" % (i * 64 + 32, top + 32) if k > 8 else ""
                lines.append("\t%.2f \"%s\" %d %d %d %d%s\n" % (duration, sheet, i * 64, top, i * 64 + 64, bottom, flip))
            lines.append("}\n")
        for k in range(1, 15):
            lines.append("\ncore/anim/effects/%s-explosions/mini/%d\n{\n" % (colour, k))
            duration = 0.08 + 0.01 * (k % 3)
            for i in range(8):
                lines.append("\t%.2f \"%s\" %d %d %d %d %d %d %d 32 32\n"
                             % (duration, sheet, i * 64, top, i * 64 + 64, bottom, i * 64 + 32, top + 32, k > 7))
            lines.append("}\n")
    lines.append("\ncore/anim/effects/meditation\n{\n")
    for i in range(8):
        lines.append("\t0.12 \"%s\" %d 192 %d 256\n" % (sheet, i * 64, i * 64 + 64))
    lines.append("}\n")
    path = out(rel)
    with open(path, encoding="utf-8") as f:
        text = f.read()
    if ANIMS_MARK in text:
        text = text[:text.index(ANIMS_MARK)]
    text = text.rstrip("\n") + "\n\n"
    with open(path, "w", encoding="utf-8", newline="\n") as f:
        f.write(text + "".join(lines))


def effects_data():
    particle_sheet("data/particles/particles.png")
    darken_image("data/effects/postfx/darken.png")
    hole_image("data/effects/postfx/hole.png")
    strip("data/effects/lightning.png", False)
    strip("data/effects/straight-lightning.png", True)
    ring("data/effects/wave.png", (255, 255, 255, 230), 6)
    ring("data/effects/firecircle.png", (255, 140, 30, 240), 10, seed=9)
    ring("data/effects/frost-wave.png", (230, 245, 255, 240), 8, spikes=12)
    entangle("data/effects/entangle.png")
    item_circle("data/effects/item-circle.png")
    for n, (points, step, colour) in enumerate([(3, 1, (120, 180, 255, 230)), (4, 1, (180, 120, 255, 230)),
                                                (5, 2, (255, 120, 200, 230)), (6, 2, (120, 255, 200, 230)),
                                                (8, 3, (255, 220, 120, 230))], start=1):
        magic_circle("data/effects/magic/magiccircle%d.png" % n, points, step, colour)
    for n in range(1, 5):
        blood("data/effects/blood/blood%d.png" % n, 60 + n)
    explosion_sheet("data/effects/explosions.png")
    effect_animations("data/physicals/all.anims", "data/effects/explosions.png")


def blend_mask(rel):
    """A mask of the random map generator: red, green and blue carry the
    weights of the top-left, top-right and bottom-left tiles on top of the
    bottom-right weight, which is one minus alpha. The corners meet along a
    wavy seam rather than a straight gradient."""
    c = Canvas(64, 64)
    for y in range(64):
        for x in range(64):
            wave = 0.08 * math.sin(y / 5.0) + 0.06 * math.sin(x / 7.0 + 1.3)
            u = min(1.0, max(0.0, x / 63.0 + wave))
            v = min(1.0, max(0.0, y / 63.0 - wave))
            u = u * u * (3 - 2 * u)
            v = v * v * (3 - 2 * v)
            weights = [(1 - u) * (1 - v), u * (1 - v), (1 - u) * v, u * v]
            e = weights[3]
            rgb = [int(round(min(1.0, w + e) * 255)) for w in weights[:3]]
            c.set(x, y, (rgb[0], rgb[1], rgb[2], int(round((1 - e) * 255))))
    c.save(out(rel))


def main():
    # Tiles
    tile("data/maps/themes/test/rgrass.png", (60, 140, 50, 255), 18, 1, grass_detail)
    tile("data/maps/themes/test/dirt.png", (120, 85, 50, 255), 14, 2)
    tile("data/maps/themes/test/stone.png", (120, 120, 128, 255), 10, 3, stone_detail)
    tile("data/maps/themes/test/water.png", (40, 80, 170, 255), 12, 4)
    tile("data/maps/themes/forest/grass.png", (50, 120, 40, 255), 16, 5, grass_detail)
    tile("data/maps/themes/forest/moss.png", (70, 110, 60, 255), 20, 6)

    tileset("data/maps/themes/test/tileset.png")

    # The random map generator's blending mask, outside the palette folders
    blend_mask("data/maps/masks/mask0.png")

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

    # Sample physicals' sprites and animation frames (data/physicals/all.anims)
    walker_sheet("data/physicals/sample/walker.png")
    torch_sheet("data/physicals/sample/torch.png")
    walker_sheet("data/physicals/sample/villager.png", (70, 150, 80, 255))
    walker_sheet("data/player/hero.png", (190, 60, 60, 255))
    gate_sheet("data/physicals/doors/gate.png")
    crate_break_sheet("data/physicals/sample/crate-break.png")
    nest_sheet("data/physicals/lairs/nest.png")
    potion("data/items/potion.png")
    hud_images("data/GUI/hud")
    effects_data()

    c = Canvas(32, 32)
    c.fill_rect(2, 2, 30, 30, (150, 105, 55, 255))
    c.outline_rect(2, 2, 30, 30, (90, 60, 25, 255), 2)
    c.line(4, 4, 28, 28, (90, 60, 25, 255), 2)
    c.line(28, 4, 4, 28, (90, 60, 25, 255), 2)
    c.save(out("data/physicals/sample/crate.png"))

    # The bolt points up: a physical's picture faces up at rotation 0, and
    # the bolt is turned to the direction of its flight.
    c = Canvas(32, 64)
    c.fill_rect(14, 20, 18, 64, (120, 90, 60, 255))
    for i in range(12):
        c.fill_rect(4 + i, 19 - i, 28 - i, 20 - i, (200, 200, 210, 255))
    c.fill_rect(8, 56, 24, 64, (200, 40, 40, 255))
    c.save(out("data/physicals/sample/arrow.png"))

    hex_bolt("data/physicals/sample/hex.png")

    # GUI
    # Light, because the console writes in black; the border stays below its
    # sixteenth line.
    c = Canvas(64, 64, (226, 222, 208, 235))
    c.fill_rect(0, 63, 64, 64, (90, 90, 120, 255))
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

    button("data/GUI/btn-up.png", (90, 90, 120), (50, 50, 75), (160, 160, 200, 255))
    button("data/GUI/btn-hover.png", (120, 120, 160), (70, 70, 105), (220, 220, 255, 255))

    # Widget pictures in plain colours, so what a screen shows can be told
    # apart pixel by pixel.
    solid("data/GUI/btn-down.png", 96, 32, (200, 120, 40, 255))
    solid("data/GUI/checkbox-true.png", 32, 32, (40, 180, 60, 255))
    solid("data/GUI/checkbox-false.png", 32, 32, (180, 40, 40, 255))
    solid("data/GUI/window-bg.png", 64, 64, (30, 35, 60, 230), (120, 130, 180, 255))
    solid("data/GUI/scroll-track.png", 16, 64, (60, 60, 70, 255))
    solid("data/GUI/scroll-handle.png", 16, 32, (170, 170, 190, 255))
    solid("data/GUI/progress-fill.png", 128, 16, (220, 180, 30, 255))
    solid("data/GUI/key-reader.png", 96, 32, (70, 70, 110, 255))
    solid("data/GUI/key-reader-hover.png", 96, 32, (100, 100, 160, 255))
    solid("data/GUI/key-reader-waiting.png", 96, 32, (160, 60, 160, 255))
    solid("data/GUI/abi-bar/abi-bar-scroll.png", 64, 64, (90, 70, 50, 255))
    solid("data/GUI/abi-bar/abi-bar-scroll-hl.png", 64, 64, (230, 200, 90, 255))
    screen_pictures()

    # Sounds and music
    click_sound("data/sounds/click.wav")
    thud_sound("data/sounds/thud.wav")
    gui_click_ogg("data/sounds/GUI_klik.ogg")
    short_song("data/music/tune.wav")
    slow_song("data/music/stroll.wav")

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

    achievement_images()
    cutscene_pictures()
    menu_pictures()


def cutscene_pictures():
    """The sample cutscene's two pictures and the subtitle panel behind
    cutscene texts and conversations."""
    c = Canvas(64, 32, (10, 10, 20, 200))
    c.outline_rect(0, 0, 64, 32, (150, 140, 110, 255))
    c.save(out("data/cutscene/bg.png"))

    c = Canvas(256, 192, (40, 70, 130, 255))
    c.fill_rect(0, 120, 256, 192, (50, 110, 50, 255))
    c.fill_circle(190, 50, 24, (250, 220, 90, 255))
    c.fill_rect(40, 80, 100, 130, (120, 80, 50, 255))
    c.save(out("data/cutscene/sample-1.png"))

    c = Canvas(256, 192, (20, 20, 50, 255))
    c.fill_rect(0, 130, 256, 192, (30, 60, 30, 255))
    c.fill_circle(60, 45, 18, (230, 230, 240, 255))
    c.fill_rect(150, 70, 220, 135, (90, 90, 100, 255))
    c.save(out("data/cutscene/sample-2.png"))


def menu_pictures():
    """The menu screens: buttons, check boxes and lists, backgrounds, the
    loading screen's rings, an empty save slot and the grid frames."""
    solid("data/GUI/alt/btn-up.png", 128, 32, (150, 110, 40, 255), (240, 210, 120, 255))
    solid("data/GUI/droplist.png", 128, 24, (45, 45, 55, 255), (150, 150, 170, 255))
    solid("data/GUI/droplistd.png", 128, 24, (80, 80, 100, 255), (210, 210, 230, 255))
    solid("data/GUI/droplist-option.png", 128, 24, (35, 35, 45, 255), (110, 110, 130, 255))
    solid("data/GUI/droplist-optiond.png", 128, 24, (70, 70, 90, 255), (190, 190, 210, 255))
    solid("data/GUI/scrollbar.png", 64, 16, (120, 100, 70, 255))
    solid("data/GUI/empty-save-slot.png", 64, 48, (30, 30, 35, 255), (90, 90, 100, 255))
    solid("data/GUI/achievements/default.png", 64, 64, (50, 50, 50, 255), (120, 120, 120, 255))
    solid("data/GUI/bestiary/background.png", 64, 64, (40, 30, 20, 255), (160, 120, 70, 255))
    for n, (colour, spikes) in enumerate([((200, 160, 60, 255), 0), ((120, 160, 220, 255), 6),
                                          ((220, 90, 60, 255), 3), ((240, 240, 240, 255), 0)], start=1):
        c = Canvas(128, 128)
        radius = 60 - 12 * (n - 1)
        ring_canvas_circle(c, colour, radius, 4)
        for k in range(spikes):
            a = 2 * math.pi * k / spikes
            c.line(int(64 + (radius - 8) * math.cos(a)), int(64 + (radius - 8) * math.sin(a)),
                   int(64 + radius * math.cos(a)), int(64 + radius * math.sin(a)), colour, 3)
        if n == 4:
            c.fill_circle(64, 64, 12, colour)
        c.save(out("data/GUI/loading-screen-p%d.png" % n))
    backgrounds = []
    for rel, base, seed in [("data/GUI/bg-mainmenu.jpg", (40, 35, 60, 255), 11),
                            ("data/GUI/bg-options.jpg", (35, 45, 40, 255), 12),
                            ("data/GUI/loading-screen.jpg", (20, 20, 30, 255), 13)]:
        c = Canvas(320, 240)
        c.noise(base, 18, seed)
        backgrounds.append((rel, c))
    jpeg_pictures(backgrounds)


def achievement_images():
    """The pictures of data/achievements.xml: a coloured badge each."""
    for rel, colour in [("data/GUI/ach/first-blood.png", (190, 40, 40, 255)),
                        ("data/GUI/ach/cheater.png", (120, 120, 135, 255))]:
        c = Canvas(64, 64)
        c.fill_circle(32, 32, 28, (60, 50, 30, 255))
        c.fill_circle(32, 32, 24, colour)
        c.fill_circle(32, 32, 10, (240, 220, 120, 255))
        c.save(out(rel))


if __name__ == "__main__":
    main()
