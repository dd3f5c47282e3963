#!/usr/bin/env python3
"""Draws the built-in stamp images and patterns that the application carries in resources/images.

Every picture is made here from shapes and noise, so the artwork is our own and comes out the same,
byte for byte, on every run (with the same zlib):

    python3 tools/builtin-pictures/make_builtin_pictures.py [OUTPUT_FOLDER]

The output folder defaults to resources/images of this tree. Only the standard library is used.

Stamps are 8-bit grey pictures with dark marks on a white ground: the stamp images library keeps
its pictures that way and an image tip inverts them, so black is where the tip paints. Patterns are
8-bit grey textures whose left and right edges, and top and bottom edges, continue into each other,
so that a fill repeats them without seams.
"""

import math
import multiprocessing
import os
import struct
import sys
import zlib

# ---------------------------------------------------------------------------------------------
# PNG


def _png_chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)


def _filtered_rows(width, height, pixels):
    """Each row with the PNG filter that leaves the smallest sum of magnitudes (one byte a pixel)."""
    out = bytearray()
    previous = bytes(width)
    for y in range(height):
        row = pixels[y * width:(y + 1) * width]
        left = b"\x00" + row[:-1]
        up_left = b"\x00" + previous[:-1]
        candidates = [
            (0, row),
            (1, bytes((row[i] - left[i]) & 255 for i in range(width))),
            (2, bytes((row[i] - previous[i]) & 255 for i in range(width))),
        ]
        paeth = bytearray(width)
        for i in range(width):
            a, b, c = left[i], previous[i], up_left[i]
            p = a + b - c
            pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
            predictor = a if pa <= pb and pa <= pc else (b if pb <= pc else c)
            paeth[i] = (row[i] - predictor) & 255
        candidates.append((4, bytes(paeth)))
        kind, data = min(candidates, key=lambda entry: sum(v if v < 128 else 256 - v for v in entry[1]))
        out.append(kind)
        out += data
        previous = row
    return bytes(out)


def write_grey_png(path, width, height, pixels):
    header = struct.pack(">IIBBBBB", width, height, 8, 0, 0, 0, 0)
    data = zlib.compress(_filtered_rows(width, height, pixels), 9)
    with open(path, "wb") as file:
        file.write(b"\x89PNG\r\n\x1a\n" + _png_chunk(b"IHDR", header) + _png_chunk(b"IDAT", data) + _png_chunk(b"IEND", b""))


# ---------------------------------------------------------------------------------------------
# Randomness: our own generator and lattice hash, so that no library's changes move a picture.

MASK32 = 0xFFFFFFFF
MASK64 = 0xFFFFFFFFFFFFFFFF


def seed_of(name):
    return zlib.crc32(name.encode()) & MASK32


class Random:
    """splitmix64."""

    def __init__(self, seed):
        self.state = seed & MASK64

    def next(self):
        self.state = (self.state + 0x9E3779B97F4A7C15) & MASK64
        z = self.state
        z = ((z ^ (z >> 30)) * 0xBF58476D1CE4E5B9) & MASK64
        z = ((z ^ (z >> 27)) * 0x94D049BB133111EB) & MASK64
        return z ^ (z >> 31)

    def random(self):
        return (self.next() >> 11) / float(1 << 53)

    def uniform(self, low, high):
        return low + (high - low) * self.random()

    def gauss(self, sigma=1.0):
        u = max(self.random(), 1e-12)
        return sigma * math.sqrt(-2.0 * math.log(u)) * math.cos(2.0 * math.pi * self.random())


def lattice_hash(x, y, seed):
    h = (x * 374761393 + y * 668265263 + seed * 2246822519) & MASK32
    h = ((h ^ (h >> 13)) * 1274126177) & MASK32
    return h ^ (h >> 16)


# ---------------------------------------------------------------------------------------------
# Noise on a lattice that repeats after `period` cells, so that a picture spanning whole periods tiles.

_GRADIENTS = [(math.cos(2 * math.pi * k / 16), math.sin(2 * math.pi * k / 16)) for k in range(16)]
_LOOSE = 1 << 16  # a period no picture reaches: noise that need not repeat


def _fade(t):
    return t * t * t * (t * (t * 6 - 15) + 10)


def perlin(x, y, period_x, period_y, seed):
    """Gradient noise, about -0.7 .. 0.7."""
    xf, yf = math.floor(x), math.floor(y)
    fx, fy = x - xf, y - yf
    x0, y0 = int(xf) % period_x, int(yf) % period_y
    x1, y1 = (x0 + 1) % period_x, (y0 + 1) % period_y
    g = _GRADIENTS
    a = g[lattice_hash(x0, y0, seed) & 15]
    b = g[lattice_hash(x1, y0, seed) & 15]
    c = g[lattice_hash(x0, y1, seed) & 15]
    d = g[lattice_hash(x1, y1, seed) & 15]
    n00 = a[0] * fx + a[1] * fy
    n10 = b[0] * (fx - 1) + b[1] * fy
    n01 = c[0] * fx + c[1] * (fy - 1)
    n11 = d[0] * (fx - 1) + d[1] * (fy - 1)
    u, v = _fade(fx), _fade(fy)
    top = n00 + (n10 - n00) * u
    bottom = n01 + (n11 - n01) * u
    return top + (bottom - top) * v


def value_noise(x, y, period_x, period_y, seed):
    """Smoothly interpolated lattice values, 0 .. 1."""
    xf, yf = math.floor(x), math.floor(y)
    u, v = _fade(x - xf), _fade(y - yf)
    x0, y0 = int(xf) % period_x, int(yf) % period_y
    x1, y1 = (x0 + 1) % period_x, (y0 + 1) % period_y
    a = lattice_hash(x0, y0, seed) / MASK32
    b = lattice_hash(x1, y0, seed) / MASK32
    c = lattice_hash(x0, y1, seed) / MASK32
    d = lattice_hash(x1, y1, seed) / MASK32
    top = a + (b - a) * u
    bottom = c + (d - c) * u
    return top + (bottom - top) * v


