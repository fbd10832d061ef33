"""A tiny PNG writer (RGBA, 8 bits per channel) and drawing helpers for the
sample data set. Pure Python, so generating the images needs nothing beyond
the interpreter."""

import math
import random
import struct
import zlib


class Canvas:
    def __init__(self, width, height, fill=(0, 0, 0, 0)):
        self.width = width
        self.height = height
        self.pixels = [list(fill) for _ in range(width * height)]

    def get(self, x, y):
        return self.pixels[y * self.width + x]

    def set(self, x, y, rgba):
        if 0 <= x < self.width and 0 <= y < self.height:
            self.pixels[y * self.width + x] = list(rgba)

    def blend(self, x, y, rgba):
        if not (0 <= x < self.width and 0 <= y < self.height):
            return
        dst = self.pixels[y * self.width + x]
        a = rgba[3] / 255.0
        out_a = a + dst[3] / 255.0 * (1 - a)
        if out_a <= 0:
            self.pixels[y * self.width + x] = [0, 0, 0, 0]
            return
        out = [int(round((rgba[i] * a + dst[i] * dst[3] / 255.0 * (1 - a)) / out_a)) for i in range(3)]
        self.pixels[y * self.width + x] = out + [int(round(out_a * 255))]

    def fill_rect(self, x0, y0, x1, y1, rgba):
        for y in range(max(0, y0), min(self.height, y1)):
            for x in range(max(0, x0), min(self.width, x1)):
                self.blend(x, y, rgba)

    def fill_circle(self, cx, cy, r, rgba):
        for y in range(int(cy - r - 1), int(cy + r + 2)):
            for x in range(int(cx - r - 1), int(cx + r + 2)):
                d = math.hypot(x + 0.5 - cx, y + 0.5 - cy)
                if d <= r:
                    self.blend(x, y, rgba)

    def outline_rect(self, x0, y0, x1, y1, rgba, width=1):
        self.fill_rect(x0, y0, x1, y0 + width, rgba)
        self.fill_rect(x0, y1 - width, x1, y1, rgba)
        self.fill_rect(x0, y0, x0 + width, y1, rgba)
        self.fill_rect(x1 - width, y0, x1, y1, rgba)

    def line(self, x0, y0, x1, y1, rgba, width=1):
        steps = int(max(abs(x1 - x0), abs(y1 - y0))) + 1
        for i in range(steps + 1):
            t = i / steps
            x = x0 + (x1 - x0) * t
            y = y0 + (y1 - y0) * t
            self.fill_circle(x, y, width / 2.0, rgba)

    def noise(self, base, spread, seed):
        rng = random.Random(seed)
        for y in range(self.height):
            for x in range(self.width):
                k = rng.randint(-spread, spread)
                self.set(x, y, [max(0, min(255, c + k)) for c in base[:3]] + [base[3]])

    def save(self, path):
        raw = bytearray()
        for y in range(self.height):
            raw.append(0)
            for x in range(self.width):
                raw.extend(bytes(self.pixels[y * self.width + x]))

        def chunk(kind, data):
            body = kind + data
            return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

        header = struct.pack(">IIBBBBB", self.width, self.height, 8, 6, 0, 0, 0)
        png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(bytes(raw), 9))
        png += chunk(b"IEND", b"")
        with open(path, "wb") as f:
            f.write(png)
