#!/usr/bin/env python3
"""Draws the kit's icons, cursors and bitmaps and writes them into resources/.

    python3 tools/draw_resources.py [output-directory]

Everything is drawn here pixel by pixel in the sixteen standard VGA colours and written
as .ico, .cur and .bmp bytes by hand, so the art is reproducible from this file alone.

Icons are 32x32 with a 16x16 image beside it. The small ("M") icons are drawn at 16x16 and
carry that drawing in the top-left corner of their 32x32 image, transparent elsewhere:
the kit draws every icon at the system icon size and places small ones by that corner.
"""

import os
import struct
import sys

# The sixteen VGA colours, in palette order.
PALETTE = [
    (0, 0, 0), (128, 0, 0), (0, 128, 0), (128, 128, 0),
    (0, 0, 128), (128, 0, 128), (0, 128, 128), (192, 192, 192),
    (128, 128, 128), (255, 0, 0), (0, 255, 0), (255, 255, 0),
    (0, 0, 255), (255, 0, 255), (0, 255, 255), (255, 255, 255),
]
BLACK, MAROON, GREEN, OLIVE, NAVY, PURPLE, TEAL, SILVER = range(8)
GRAY, RED, LIME, YELLOW, BLUE, FUCHSIA, AQUA, WHITE = range(8, 16)
CLEAR = -1  # transparent (icons and cursors only)


class Canvas:
    """A grid of palette indexes; CLEAR marks transparent pixels."""

    def __init__(self, width, height, fill=CLEAR):
        self.width = width
        self.height = height
        self.pixels = [[fill] * width for _ in range(height)]

    def set(self, x, y, colour):
        if 0 <= x < self.width and 0 <= y < self.height:
            self.pixels[y][x] = colour

    def get(self, x, y):
        return self.pixels[y][x]

    def fill(self, x0, y0, x1, y1, colour):
        """Fills the rectangle with corners (x0, y0) and (x1, y1), both included."""
        for y in range(y0, y1 + 1):
            for x in range(x0, x1 + 1):
                self.set(x, y, colour)

    def frame(self, x0, y0, x1, y1, colour):
        self.hline(x0, x1, y0, colour)
        self.hline(x0, x1, y1, colour)
        self.vline(x0, y0, y1, colour)
        self.vline(x1, y0, y1, colour)

    def box(self, x0, y0, x1, y1, inside, outline=BLACK):
        self.fill(x0, y0, x1, y1, inside)
        self.frame(x0, y0, x1, y1, outline)

    def hline(self, x0, x1, y, colour):
        for x in range(min(x0, x1), max(x0, x1) + 1):
            self.set(x, y, colour)

    def vline(self, x, y0, y1, colour):
        for y in range(min(y0, y1), max(y0, y1) + 1):
            self.set(x, y, colour)

    def line(self, x0, y0, x1, y1, colour):
        """A Bresenham line, both ends included."""
        dx, dy = abs(x1 - x0), -abs(y1 - y0)
        sx, sy = (1 if x0 < x1 else -1), (1 if y0 < y1 else -1)
        err = dx + dy
        while True:
            self.set(x0, y0, colour)
            if x0 == x1 and y0 == y1:
                return
            e2 = 2 * err
            if e2 >= dy:
                err += dy
                x0 += sx
            if e2 <= dx:
                err += dx
                y0 += sy

    def polygon(self, points, inside, outline=BLACK):
        """Fills a polygon by pixel centres, then draws its edges."""
        if inside is not None:
            ys = [p[1] for p in points]
            for y in range(min(ys), max(ys) + 1):
                cy = y + 0.5
                xs = []
                for i, (ax, ay) in enumerate(points):
                    bx, by = points[(i + 1) % len(points)]
                    if (ay <= cy < by) or (by <= cy < ay):
                        xs.append(ax + (cy - ay) * (bx - ax) / (by - ay))
                xs.sort()
                for a, b in zip(xs[0::2], xs[1::2]):
                    for x in range(int(a + 0.5), int(b + 0.5)):
                        self.set(x, y, inside)
        if outline is not None:
            for i, (ax, ay) in enumerate(points):
                bx, by = points[(i + 1) % len(points)]
                self.line(ax, ay, bx, by, outline)

    def disc(self, cx, cy, r, colour):
        """Pixels whose centres lie within r of (cx, cy); the centre may fall between pixels."""
        for y in range(int(cy - r) - 1, int(cy + r) + 2):
            for x in range(int(cx - r) - 1, int(cx + r) + 2):
                if (x - cx) ** 2 + (y - cy) ** 2 <= r * r:
                    self.set(x, y, colour)

    def ring(self, cx, cy, r0, r1, colour):
        for y in range(int(cy - r1) - 1, int(cy + r1) + 2):
            for x in range(int(cx - r1) - 1, int(cx + r1) + 2):
                d = (x - cx) ** 2 + (y - cy) ** 2
                if r0 * r0 <= d <= r1 * r1:
                    self.set(x, y, colour)

    def pattern(self, x0, y0, rows, colours):
        """Draws rows of characters; each character is a key of colours, '.' is left alone."""
        for dy, row in enumerate(rows):
            for dx, c in enumerate(row):
                if c != '.':
                    self.set(x0 + dx, y0 + dy, colours[c])

    def paste(self, other, x0, y0):
        for y in range(other.height):
            for x in range(other.width):
                if other.get(x, y) != CLEAR:
                    self.set(x0 + x, y0 + y, other.get(x, y))