def fbm(x, y, period_x, period_y, seed, octaves, gain=0.5):
    """Octaves of gradient noise at doubling frequencies; the periods double with them, so tiling survives."""
    total, amplitude, norm = 0.0, 1.0, 0.0
    for octave in range(octaves):
        scale = 1 << octave
        total += amplitude * perlin(x * scale, y * scale, period_x * scale, period_y * scale, seed + 7919 * octave)
        norm += amplitude
        amplitude *= gain
    return total / norm


def worley(x, y, period_x, period_y, seed):
    """Distances to the nearest and second nearest feature point, one point per cell, in cells."""
    xf, yf = math.floor(x), math.floor(y)
    first = second = 9.0
    for dy in (-1, 0, 1):
        for dx in (-1, 0, 1):
            cx, cy = xf + dx, yf + dy
            h = lattice_hash(int(cx) % period_x, int(cy) % period_y, seed)
            px = cx + (h & 0xFFFF) / 65536.0
            py = cy + (h >> 16) / 65536.0
            d = math.hypot(px - x, py - y)
            if d < first:
                first, second = d, first
            elif d < second:
                second = d
    return first, second


def angular_noise(angle, lobes, seed):
    """A closed wobble around a centre: -0.7 .. 0.7 over the turn, `lobes` bumps."""
    return perlin(angle / (2 * math.pi) * lobes, 0.5, lobes, _LOOSE, seed)


# ---------------------------------------------------------------------------------------------
# Shapes, in picture units: u and v run from -1 at the left and top to 1 at the right and bottom.


def clamp(x, low=0.0, high=1.0):
    return low if x < low else high if x > high else x


def smoothstep(edge0, edge1, x):
    if edge0 == edge1:
        return 1.0 if x >= edge1 else 0.0
    t = clamp((x - edge0) / (edge1 - edge0))
    return t * t * (3 - 2 * t)


def rotate(u, v, angle):
    c, s = math.cos(angle), math.sin(angle)
    return c * u + s * v, -s * u + c * v


def edge_coverage(distance, pixel):
    """Antialiased coverage of a signed distance (negative inside)."""
    return clamp(0.5 - distance / pixel)


def soft_edge(distance, radius, hardness, pixel):
    """Coverage of a round shape: full up to hardness × radius, fading out at the radius."""
    inner = min(radius * hardness, radius - pixel)
    return smoothstep(radius, inner, distance)


class Canvas:
    """Paint coverage 0 .. 1; marks combine as layers of paint over one another."""

    def __init__(self, size):
        self.size = size
        self.pixel = 2.0 / size
        self.cover = [0.0] * (size * size)

    def _span(self, low, high):
        n = self.size
        return max(0, int((low + 1) * 0.5 * n) - 1), min(n, int((high + 1) * 0.5 * n) + 2)

    def paint(self, shape, box=(-1.0, -1.0, 1.0, 1.0), amount=1.0):
        """Lays shape(u, v) × amount over the pixels inside the box (left, top, right, bottom)."""
        n, cover = self.size, self.cover
        x0, x1 = self._span(box[0], box[2])
        y0, y1 = self._span(box[1], box[3])
        for y in range(y0, y1):
            v = (y + 0.5) / n * 2 - 1
            base = y * n
            for x in range(x0, x1):
                a = shape((x + 0.5) / n * 2 - 1, v) * amount
                if a > 0:
                    i = base + x
                    cover[i] = 1 - (1 - cover[i]) * (1 - min(a, 1.0))

    def multiply(self, factor):
        n, cover = self.size, self.cover
        for y in range(n):
            v = (y + 0.5) / n * 2 - 1
            base = y * n
            for x in range(n):
                i = base + x
                if cover[i] > 0:
                    cover[i] *= clamp(factor((x + 0.5) / n * 2 - 1, v))

    def disc(self, cx, cy, radius, hardness=1.0, amount=1.0):
        pixel = self.pixel
        reach = radius + pixel
        self.paint(lambda u, v: soft_edge(math.hypot(u - cx, v - cy), radius, hardness, pixel),
                   (cx - reach, cy - reach, cx + reach, cy + reach), amount)

    def rough_disc(self, cx, cy, radius, roughness, lobes, seed, hardness=1.0, amount=1.0):
        pixel = self.pixel
        reach = radius * (1 + roughness) + pixel

        def shape(u, v):
            r = radius * (1 + roughness * angular_noise(math.atan2(v - cy, u - cx), lobes, seed))
            return soft_edge(math.hypot(u - cx, v - cy), r, hardness, pixel)

        self.paint(shape, (cx - reach, cy - reach, cx + reach, cy + reach), amount)

    def ellipse(self, cx, cy, rx, ry, angle, hardness=1.0, amount=1.0):
        pixel = self.pixel
        reach = max(rx, ry) + pixel

        def shape(u, v):
            a, b = rotate(u - cx, v - cy, angle)
            q = math.hypot(a / rx, b / ry)
            return soft_edge(q * min(rx, ry), min(rx, ry), hardness, pixel)

        self.paint(shape, (cx - reach, cy - reach, cx + reach, cy + reach), amount)

    def box(self, cx, cy, half_w, half_h, angle, corner=0.0, amount=1.0, softness=0.0):
        pixel = self.pixel
        reach = math.hypot(half_w, half_h) + pixel

        def shape(u, v):
            distance = rounded_box_distance(u - cx, v - cy, half_w, half_h, angle, corner)
            return smoothstep(pixel * 0.5, -softness - pixel * 0.5, distance)

        self.paint(shape, (cx - reach, cy - reach, cx + reach, cy + reach), amount)

    def line(self, x0, y0, x1, y1, width0, width1=None, amount=1.0):
        """A stroke from one point to another whose width tapers from width0 to width1."""
        width1 = width0 if width1 is None else width1
        pixel = self.pixel
        dx, dy = x1 - x0, y1 - y0
        length2 = dx * dx + dy * dy or 1e-12
        reach = max(width0, width1) + pixel

        def shape(u, v):
            t = clamp(((u - x0) * dx + (v - y0) * dy) / length2)
            half = width0 + (width1 - width0) * t
            return edge_coverage(math.hypot(u - x0 - t * dx, v - y0 - t * dy) - half, pixel)

        self.paint(shape, (min(x0, x1) - reach, min(y0, y1) - reach, max(x0, x1) + reach, max(y0, y1) + reach), amount)

    def curve(self, points, width0, width1, amount=1.0, steps=12):
        """A quadratic curve through three points whose width tapers from width0 to width1, laid as
        one mark so that its pieces do not darken where they meet."""
        (ax, ay), (bx, by), (cx, cy) = points
        path = []
        for step in range(steps + 1):
            t = step / steps
            path.append(((1 - t) ** 2 * ax + 2 * (1 - t) * t * bx + t * t * cx,
                         (1 - t) ** 2 * ay + 2 * (1 - t) * t * by + t * t * cy,
                         width0 + (width1 - width0) * t))
        segments = list(zip(path, path[1:]))
        pixel = self.pixel

        def shape(u, v):
            nearest = 9.0
            for (x0, y0, w0), (x1, y1, w1) in segments:
                dx, dy = x1 - x0, y1 - y0
                t = clamp(((u - x0) * dx + (v - y0) * dy) / (dx * dx + dy * dy or 1e-12))
                nearest = min(nearest, math.hypot(u - x0 - t * dx, v - y0 - t * dy) - (w0 + (w1 - w0) * t))
            return edge_coverage(nearest, pixel)

        reach = max(width0, width1) + pixel
        xs, ys = [p[0] for p in path], [p[1] for p in path]
        self.paint(shape, (min(xs) - reach, min(ys) - reach, max(xs) + reach, max(ys) + reach), amount)

    def grey_bytes(self):
        return bytes(int(round(255 * (1 - clamp(c)))) for c in self.cover)


def grain(scale, seed, octaves=3, low=0.0, high=1.0):
    """A factor between low and high that follows noise of `scale` cells across the picture."""

    def factor(u, v):
        n = fbm((u + 1) * 0.5 * scale, (v + 1) * 0.5 * scale, _LOOSE, _LOOSE, seed, octaves) * 1.4 * 0.5 + 0.5
        return low + (high - low) * clamp(n)

    return factor


def round_fade(radius=0.92, hardness=0.55):
    """Fades a texture out towards a circle's rim, so that a stamp shows no square edges."""
    return lambda u, v: smoothstep(radius, radius * hardness, math.hypot(u, v))


# ---------------------------------------------------------------------------------------------
# Stamps


def circle(hardness, amount=1.0):
    def draw(canvas, rng):
        canvas.disc(0, 0, 0.9, hardness, amount)

    return draw


def rough_transparent_circle(canvas, rng):
    canvas.rough_disc(0, 0, 0.86, 0.05, 9, 11, 0.55, 0.5)
    canvas.multiply(grain(24, 12, 3, 0.45, 1.0))


def abstract(canvas, rng):
    for _ in range(7):
        canvas.ellipse(rng.uniform(-0.35, 0.35), rng.uniform(-0.35, 0.35), rng.uniform(0.3, 0.55), rng.uniform(0.1, 0.25),
                       rng.uniform(0, math.pi), rng.uniform(0.4, 0.9), rng.uniform(0.5, 0.9))
    for _ in range(4):
        points = [(rng.uniform(-0.75, 0.75), rng.uniform(-0.75, 0.75)) for _ in range(3)]
        canvas.curve(points, 0.03, 0.006, 0.95)
    canvas.multiply(grain(16, 3, 4, 0.55, 1.0))


def streaks(across, along, angle, seed, dry, depth):
    """Bristle marks: noise fine across the stroke and long along it. Where it falls below dry the
    paint thins, by at most depth."""

    def factor(u, v):
        a, b = rotate(u, v, angle)
        n = value_noise((a + 1) * along, (b + 1) * across, _LOOSE, _LOOSE, seed)
        return 1 - depth * smoothstep(dry, dry - 0.3, n)

    return factor


def acryl(angle, squareness, dry, depth):
    def draw(canvas, rng):
        pixel = canvas.pixel

        def shape(u, v):
            a, b = rotate(u, v, angle)
            power = 2 + squareness
            d = (abs(a / 0.88) ** power + abs(b / 0.7) ** power) ** (1 / power)
            wobble = 1 + 0.08 * angular_noise(math.atan2(b, a), 11, seed_of("acryl") + int(dry * 10))
            return smoothstep(wobble, wobble - 0.06 - pixel, d)

        canvas.paint(shape)
        canvas.multiply(streaks(44, 2.5, angle, 5 + int(dry * 100), dry, depth))
        canvas.multiply(grain(30, 6 + int(dry * 100), 2, 0.8, 1.0))

    return draw


def chalk(canvas, rng):
    canvas.rough_disc(0, 0, 0.8, 0.12, 13, 21, 0.8)
    fine = grain(48, 22, 3)
    coarse = grain(6, 23, 2)
    canvas.multiply(lambda u, v: smoothstep(0.38, 0.62, fine(u, v) * 0.8 + coarse(u, v) * 0.35))


def cloud(canvas, rng):
    canvas.ellipse(0, 0.05, 0.85, 0.55, 0, 0.1, 0.5)
    for _ in range(9):
        angle = rng.uniform(0, 2 * math.pi)
        distance = rng.uniform(0.2, 0.42)
        canvas.disc(math.cos(angle) * distance, math.sin(angle) * distance * 0.6, rng.uniform(0.35, 0.5), 0.15, 0.45)
    canvas.multiply(grain(5, 31, 5, 0.55, 1.15))


def coal(canvas, rng):
    """Charcoal: a ragged dark patch, grainy where the stick skips over the paper's tooth."""
    canvas.rough_disc(0, 0, 0.72, 0.22, 7, 41, 0.85)
    tooth = grain(56, 42, 2)
    pressure = grain(4, 43, 3)
    canvas.multiply(lambda u, v: smoothstep(0.3, 0.55, tooth(u, v) * 0.7 + pressure(u, v) * 0.45))
    canvas.multiply(streaks(60, 1.2, 0.35, 44, 0.35, 0.35))


def diamond(canvas, rng):
    pixel = canvas.pixel
    canvas.paint(lambda u, v: edge_coverage((abs(u) + abs(v) - 0.88) / math.sqrt(2), pixel))