# ---------------------------------------------------------------------------------
# File formats (little-endian, field by field)

def row_stride(width, bits):
    return (width * bits + 31) // 32 * 4


def pack_rows(canvas, bits, value):
    """Bottom-up rows of canvas pixels mapped through value(), packed at the given depth."""
    out = bytearray()
    stride = row_stride(canvas.width, bits)
    for y in range(canvas.height - 1, -1, -1):
        row = bytearray(stride)
        for x in range(canvas.width):
            v = value(canvas.get(x, y))
            bit = x * bits
            row[bit // 8] |= v << (8 - bits - bit % 8)
        out += row
    return bytes(out)


def info_header(width, height, bits, colours, image_size):
    return struct.pack('<IiiHHIIiiII', 40, width, height, 1, bits, 0, image_size, 0, 0, colours, 0)


def palette_bytes(colours):
    return b''.join(struct.pack('<BBBB', b, g, r, 0) for (r, g, b) in colours)


def icon_image(canvas, bits, colours, index):
    """A BITMAPINFOHEADER whose height counts both masks, the colour table, XOR rows, AND rows."""
    xor = pack_rows(canvas, bits, lambda c: 0 if c == CLEAR else index(c))
    andmask = pack_rows(canvas, 1, lambda c: 1 if c == CLEAR else 0)
    header = info_header(canvas.width, canvas.height * 2, bits, len(colours), len(xor) + len(andmask))
    return header + palette_bytes(colours) + xor + andmask


def ico_bytes(canvases):
    """An .ico file holding one 16-colour image per canvas."""
    images = [icon_image(c, 4, PALETTE, lambda i: i) for c in canvases]
    out = struct.pack('<HHH', 0, 1, len(images))
    offset = 6 + 16 * len(images)
    for c, image in zip(canvases, images):
        out += struct.pack('<BBBBHHII', c.width % 256, c.height % 256, 16, 0, 1, 4, len(image), offset)
        offset += len(image)
    return out + b''.join(images)


def cur_bytes(canvas, hotspot):
    """A monochrome .cur file; its canvas holds only BLACK, WHITE and CLEAR."""
    for row in canvas.pixels:
        for c in row:
            if c not in (BLACK, WHITE, CLEAR):
                raise ValueError('cursor colour %d' % c)
    image = icon_image(canvas, 1, [PALETTE[BLACK], PALETTE[WHITE]], lambda c: 1 if c == WHITE else 0)
    entry = struct.pack('<BBBBHHII', canvas.width, canvas.height, 2, 0, hotspot[0], hotspot[1], len(image), 22)
    return struct.pack('<HHH', 0, 2, 1) + entry + image


def bmp_bytes(canvas):
    """A 16-colour .bmp file."""
    for row in canvas.pixels:
        if CLEAR in row:
            raise ValueError('a bitmap has no transparent pixels')
    bits = pack_rows(canvas, 4, lambda c: c)
    header = info_header(canvas.width, canvas.height, 4, 16, len(bits))
    body = header + palette_bytes(PALETTE) + bits
    offset = 14 + len(header) + 16 * 4
    return struct.pack('<2sIHHI', b'BM', 14 + len(body), 0, 0, offset) + body


# ---------------------------------------------------------------------------------
# Large (32x32) drawings

def page(c, x0, y0, x1, y1, ear, lines=True):
    """A white sheet with its top-right corner folded over."""
    c.polygon([(x0, y0), (x1 - ear, y0), (x1, y0 + ear), (x1, y1), (x0, y1)], WHITE)
    c.polygon([(x1 - ear, y0), (x1 - ear, y0 + ear), (x1, y0 + ear)], SILVER)
    if lines:
        widths = [0.85, 0.7, 0.9, 0.6, 0.8, 0.75, 0.9, 0.5, 0.8, 0.65]
        left = x0 + 3
        room = x1 - 3 - left
        for i, y in enumerate(range(y0 + ear + 3, y1 - 2, 3)):
            c.hline(left, left + max(1, int(room * widths[i % len(widths)])), y, GRAY)


def folder(c, x0, y0, x1, y1, tab):
    """A closed manila folder: a tab on the top left, highlight above, shadow below."""
    top = y0 + tab
    c.polygon([(x0 + 1, top), (x0 + 2, y0), (x0 + 2 + (x1 - x0) * 3 // 8, y0),
               (x0 + 3 + (x1 - x0) * 3 // 8 + tab, top)], YELLOW)
    c.box(x0, top, x1, y1, YELLOW)
    c.hline(x0 + 1, x1 - 1, top + 1, WHITE)
    c.vline(x0 + 1, top + 1, y1 - 1, WHITE)
    c.hline(x0 + 3, x0 + 1 + (x1 - x0) * 3 // 8, y0 + 1, WHITE)
    c.hline(x0 + 2, x1 - 1, y1 - 1, OLIVE)
    c.vline(x1 - 1, top + 2, y1 - 1, OLIVE)


def draw_quelm():
    """The kit: a desktop window holding a folder and a document."""
    c = Canvas(32, 32)
    c.box(1, 3, 30, 28, SILVER)
    c.fill(2, 4, 29, 8, NAVY)
    c.hline(4, 14, 6, WHITE)
    c.box(25, 5, 28, 7, SILVER)
    c.box(3, 10, 28, 26, WHITE, GRAY)
    c.hline(4, 28, 26, SILVER)
    c.vline(28, 11, 26, SILVER)
    folder(c, 5, 14, 15, 23, 2)
    page(c, 18, 12, 25, 24, 3, lines=False)
    for y in (17, 19, 21):
        c.hline(20, 23, y, GRAY)
    c.hline(2, 30, 29, GRAY)
    c.vline(31, 4, 29, GRAY)
    return c


def draw_data():
    c = Canvas(32, 32)
    page(c, 6, 1, 25, 30, 6)
    c.vline(26, 2, 31, GRAY)
    c.hline(7, 26, 31, GRAY)
    return c


def draw_folder():
    c = Canvas(32, 32)
    folder(c, 1, 5, 29, 27, 3)
    c.hline(2, 30, 28, GRAY)
    c.vline(30, 9, 28, GRAY)
    return c


def tree_box(c, x0, y0, size, plus):
    """The box of a tree branch: a gray square with a black minus, and a plus when closed."""
    x1, y1 = x0 + size - 1, y0 + size - 1
    c.box(x0, y0, x1, y1, WHITE, GRAY)
    mid_x, mid_y = x0 + size // 2, y0 + size // 2
    c.hline(x0 + 2, x1 - 2, mid_y, BLACK)
    if plus:
        c.vline(mid_x, y0 + 2, y1 - 2, BLACK)


def draw_box(plus):
    """Large branch box: 11x11, centred on (5, 6) where the tree draws its connector."""
    c = Canvas(32, 32)
    tree_box(c, 0, 1, 11, plus)
    return c


def draw_multdrag():
    """Several objects at once: three sheets fanned out."""
    c = Canvas(32, 32)
    page(c, 2, 1, 16, 19, 4, lines=False)
    page(c, 8, 6, 22, 24, 4, lines=False)
    page(c, 14, 11, 28, 29, 4)
    c.vline(29, 12, 30, GRAY)
    c.hline(15, 29, 30, GRAY)
    return c


def draw_template():
    """A data sheet to tear copies from: a pad of sheets under the page."""
    c = Canvas(32, 32)
    page(c, 9, 6, 28, 31, 5, lines=False)
    page(c, 6, 3, 25, 28, 5, lines=False)
    page(c, 3, 0, 22, 25, 5)
    c.hline(4, 20, 25, GRAY)
    return c


def globe(c, cx, cy, r):
    """A world: blue sea, green land, black rim."""
    c.disc(cx, cy, r, BLUE)
    land = [
        (-0.55, -0.65, 0.32), (-0.25, -0.45, 0.3), (-0.6, -0.15, 0.25), (-0.35, 0.3, 0.22),
        (-0.25, 0.6, 0.2), (0.35, -0.35, 0.28), (0.55, 0.0, 0.25), (0.3, 0.25, 0.22), (0.6, 0.45, 0.15),
    ]
    for (fx, fy, fr) in land:
        for y in range(int(cy - r) - 1, int(cy + r) + 2):
            for x in range(int(cx - r) - 1, int(cx + r) + 2):
                inside = (x - cx) ** 2 + (y - cy) ** 2 <= r * r
                near = (x - (cx + fx * r)) ** 2 + (y - (cy + fy * r)) ** 2 <= (fr * r) ** 2
                if inside and near:
                    c.set(x, y, GREEN)
    c.ring(cx, cy, r - 0.7, r + 0.5, BLACK)
    c.set(int(cx - r * 0.45), int(cy - r * 0.55), WHITE)
    c.set(int(cx - r * 0.45) + 1, int(cy - r * 0.55), AQUA)


def draw_world():
    c = Canvas(32, 32)
    globe(c, 15.5, 15.5, 13.5)
    return c


def draw_document():
    """A hypertext page: a sheet with a small world and link lines."""
    c = Canvas(32, 32)
    page(c, 5, 1, 26, 30, 6, lines=False)
    globe(c, 12, 12, 5)
    for y in (20, 23, 26):
        c.hline(8, 23, y, GRAY)
    c.hline(8, 15, 23, BLUE)
    c.vline(27, 2, 31, GRAY)
    c.hline(6, 27, 31, GRAY)
    return c


def draw_program():
    """A program: an application window with its menu bar."""
    c = Canvas(32, 32)
    c.box(1, 4, 29, 27, SILVER)
    c.fill(2, 5, 28, 9, NAVY)
    c.box(3, 6, 6, 8, SILVER)
    c.hline(8, 18, 7, WHITE)
    c.hline(3, 6, 11, BLACK)
    c.hline(9, 12, 11, BLACK)
    c.box(3, 13, 27, 25, WHITE, GRAY)
    c.fill(5, 15, 11, 20, TEAL)
    c.fill(14, 15, 25, 16, GRAY)
    c.fill(14, 18, 22, 19, GRAY)
    c.hline(2, 30, 28, GRAY)
    c.vline(30, 5, 28, GRAY)
    return c


def draw_viewpoint():
    """A viewpoint: a film camera with two reels, its lens to the right."""
    c = Canvas(32, 32)
    for cx in (8, 17):
        c.disc(cx, 9, 4.5, BLACK)
        c.disc(cx, 9, 3.2, GRAY)
        c.set(cx, 9, BLACK)
    c.box(4, 14, 22, 26, SILVER)
    c.hline(5, 21, 15, WHITE)
    c.polygon([(22, 18), (29, 14), (29, 26), (22, 22)], GRAY)
    c.fill(7, 18, 10, 20, RED)
    return c


# ---------------------------------------------------------------------------------
# Small (16x16) drawings

def draw_small_data():
    c = Canvas(16, 16)
    c.polygon([(2, 0), (9, 0), (13, 4), (13, 15), (2, 15)], WHITE)
    c.polygon([(9, 0), (9, 4), (13, 4)], SILVER)
    for y, w in ((6, 7), (8, 5), (10, 7), (12, 6)):
        c.hline(4, 4 + w - 1, y, GRAY)
    return c


def draw_small_folder():
    c = Canvas(16, 16)
    c.polygon([(1, 4), (2, 2), (6, 2), (7, 4)], YELLOW)
    c.box(0, 4, 14, 13, YELLOW)
    c.hline(1, 13, 5, WHITE)
    c.vline(1, 5, 12, WHITE)
    c.hline(2, 13, 12, OLIVE)
    c.vline(13, 6, 12, OLIVE)
    return c


def draw_small_parent():
    """The way up: a folder with an arrow that turns upwards."""
    c = draw_small_folder()
    c.pattern(3, 6, [
        "..B....",
        ".BBB...",
        "BBBBB..",
        "..B....",
        "..B....",
        "..BBBBB",
    ], {'B': BLACK})
    return c


def draw_small_box(plus):
    """Small branch box: 9x9, centred on (4, 4)."""
    c = Canvas(16, 16)
    tree_box(c, 0, 0, 9, plus)
    return c


def draw_small_multdrag():
    c = Canvas(16, 16)
    for x, y in ((0, 0), (3, 3), (6, 6)):
        c.polygon([(x, y), (x + 6, y), (x + 8, y + 2), (x + 8, y + 9), (x, y + 9)], WHITE)
        c.polygon([(x + 6, y), (x + 6, y + 2), (x + 8, y + 2)], SILVER)
    for y in (11, 13):
        c.hline(8, 12, y, GRAY)
    return c


def draw_small_world():
    c = Canvas(16, 16)
    globe(c, 7.5, 7.5, 7)
    return c


def draw_small_document():
    c = Canvas(16, 16)
    c.polygon([(2, 0), (9, 0), (13, 4), (13, 15), (2, 15)], WHITE)
    c.polygon([(9, 0), (9, 4), (13, 4)], SILVER)
    c.disc(6, 5.5, 2.6, BLUE)
    c.set(5, 5, GREEN)
    c.set(6, 4, GREEN)
    c.set(7, 6, GREEN)
    c.hline(4, 11, 10, BLUE)
    c.hline(4, 10, 12, GRAY)
    return c


def draw_small_program():
    c = Canvas(16, 16)
    c.box(0, 2, 15, 14, SILVER)
    c.fill(1, 3, 14, 5, NAVY)
    c.hline(3, 8, 4, WHITE)
    c.box(2, 7, 13, 12, WHITE, GRAY)
    c.fill(4, 9, 6, 10, TEAL)
    return c


def draw_small_viewpoint():
    c = Canvas(16, 16)
    for cx in (4, 9):
        c.disc(cx, 3.5, 2.6, BLACK)
        c.disc(cx, 3.5, 1.5, GRAY)
    c.box(1, 6, 11, 13, SILVER)
    c.polygon([(11, 8), (15, 6), (15, 13), (11, 11)], GRAY)
    c.fill(3, 8, 4, 9, RED)
    return c


def small_in_large(small):
    """The 32x32 image of a small icon: the small drawing in the top-left corner."""
    c = Canvas(32, 32)
    c.paste(small, 0, 0)
    return c


def shrink(large):
    """A 16x16 image of a large drawing, each pixel the first opaque one of its 2x2 block."""
    c = Canvas(16, 16)
    for y in range(16):
        for x in range(16):
            block = [large.get(2 * x + dx, 2 * y + dy) for dy in (0, 1) for dx in (0, 1)]
            opaque = [p for p in block if p != CLEAR]
            if len(opaque) >= 2:
                # Outlines survive: black wins over fills.
                c.set(x, y, BLACK if BLACK in opaque else opaque[0])
    return c


# ---------------------------------------------------------------------------------
# Cursors (monochrome, 32x32)

ARROW = [
    "B...........",
    "BB..........",
    "BWB.........",
    "BWWB........",
    "BWWWB.......",
    "BWWWWB......",
    "BWWWWWB.....",
    "BWWWWWWB....",
    "BWWWWWWWB...",
    "BWWWWWWWWB..",
    "BWWWWWWWWWB.",
    "BWWWWWWBBBBB",
    "BWWWBWWB....",
    "BWWBBWWB....",
    "BWB..BWWB...",
    "BB...BWWB...",
    "B.....BWWB..",
    "......BWWB..",
    ".......BB...",
]
MONO = {'B': BLACK, 'W': WHITE}


def draw_drag_copy_cursor():
    """The arrow with a plus in a small box: dropping makes a copy."""
    c = Canvas(32, 32)
    c.pattern(0, 0, ARROW, MONO)
    c.box(10, 18, 20, 28, WHITE)
    c.fill(12, 22, 18, 24, BLACK)
    c.fill(14, 20, 16, 26, BLACK)
    return c


def draw_no_drop_cursor():
    """The arrow with a no-entry sign: nothing may be dropped here."""
    c = Canvas(32, 32)
    c.pattern(0, 0, ARROW, MONO)
    cx, cy = 18.5, 22.5
    c.disc(cx, cy, 8.0, WHITE)
    c.ring(cx, cy, 5.0, 7.2, BLACK)
    for t in range(-50, 51):
        f = t / 10.0
        x, y = cx + f * 0.7071, cy + f * 0.7071
        for dx, dy in ((0, 0), (1, 0), (0, 1), (-1, 0), (0, -1)):
            px, py = int(x) + dx, int(y) + dy
            if (px + 0.5 - cx) ** 2 + (py + 0.5 - cy) ** 2 <= 5.3 ** 2:
                c.set(px, py, BLACK)
    return c


HAND = [
    "......BB..........",
    ".....BWWB.........",
    ".....BWWB.........",
    ".....BWWB.........",
    ".....BWWB.........",
    ".....BWWBBB.......",
    ".....BWWBWWBBB....",
    ".....BWWBWWBWWBB..",
    "..BB.BWWBWWBWWBWB.",
    ".BWWBBWWWWWWWWBWWB",
    ".BWWWBWWWWWWWWWWWB",
    "..BWWBWWWWWWWWWWWB",
    "...BWWWWWWWWWWWWWB",
    "...BWWWWWWWWWWWWWB",
    "....BWWWWWWWWWWWB.",
    "....BWWWWWWWWWWWB.",
    ".....BWWWWWWWWWB..",
    ".....BWWWWWWWWWB..",
    ".....BBBBBBBBBBB..",
]

OPEN_HAND = [
    "........BB........",
    "....BB.BWWBBB.....",
    "...BWWBBWWBWWB....",
    "...BWWBBWWBWWB.B..",
    "....BWWBWWBWWBBWB.",
    "....BWWBWWBWWBWWB.",
    "..BB.BWWWWWWWBWWB.",
    ".BWWBBWWWWWWWWWWB.",
    ".BWWWBWWWWWWWWWB..",
    "..BWWWWWWWWWWWWB..",
    "...BWWWWWWWWWWWB..",
    "...BWWWWWWWWWWB...",
    "....BWWWWWWWWWB...",
    ".....BWWWWWWWB....",
    "......BWWWWWWB....",
    "......BWWWWWWB....",
    "......BBBBBBBB....",
]


def draw_pointing_hand():
    c = Canvas(32, 32)
    c.pattern(0, 0, HAND, MONO)
    return c


def draw_open_hand():
    c = Canvas(32, 32)
    c.pattern(7, 7, OPEN_HAND, MONO)
    return c


# ---------------------------------------------------------------------------------
# Bitmaps

def draw_left_rip():
    """The torn left edge of a page, 10x60, tiling downwards without a seam."""
    c = Canvas(10, 60, WHITE)
    # The edge wanders between columns 2 and 6; the steps repeat every 60 rows.
    steps = [4, 3, 3, 2, 3, 4, 5, 5, 4, 3, 2, 2, 3, 5, 6, 5, 4, 4, 3, 2,
             3, 4, 4, 5, 6, 6, 5, 3, 2, 3, 4, 5, 5, 4, 3, 3, 4, 6, 5, 4,
             3, 2, 2, 3, 4, 5, 6, 5, 4, 3, 3, 4, 5, 4, 3, 2, 3, 3, 4, 4]
    for y, edge in enumerate(steps):
        c.hline(0, edge - 1, y, SILVER)
        c.set(edge, y, GRAY)
        # The paper's torn fibres catch a little shadow just inside the edge.
        nxt = steps[(y + 1) % len(steps)]
        if nxt > edge:
            c.hline(edge, nxt, y, GRAY)
    return c


def opaque(canvas, background):
    """A drawing made into a bitmap: its transparent pixels take the background colour."""
    c = Canvas(canvas.width, canvas.height, background)
    c.paste(canvas, 0, 0)
    return c


def draw_gauge_cell(lit, off, dark):
    """One cell of a status gauge: a small lamp with a lit top-left and a dark rim."""
    c = Canvas(4, 8, BLACK)
    c.fill(0, 0, 3, 7, dark)
    c.fill(0, 0, 2, 6, lit if off is None else off)
    c.vline(0, 0, 6, WHITE if off is None else dark)
    return c


def check_mark(c):
    """A tick of two-pixel strokes inside a 13x13 box."""
    for dy in (0, 1):
        c.line(3, 5 + dy, 5, 7 + dy, BLACK)
        c.line(5, 7 + dy, 9, 3 + dy, BLACK)


def draw_check_box(checked, etched):
    """A 13x13 check box on the window colour of the containers that hold it: flat with a
    black frame, or etched into it."""
    c = Canvas(13, 13, WHITE)
    if etched:
        c.hline(0, 11, 0, GRAY)
        c.vline(0, 0, 11, GRAY)
        c.hline(0, 12, 12, WHITE)
        c.vline(12, 0, 12, WHITE)
        c.hline(1, 10, 1, BLACK)
        c.vline(1, 1, 10, BLACK)
        c.fill(2, 2, 10, 10, WHITE)
    else:
        c.box(0, 0, 12, 12, WHITE)
    if checked:
        check_mark(c)
    return c


def draw_radio_button(checked, etched):
    """A 12x12 radio button on the window colour of the containers that hold it: a round
    well, a dot when checked."""
    c = Canvas(12, 12, WHITE)
    if etched:
        c.ring(5.5, 5.5, 4.6, 6.0, WHITE)
        for y in range(12):
            for x in range(12):
                d = (x - 5.5) ** 2 + (y - 5.5) ** 2
                if 4.6 ** 2 <= d <= 6.0 ** 2 and x + y < 11:
                    c.set(x, y, GRAY)
                elif 3.6 ** 2 <= d < 4.6 ** 2 and x + y < 11:
                    c.set(x, y, BLACK)
        c.disc(5.5, 5.5, 3.6, WHITE)
    else:
        c.ring(5.5, 5.5, 4.8, 6.0, BLACK)
        c.disc(5.5, 5.5, 4.8, WHITE)
    if checked:
        c.disc(5.5, 5.5, 1.9, BLACK)
    return c


# ---------------------------------------------------------------------------------

def icon(large, small=None):
    """The two images of an icon: 32x32 first, then 16x16."""
    return [large, small if small is not None else shrink(large)]


def small_icon(small):
    return [small_in_large(small), small]


def resources():
    icons = {
        'quelm.ico': icon(draw_quelm()),
        'quelmdata.ico': icon(draw_data(), draw_small_data()),
        'quelmfolder.ico': icon(draw_folder(), draw_small_folder()),
        'quelmcollapse.ico': icon(draw_box(False), draw_small_box(False)),
        'quelmexpand.ico': icon(draw_box(True), draw_small_box(True)),
        'quelmmcollapse.ico': small_icon(draw_small_box(False)),
        'quelmmexpand.ico': small_icon(draw_small_box(True)),
        'quelmmultdrag.ico': icon(draw_multdrag(), draw_small_multdrag()),
        'quelmmmultdrag.ico': small_icon(draw_small_multdrag()),
        'quelmdatatemplate.ico': icon(draw_template()),
        'quelmmdata.ico': small_icon(draw_small_data()),
        'quelmmfolder.ico': small_icon(draw_small_folder()),
        'quelmmparent.ico': small_icon(draw_small_parent()),
        'quelmmprogram.ico': small_icon(draw_small_program()),
        'quelmprog.ico': icon(draw_program(), draw_small_program()),
        'quelmmprog.ico': small_icon(draw_small_program()),
        'quelmworld.ico': icon(draw_world(), draw_small_world()),
        'quelmmworld.ico': small_icon(draw_small_world()),
        'quelmdocument.ico': icon(draw_document(), draw_small_document()),
        'quelmmdoc.ico': small_icon(draw_small_document()),
        'quelmviewpoint.ico': icon(draw_viewpoint(), draw_small_viewpoint()),
        'quelmmviewpoint.ico': small_icon(draw_small_viewpoint()),
    }
    cursors = {
        'quelmnodrop.cur': (draw_no_drop_cursor(), (0, 0)),
        'quelmdragcopy.cur': (draw_drag_copy_cursor(), (0, 0)),
        'quelmhand.cur': (draw_open_hand(), (16, 15)),
        'spiderhand.cur': (draw_pointing_hand(), (6, 0)),
    }
    bitmaps = {
        'quelmleftrip.bmp': draw_left_rip(),
        # Push buttons draw their picture with the button face's silver as transparent.
        'quelmfolder.bmp': opaque(draw_folder(), SILVER),
        'quelm3dparseon.bmp': draw_gauge_cell(LIME, None, GREEN),
        'quelm3dparseoff.bmp': draw_gauge_cell(LIME, GREEN, BLACK),
        'quelm3drenderon.bmp': draw_gauge_cell(YELLOW, None, OLIVE),
        'quelm3drenderoff.bmp': draw_gauge_cell(YELLOW, OLIVE, BLACK),
        'checkclr.bmp': draw_check_box(False, False),
        'checkchk.bmp': draw_check_box(True, False),
        'chkclret.bmp': draw_check_box(False, True),
        'chkchket.bmp': draw_check_box(True, True),
        'radioclr.bmp': draw_radio_button(False, False),
        'radiochk.bmp': draw_radio_button(True, False),
        'radclret.bmp': draw_radio_button(False, True),
        'radchket.bmp': draw_radio_button(True, True),
    }
    files = {}
    for name, images in icons.items():
        files[name] = ico_bytes(images)
    for name, (canvas, hotspot) in cursors.items():
        files[name] = cur_bytes(canvas, hotspot)
    for name, canvas in bitmaps.items():
        files[name] = bmp_bytes(canvas)
    return files


def main(argv):
    here = os.path.dirname(os.path.abspath(__file__))
    out = argv[1] if len(argv) > 1 else os.path.join(here, '..', 'resources')
    os.makedirs(out, exist_ok=True)
    for name, data in sorted(resources().items()):
        with open(os.path.join(out, name), 'wb') as f:
            f.write(data)
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv))