def scattered_dots(count, low, high, spread, hardness, shade=(1.0, 1.0)):
    def draw(canvas, rng):
        for _ in range(count):
            radius = rng.uniform(low, high)
            angle = rng.uniform(0, 2 * math.pi)
            distance = spread * math.sqrt(rng.random())
            canvas.disc(math.cos(angle) * distance, math.sin(angle) * distance, radius, hardness, rng.uniform(*shade))

    return draw


def dot_grid(step, radius, hexagonal, limit):
    def draw(canvas, rng):
        row = 0
        y = -1.0 + step / 2
        while y < 1.0:
            x = -1.0 + step / 2 + (step / 2 if hexagonal and row % 2 else 0)
            while x < 1.0:
                if math.hypot(x, y) + radius <= limit:
                    canvas.disc(x, y, radius, 0.9)
                x += step
            y += step * (math.sqrt(3) / 2 if hexagonal else 1)
            row += 1

    return draw


def sparse_big_dots(canvas, rng):
    placed = []
    while len(placed) < 8:
        radius = rng.uniform(0.1, 0.2)
        x, y = rng.uniform(-0.75, 0.75), rng.uniform(-0.75, 0.75)
        if math.hypot(x, y) + radius > 0.95 or any(math.hypot(x - px, y - py) < radius + pr + 0.03 for px, py, pr in placed):
            continue
        placed.append((x, y, radius))
        canvas.disc(x, y, radius, 0.95)


def dot_ring(canvas, rng):
    for k in range(12):
        angle = 2 * math.pi * k / 12
        canvas.disc(math.cos(angle) * 0.72, math.sin(angle) * 0.72, 0.13, 0.9)


def dot_spiral(canvas, rng):
    for k in range(26):
        t = k / 25
        angle = t * 4.2 * math.pi
        distance = 0.08 + 0.78 * t
        canvas.disc(math.cos(angle) * distance, math.sin(angle) * distance, 0.02 + 0.07 * t, 0.9)


def spray(canvas, rng):
    for _ in range(500):
        x, y = rng.gauss(0.35), rng.gauss(0.35)
        if math.hypot(x, y) > 0.93:
            continue
        canvas.disc(x, y, rng.uniform(0.008, 0.022), 0.7, rng.uniform(0.4, 1.0))


def dot_line(canvas, rng):
    for k in range(7):
        x = -0.8 + k * (1.6 / 6)
        canvas.disc(x, rng.uniform(-0.05, 0.05), 0.05 + 0.06 * math.sin(math.pi * k / 6), 0.9)


def dust(canvas, rng):
    for _ in range(140):
        x, y = rng.uniform(-0.92, 0.92), rng.uniform(-0.92, 0.92)
        size = 0.004 + 0.03 * rng.random() ** 3
        canvas.rough_disc(x, y, size, 0.3, 5, int(rng.random() * 1000), 0.6, rng.uniform(0.3, 1.0))
    for _ in range(6):
        x, y = rng.uniform(-0.8, 0.8), rng.uniform(-0.8, 0.8)
        points = [(x, y), (x + rng.uniform(-0.15, 0.15), y + rng.uniform(-0.15, 0.15)),
                  (x + rng.uniform(-0.2, 0.2), y + rng.uniform(-0.2, 0.2))]
        canvas.curve(points, 0.005, 0.003, rng.uniform(0.4, 0.8))


def fill_all(amount):
    def draw(canvas, rng):
        canvas.cover = [amount] * len(canvas.cover)

    return draw


def flame(width, height, tongues, phase, seed):
    """A flame rising from a round base to a flickering point; darkest low in its core."""

    def draw(canvas, rng):
        pixel = canvas.pixel
        base = 0.85  # v of the bottom
        belly = 0.3  # the share of the height that the round bottom takes

        def shape(u, v):
            t = (base - v) / height  # 0 at the bottom, 1 at the tip
            if t < 0.0 or t > 1.0:
                return 0.0
            if t < belly:
                half = width * math.sqrt(max(0.0, 1 - ((belly - t) / belly) ** 2))
            else:
                rise = (t - belly) / (1 - belly)
                half = width * (1 - rise) ** 1.1 * (1 + 0.25 * math.sin(rise * math.pi * tongues + phase) * rise)
            sway = 0.22 * t * t * math.sin(t * 4 + phase) + 0.1 * t * perlin(t * 5, 0.3, _LOOSE, _LOOSE, seed)
            across = abs(u - sway)
            inside = edge_coverage(across - half, pixel)
            core = 1 - 0.5 * smoothstep(0, max(half, 1e-6), across) * t
            return inside * core * (1 - 0.5 * t)

        canvas.paint(shape)
        canvas.multiply(grain(7, seed, 3, 0.75, 1.1))

    return draw


def fur(canvas, rng):
    for _ in range(420):
        angle = rng.uniform(0, 2 * math.pi)
        distance = 0.8 * math.sqrt(rng.random())
        x, y = math.cos(angle) * distance, math.sin(angle) * distance
        direction = math.pi / 2 + rng.gauss(0.35)
        length = rng.uniform(0.12, 0.26)
        bend = rng.gauss(0.05)
        end = (x + math.cos(direction) * length, y + math.sin(direction) * length)
        middle = ((x + end[0]) / 2 + bend, (y + end[1]) / 2)
        canvas.curve([(x, y), middle, end], 0.007, 0.001, rng.uniform(0.35, 0.9), steps=6)


def grunge(scale, octaves, low, high, seed, ridged=False, stretch=1.0, cells=0, scratches=0, invert=False):
    """Blotchy noise thresholded between low and high, faded out towards the rim."""

    def draw(canvas, rng):
        def value(u, v):
            x, y = (u + 1) * 0.5 * scale * stretch, (v + 1) * 0.5 * scale
            n = fbm(x, y, _LOOSE, _LOOSE, seed, octaves)
            if ridged:
                n = 1 - abs(n) * 2.2
            else:
                n = n * 1.4 * 0.5 + 0.5
            if cells:
                first, second = worley((u + 1) * cells, (v + 1) * cells, _LOOSE, _LOOSE, seed + 5)
                n = n * 0.6 + smoothstep(0.12, 0.0, second - first) * 0.6
            n = smoothstep(low, high, n)
            return 1 - n if invert else n

        canvas.paint(value)
        for _ in range(scratches):
            x, y = rng.uniform(-0.8, 0.8), rng.uniform(-0.8, 0.8)
            angle = rng.uniform(0, math.pi)
            length = rng.uniform(0.15, 0.6)
            canvas.line(x, y, x + math.cos(angle) * length, y + math.sin(angle) * length, rng.uniform(0.002, 0.007), 0.001,
                        rng.uniform(0.5, 1.0))
        canvas.multiply(round_fade())

    return draw


def inking_aux(canvas, rng):
    fine = grain(36, 61, 3)
    canvas.paint(lambda u, v: smoothstep(0.42, 0.58, fine(u, v)))
    canvas.multiply(round_fade(0.9, 0.75))


def inking(canvas, rng):
    canvas.rough_disc(0, 0, 0.88, 0.025, 17, 71, 1.0)


def leaves(canvas, rng):
    pixel = canvas.pixel

    def leaf(cx, cy, length, width, angle):
        # A pointed leaf: where two circles overlap; its midrib is left light.
        radius = (length * length + width * width) / (2 * width)
        offset = radius - width

        def shape(u, v):
            a, b = rotate(u - cx, v - cy, angle)
            inside = max(math.hypot(a, b - offset), math.hypot(a, b + offset)) - radius
            cover = edge_coverage(inside, pixel)
            if cover <= 0:
                return 0.0
            rib = smoothstep(0.012, 0.004, abs(b)) * (1 - abs(a) / length)
            return cover * (0.95 - 0.75 * rib)

        reach = length + pixel
        canvas.paint(shape, (cx - reach, cy - reach, cx + reach, cy + reach))
        canvas.line(cx - math.cos(angle) * length, cy - math.sin(angle) * length,
                    cx - math.cos(angle) * (length + 0.12), cy - math.sin(angle) * (length + 0.12), 0.012, 0.008)

    leaf(-0.2, -0.25, 0.55, 0.2, 0.5)
    leaf(0.3, 0.05, 0.45, 0.17, -0.9)
    leaf(-0.15, 0.45, 0.38, 0.14, 2.6)


def legacy(canvas, rng):
    canvas.paint(lambda u, v: math.exp(-(u * u + v * v) / (2 * 0.33 ** 2)) * smoothstep(0.98, 0.8, math.hypot(u, v)))


def rounded_box_distance(u, v, half_w, half_h, angle, corner):
    a, b = rotate(u, v, angle)
    qx, qy = abs(a) - half_w + corner, abs(b) - half_h + corner
    return math.hypot(max(qx, 0.0), max(qy, 0.0)) + min(max(qx, qy), 0.0) - corner


def marker(half_w, half_h, angle, softness, rim, streak):
    """A felt tip: flat ink, darker where it pools at the rim, faintly streaked along the nib."""

    def draw(canvas, rng):
        pixel = canvas.pixel
        corner = min(half_w, half_h) * 0.45

        def shape(u, v):
            distance = rounded_box_distance(u, v, half_w, half_h, angle, corner)
            ink = 0.85 + (0.15 * smoothstep(-0.16, -0.02, distance) if rim else 0.0)
            return smoothstep(pixel * 0.5, -softness - pixel * 0.5, distance) * ink

        canvas.paint(shape)
        if streak:
            canvas.multiply(streaks(26, 1.2, angle + math.pi / 2, int(half_w * 100), 0.4, 0.3))

    return draw


def rectangle(half_w, half_h):
    def draw(canvas, rng):
        canvas.box(0, 0, half_w, half_h, 0)

    return draw


def mess(blobs, drops, seed, smear):
    def draw(canvas, rng):
        for k in range(blobs):
            canvas.rough_disc(rng.uniform(-0.45, 0.45), rng.uniform(-0.45, 0.45), rng.uniform(0.12, 0.32), 0.3, 6,
                              seed + k, 0.8, rng.uniform(0.5, 0.95))
        for _ in range(drops):
            angle = rng.uniform(0, 2 * math.pi)
            distance = rng.uniform(0.4, 0.85)
            canvas.disc(math.cos(angle) * distance, math.sin(angle) * distance, rng.uniform(0.01, 0.05), 0.9)
        if smear:
            canvas.multiply(streaks(14, 1.0, 0.25, seed, 0.45, 0.6))
        canvas.multiply(grain(20, seed, 3, 0.6, 1.0))

    return draw


def noise_disc(cells, seed):
    def draw(canvas, rng):
        pixel = canvas.pixel
        if cells:
            canvas.paint(lambda u, v: edge_coverage(math.hypot(u, v) - 0.9, pixel) *
                         value_noise((u + 1) * cells, (v + 1) * cells, _LOOSE, _LOOSE, seed))
        else:
            local = Random(seed)
            canvas.paint(lambda u, v: edge_coverage(math.hypot(u, v) - 0.9, pixel) * local.random())

    return draw


def pencil(squeeze, angle, direction, seed):
    def draw(canvas, rng):
        canvas.ellipse(0, 0, 0.86, 0.86 * squeeze, angle, 0.45)
        local = Random(seed)
        lines = streaks(40, 3, direction, seed, 0.5, 1.0)
        canvas.multiply(lambda u, v: (0.35 + 0.65 * (local.random() < 0.62)) * (0.55 + 0.45 * lines(u, v)))

    return draw


def quads(canvas, rng):
    for _ in range(7):
        size = rng.uniform(0.1, 0.22)
        canvas.box(rng.uniform(-0.6, 0.6), rng.uniform(-0.6, 0.6), size, size, rng.uniform(0, math.pi / 2),
                   amount=rng.uniform(0.5, 1.0))


def rake(canvas, rng):
    for k in range(9):
        x = -0.8 + k * 0.2
        canvas.disc(x + rng.uniform(-0.02, 0.02), rng.uniform(-0.06, 0.06), rng.uniform(0.06, 0.09), 0.7, rng.uniform(0.7, 1.0))


def shading_pencil(canvas, rng):
    canvas.ellipse(0, 0, 0.85, 0.55, -0.5, 0.2, 0.8)
    pixel = canvas.pixel
    hatch = lambda u, v: 0.55 + 0.45 * smoothstep(0.25, 0.0, abs(((u + v) * 18) % 1 - 0.5) - pixel * 4)
    local = Random(81)
    canvas.multiply(lambda u, v: hatch(u, v) * (0.4 + 0.6 * (local.random() < 0.55)))


def shading(canvas, rng):
    canvas.paint(lambda u, v: 0.65 * math.exp(-(u * u + v * v) / (2 * 0.38 ** 2)))
    canvas.multiply(grain(40, 91, 3, 0.5, 1.0))


def specks(count, low, high, spread, rough, seed, elongated=False):
    """Irregular specks; the rough kind has ragged edges and grain but the same places and sizes."""

    def draw(canvas, rng):
        local = Random(seed)
        for k in range(count):
            radius = low + (high - low) * local.random() ** 2
            angle = local.uniform(0, 2 * math.pi)
            distance = spread * math.sqrt(local.random())
            x, y = math.cos(angle) * distance, math.sin(angle) * distance
            amount = local.uniform(0.7, 1.0)
            if elongated:
                canvas.ellipse(x, y, radius * 2.2, radius * 0.7, local.uniform(0, math.pi), 0.8, amount)
            elif rough:
                canvas.rough_disc(x, y, radius, 0.35, 7, seed + k, 0.75, amount)
            else:
                canvas.rough_disc(x, y, radius, 0.12, 5, seed + k, 0.95, amount)
        if rough:
            canvas.multiply(grain(30, seed, 3, 0.5, 1.0))

    return draw


def splat(canvas, rng):
    canvas.rough_disc(0, 0, 0.34, 0.2, 9, 111, 0.95)
    for k in range(11):
        angle = 2 * math.pi * k / 11 + rng.uniform(-0.2, 0.2)
        length = rng.uniform(0.5, 0.8)
        width = rng.uniform(0.05, 0.09)
        end = (math.cos(angle) * length, math.sin(angle) * length)
        canvas.line(0, 0, end[0], end[1], width, width * 0.25)
        canvas.disc(end[0] * 1.08, end[1] * 1.08, width * 0.9, 0.95)
    for _ in range(16):
        angle = rng.uniform(0, 2 * math.pi)
        distance = rng.uniform(0.5, 0.92)
        canvas.disc(math.cos(angle) * distance, math.sin(angle) * distance, rng.uniform(0.01, 0.04), 0.95)


def splatter(canvas, rng):
    for _ in range(170):
        x, y = rng.gauss(0.33), rng.gauss(0.33)
        distance = math.hypot(x, y)
        if distance > 0.9:
            continue
        radius = 0.008 + 0.06 * rng.random() ** 4
        stretch = 1 + 2.5 * distance * rng.random()
        canvas.ellipse(x, y, radius * stretch, radius, -math.atan2(y, x), 0.9)


def sponge(aux):
    def draw(canvas, rng):
        seed = 121 if aux else 131

        def pores(u, v):
            first, _ = worley((u + 1) * 7, (v + 1) * 7, _LOOSE, _LOOSE, seed)
            small, _ = worley((u + 1) * 16, (v + 1) * 16, _LOOSE, _LOOSE, seed + 1)
            return smoothstep(0.22, 0.4, first) * smoothstep(0.12, 0.3, small)

        if aux:
            canvas.paint(pores)
            canvas.multiply(round_fade(0.9, 0.7))
        else:
            canvas.rough_disc(0, 0, 0.82, 0.12, 8, seed, 0.85)
            canvas.multiply(pores)

    return draw


def stains(count, seed):
    def draw(canvas, rng):
        local = Random(seed)
        pixel = canvas.pixel
        for k in range(count):
            radius = 0.75 if count == 1 else local.uniform(0.2, 0.42)
            cx, cy = (0.0, 0.0) if count == 1 else (local.uniform(-0.5, 0.5), local.uniform(-0.5, 0.5))

            def shape(u, v, cx=cx, cy=cy, radius=radius, k=k):
                edge = radius * (1 + 0.14 * angular_noise(math.atan2(v - cy, u - cx), 6, seed + k))
                distance = math.hypot(u - cx, v - cy) - edge
                rim = smoothstep(-radius * 0.18, 0.0, distance)
                return edge_coverage(distance, pixel) * (0.22 + 0.55 * rim)

            reach = radius * 1.2
            canvas.paint(shape, (cx - reach, cy - reach, cx + reach, cy + reach))
        canvas.multiply(grain(12, seed, 3, 0.75, 1.0))

    return draw


def brush_strokes(count, seed, short):
    def draw(canvas, rng):
        local = Random(seed)
        for k in range(count):
            if short:
                x, y = local.uniform(-0.55, 0.55), local.uniform(-0.55, 0.55)
                angle = local.uniform(0, math.pi)
                length = local.uniform(0.2, 0.4)
            else:
                x, y = 0.0, -0.6 + 1.2 * k / max(1, count - 1) + local.uniform(-0.05, 0.05)
                angle = local.uniform(-0.1, 0.1)
                length = local.uniform(0.55, 0.72)
            dx, dy = math.cos(angle) * length, -math.sin(angle) * length
            bend = (local.gauss(0.05), local.gauss(0.05))
            width = local.uniform(0.05, 0.09)
            canvas.curve([(x - dx, y - dy), (x + bend[0], y + bend[1]), (x + dx, y + dy)], width, width * 0.35,
                         local.uniform(0.6, 0.95))
        canvas.multiply(streaks(50, 1.5, 0.0, seed, 0.4, 0.7))

    return draw


# Stamps in the order of the library's built-in group: (file name, size, drawing).
STAMPS = [
    ("Abstract1", 256, abstract),
    ("AcrylStamp", 256, acryl(0.0, 0.5, 0.35, 0.45)),
    ("AcrylStamp2", 256, acryl(0.5, 2.0, 0.5, 0.8)),
    ("ChalkStamp", 256, chalk),
    ("Circle1", 256, circle(1.0)),
    ("Circle2", 256, circle(0.85)),
    ("Circle3", 256, circle(0.7)),
    ("Circle4", 256, circle(0.55)),
    ("Circle4RoughTransp", 256, rough_transparent_circle),
    ("Circle4SemiTransp", 256, circle(0.55, 0.5)),
    ("Circle4Transp", 256, circle(0.55, 0.25)),
    ("Circle5", 256, circle(0.4)),
    ("Circle6", 256, circle(0.25)),
    ("Circle7", 256, circle(0.1)),
    ("Circle8", 256, circle(0.0)),
    ("Cloud", 256, cloud),
    ("CoalStamp", 256, coal),
    ("DiamondStamp", 256, diamond),
    ("Dots", 256, scattered_dots(40, 0.03, 0.08, 0.85, 0.9)),
    ("Dots10", 256, dot_line),
    ("Dots2", 256, dot_grid(0.3, 0.09, False, 0.95)),
    ("Dots3", 256, sparse_big_dots),
    ("Dots4", 256, dot_ring),
    ("Dots5", 256, scattered_dots(25, 0.06, 0.14, 0.75, 0.2)),
    ("Dots6", 256, scattered_dots(220, 0.012, 0.025, 0.9, 0.9)),
    ("Dots7", 256, dot_spiral),
    ("Dots8", 256, spray),
    ("Dots9", 256, dot_grid(0.22, 0.07, True, 0.95)),
    ("Dust1Stamp", 256, dust),
    ("EmptyPattern", 256, fill_all(0.0)),
    ("EmptyStamp", 256, fill_all(1.0)),
    ("Flame", 256, flame(0.42, 1.7, 2.0, 1.3, 221)),
    ("FurStamp", 256, fur),
    ("GrungeStamp", 256, grunge(5, 6, 0.45, 0.62, 201)),
    ("GrungeStamp2", 256, grunge(4, 5, 0.5, 0.75, 202, cells=6)),
    ("GrungeStamp3", 256, grunge(24, 3, 0.55, 0.62, 203)),
    ("GrungeStamp4", 256, grunge(6, 5, 0.55, 0.7, 204, scratches=40)),
    ("GrungeStamp5", 256, grunge(5, 6, 0.35, 0.75, 205, ridged=True)),
    ("GrungeStamp6", 256, grunge(3, 5, 0.45, 0.6, 206, stretch=6.0)),
    ("GrungeStamp7", 256, grunge(7, 5, 0.52, 0.6, 207, invert=True)),
    ("GrungeStamp8", 256, grunge(3, 4, 0.35, 0.75, 208)),
    ("InkingAuxStamp", 256, inking_aux),
    ("InkingStamp", 256, inking),
    ("Leaves", 256, leaves),
    ("Legacy", 256, legacy),
    ("Marker1Stamp", 256, marker(0.85, 0.32, 0.5, 0.03, False, True)),
    ("Marker2Stamp", 256, marker(0.8, 0.8, 0.0, 0.05, True, False)),
    ("Marker3Stamp", 256, marker(0.9, 0.13, -0.8, 0.02, False, True)),
    ("Marker4Stamp", 256, marker(0.72, 0.72, 0.2, 0.02, False, True)),
    ("MediumRectStamp", 256, rectangle(0.9, 0.55)),
    ("MessStamp1", 256, mess(7, 25, 301, False)),
    ("MessStamp2", 256, mess(5, 12, 302, True)),
    ("NoiseStamp1", 256, noise_disc(0, 311)),
    ("NoiseStamp2", 256, noise_disc(48, 312)),
    ("Pencil1", 128, pencil(1.0, 0.0, 0.8, 321)),
    ("Pencil2", 128, pencil(0.55, 0.7, 0.7, 322)),
    ("Quads", 256, quads),
    ("RakeStamp", 256, rake),
    ("ShadingPencil", 256, shading_pencil),
    ("ShadingStamp", 256, shading),
    ("SmallRectStamp", 128, rectangle(0.9, 0.3)),
    ("SmallRoundGrayStamp", 128, circle(0.8, 0.5)),
    ("Specks1", 256, specks(12, 0.05, 0.12, 0.7, False, 401)),
    ("Specks1Rough", 256, specks(12, 0.05, 0.12, 0.7, True, 401)),
    ("Specks2", 256, specks(30, 0.025, 0.07, 0.8, False, 402)),
    ("Specks2Rough", 256, specks(30, 0.025, 0.07, 0.8, True, 402)),
    ("Specks3", 256, specks(6, 0.12, 0.24, 0.55, False, 403)),
    ("Specks3Rough", 256, specks(6, 0.12, 0.24, 0.55, True, 403)),
    ("Specks4", 256, specks(70, 0.012, 0.04, 0.85, False, 404)),
    ("Specks4Rough", 256, specks(70, 0.012, 0.04, 0.85, True, 404)),
    ("Specks5", 256, specks(25, 0.03, 0.07, 0.75, False, 405, elongated=True)),
    ("Specks6", 256, specks(60, 0.01, 0.1, 0.5, False, 406)),
    ("Specks7", 256, specks(14, 0.02, 0.06, 0.92, False, 407)),
    ("Splat", 256, splat),
    ("SplatterStamp", 256, splatter),
    ("SpongeAuxStamp", 256, sponge(True)),
    ("SpongeStamp", 256, sponge(False)),
    ("Stain", 256, stains(1, 501)),
    ("Stains", 256, stains(4, 502)),
    ("Strokes", 256, brush_strokes(5, 511, False)),
    ("StrokesStamp", 256, brush_strokes(9, 512, True)),
    ("ThinFlame2", 256, flame(0.2, 1.75, 3.0, 2.1, 222)),
]

# ---------------------------------------------------------------------------------------------
# Patterns: every noise repeats after whole lattice periods that divide the picture.


def tile(size, value):
    """value(x, y) with x and y in 0 .. 1 across one repeat; grey bytes."""
    out = bytearray(size * size)
    for y in range(size):
        fy = y / size
        for x in range(size):
            out[y * size + x] = int(round(255 * clamp(value(x / size, fy))))
    return bytes(out)


def gained(n, gain):
    """Contrast around the middle: n in 0 .. 1, gain > 1 steeper."""
    centred = (n - 0.5) * gain
    return 0.5 + centred / (1 + abs(centred)) * (1 + 1 / gain)


def perlin_pattern(cells, octaves, seed, gain=1.0, stretch=1, dust=0):
    """Fractal gradient noise; stretch makes the features that many times longer across than down."""

    def value(x, y):
        n = fbm(x * cells, y * cells * stretch, cells, cells * stretch, seed, octaves) * 1.4 * 0.5 + 0.5
        if gain != 1.0:
            n = gained(n, gain)
        if dust:
            # A speck in every other cell, dark or light.
            first, _ = worley(x * dust, y * dust, dust, dust, seed + 3)
            cell = lattice_hash(int(x * dust), int(y * dust), seed)
            if cell & 1:
                n += (0.5 if cell & 2 else -0.5) * smoothstep(0.14, 0.06, first)
        return n

    return value


def noise_pattern(seed):
    def value(x, y):
        return 0.25 + 0.5 * lattice_hash(int(round(x * 4096)), int(round(y * 4096)), seed) / MASK32

    return value


def paper_pattern(seed):
    def value(x, y):
        tooth = fbm(x * 32, y * 32, 32, 32, seed, 3) * 1.4 * 0.5 + 0.5
        cloudiness = fbm(x * 4, y * 4, 4, 4, seed + 1, 4) * 1.4 * 0.5 + 0.5
        fibre = max(smoothstep(0.75, 0.92, value_noise(x * 64, y * 12, 64, 12, seed + 2)),
                    smoothstep(0.75, 0.92, value_noise(x * 12, y * 64, 12, 64, seed + 3)))
        return 0.55 + 0.3 * (tooth - 0.5) + 0.15 * (cloudiness - 0.5) + 0.07 * fibre

    return value


def fabric_pattern(seed):
    threads = 64

    def value(x, y):
        warp = 0.5 + 0.5 * math.cos(2 * math.pi * x * threads)
        weft = 0.5 + 0.5 * math.cos(2 * math.pi * y * threads)
        over = (int(x * threads) + int(y * threads)) % 2
        weave = warp * 0.8 + 0.2 * weft if over else weft * 0.8 + 0.2 * warp
        slub = fbm(x * 32, y * 32, 32, 32, seed, 3) * 0.3
        return 0.3 + 0.5 * weave + slub

    return value


def grunge_pattern(cells, octaves, low, high, seed, ridged=False, worley_cells=0, scratches=0, stretch=1):
    scratch_lines = []
    local = Random(seed)
    for _ in range(scratches):
        scratch_lines.append((local.random(), local.random(), local.uniform(0, math.pi), local.uniform(0.05, 0.3)))

    def value(x, y):
        n = fbm(x * cells, y * cells * stretch, cells, cells * stretch, seed, octaves)
        n = 1 - abs(n) * 2.2 if ridged else n * 1.4 * 0.5 + 0.5
        if worley_cells:
            first, second = worley(x * worley_cells, y * worley_cells, worley_cells, worley_cells, seed + 9)
            n = n * 0.7 + 0.45 * smoothstep(0.1, 0.0, second - first)
        tone = 0.85 - 0.65 * smoothstep(low, high, n)
        for sx, sy, angle, length in scratch_lines:
            # The nearest repeat of the scratch, so that scratches continue across the edges.
            dx = (x - sx + 0.5) % 1 - 0.5
            dy = (y - sy + 0.5) % 1 - 0.5
            along = dx * math.cos(angle) + dy * math.sin(angle)
            across = -dx * math.sin(angle) + dy * math.cos(angle)
            if abs(along) < length and abs(across) < 0.004:
                tone -= 0.3 * (1 - abs(across) / 0.004)
        return tone

    return value


# Patterns in the order of the library's built-in group: (file name, size, value).
PATTERNS = [
    ("PerlinNoisePattern", 512, perlin_pattern(16, 5, 601)),
    ("PerlinStretchPattern", 512, perlin_pattern(8, 4, 602, stretch=2)),
    ("NoisePattern", 512, noise_pattern(603)),
    ("Paper2Pattern", 512, paper_pattern(604)),
    ("FabricPattern", 512, fabric_pattern(605)),
    ("PerlinGainedWithDust", 512, perlin_pattern(16, 5, 606, gain=3.0, dust=48)),
    ("EmptyPattern", None, None),  # the flat picture the stamps list also names
    ("GrungePattern", 512, grunge_pattern(8, 6, 0.45, 0.65, 611)),
    ("GrungePattern2", 512, grunge_pattern(8, 5, 0.4, 0.75, 612, worley_cells=12)),
    ("GrungePattern3", 512, grunge_pattern(32, 3, 0.55, 0.62, 613)),
    ("GrungePattern4", 512, grunge_pattern(8, 5, 0.5, 0.7, 614, scratches=60)),
    ("GrungePattern5", 512, grunge_pattern(8, 6, 0.55, 0.95, 615, ridged=True)),
    ("GrungePattern6", 512, grunge_pattern(4, 5, 0.45, 0.6, 616, stretch=4)),
    ("GrungePattern7", 512, grunge_pattern(16, 5, 0.35, 0.7, 617)),
    ("GrungePattern9", 512, grunge_pattern(4, 6, 0.4, 0.7, 619, worley_cells=6, scratches=24)),
    ("PerlinGained2", 512, perlin_pattern(8, 6, 620, gain=5.0)),
]


# ---------------------------------------------------------------------------------------------


def make_stamp(job):
    index, folder = job
    name, size, draw = STAMPS[index]
    canvas = Canvas(size)
    draw(canvas, Random(seed_of(name)))
    write_grey_png(os.path.join(folder, name + ".png"), size, size, canvas.grey_bytes())
    return name


def make_pattern(job):
    index, folder = job
    name, size, value = PATTERNS[index]
    write_grey_png(os.path.join(folder, name + ".png"), size, size, tile(size, value))
    return name


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "..", "resources", "images")
    only = set(sys.argv[2:])
    stamps = [(i, folder) for i, (name, _, _) in enumerate(STAMPS) if not only or name in only]
    patterns = [(i, folder) for i, (name, _, value) in enumerate(PATTERNS) if value and (not only or name in only)]
    with multiprocessing.Pool(min(4, os.cpu_count() or 1)) as pool:
        for name in pool.imap_unordered(make_stamp, stamps):
            print(name, flush=True)
        for name in pool.imap_unordered(make_pattern, patterns):
            print(name, flush=True)


if __name__ == "__main__":
    main()
