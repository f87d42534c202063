#!/usr/bin/env python3
"""Draws the program's icons (101-115) and cursors (101-103) and writes them
as .ico / .cur files next to this script. The images are the program's own:
simple shapes drawn pixel by pixel here. Run it after changing a drawing and
commit the files it writes; the Windows build compiles them as resources."""
import math
import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))

# A 5 x 7 pixel font for the few letters the icons carry.
GLYPHS = {
    'K': ["10001", "10010", "10100", "11000", "10100", "10010", "10001"],
    'A': ["01110", "10001", "10001", "11111", "10001", "10001", "10001"],
    'b': ["10000", "10000", "11110", "10001", "10001", "10001", "11110"],
    '1': ["00100", "01100", "00100", "00100", "00100", "00100", "01110"],
    '2': ["01110", "10001", "00001", "00010", "00100", "01000", "11111"],
    '?': ["01110", "10001", "00001", "00110", "00100", "00000", "00100"],
}

BLACK = (0, 0, 0, 255)
WHITE = (255, 255, 255, 255)
GREY = (128, 128, 128, 255)
LIGHT = (192, 192, 192, 255)
BLUE = (8, 24, 140, 255)
SKY = (90, 150, 230, 255)
RED = (210, 20, 20, 255)
YELLOW = (250, 210, 40, 255)
GREEN = (40, 150, 60, 255)
BROWN = (140, 90, 40, 255)
SKIN = (240, 200, 160, 255)


class Image:
    def __init__(self, size):
        self.size = size
        self.px = [[(0, 0, 0, 0)] * size for _ in range(size)]

    def set(self, x, y, c):
        if 0 <= x < self.size and 0 <= y < self.size:
            self.px[y][x] = c

    def rect(self, x0, y0, x1, y1, c):
        for y in range(y0, y1 + 1):
            for x in range(x0, x1 + 1):
                self.set(x, y, c)

    def frame(self, x0, y0, x1, y1, c):
        for x in range(x0, x1 + 1):
            self.set(x, y0, c)
            self.set(x, y1, c)
        for y in range(y0, y1 + 1):
            self.set(x0, y, c)
            self.set(x1, y, c)

    def line(self, x0, y0, x1, y1, c, width=1):
        steps = max(abs(x1 - x0), abs(y1 - y0), 1)
        for i in range(steps + 1):
            x = round(x0 + (x1 - x0) * i / steps)
            y = round(y0 + (y1 - y0) * i / steps)
            for dx in range(width):
                for dy in range(width):
                    self.set(x + dx - width // 2, y + dy - width // 2, c)

    def disc(self, cx, cy, r, c):
        for y in range(self.size):
            for x in range(self.size):
                if (x + 0.5 - cx) ** 2 + (y + 0.5 - cy) ** 2 <= r * r:
                    self.set(x, y, c)

    def ring(self, cx, cy, r, c, width=1.2):
        for y in range(self.size):
            for x in range(self.size):
                d = math.hypot(x + 0.5 - cx, y + 0.5 - cy)
                if abs(d - r) <= width / 2:
                    self.set(x, y, c)

    def polygon(self, points, c):
        for y in range(self.size):
            for x in range(self.size):
                if inside(points, x + 0.5, y + 0.5):
                    self.set(x, y, c)

    def outline(self, points, c):
        for i in range(len(points)):
            (x0, y0), (x1, y1) = points[i], points[(i + 1) % len(points)]
            self.line(round(x0), round(y0), round(x1), round(y1), c)

    def text(self, x, y, s, c, scale=1):
        for ch in s:
            for row, bits in enumerate(GLYPHS[ch]):
                for col, bit in enumerate(bits):
                    if bit == '1':
                        self.rect(x + col * scale, y + row * scale,
                                  x + col * scale + scale - 1, y + row * scale + scale - 1, c)
            x += 6 * scale


def inside(points, x, y):
    result = False
    j = len(points) - 1
    for i in range(len(points)):
        xi, yi = points[i]
        xj, yj = points[j]
        if (yi > y) != (yj > y) and x < (xj - xi) * (y - yi) / (yj - yi) + xi:
            result = not result
        j = i
    return result


def logo(img):
    """The program's logo: a blue key cap carrying a white K."""
    img.rect(3, 3, 28, 28, BLUE)
    img.frame(2, 2, 29, 29, BLACK)
    img.line(4, 4, 27, 4, SKY)
    img.line(4, 4, 4, 27, SKY)
    img.text(9, 9, "K", WHITE, 2)


def crossed_logo(img):
    logo(img)
    img.ring(16, 16, 12.5, RED, 3.2)
    img.line(7, 7, 25, 25, RED, 3)


def arrow(img, direction):
    """A black arrow in a 16 x 16 image."""
    pts = {
        'up': [(8, 2), (14, 9), (10, 9), (10, 14), (6, 14), (6, 9), (2, 9)],
        'down': [(8, 14), (14, 7), (10, 7), (10, 2), (6, 2), (6, 7), (2, 7)],
        'right': [(14, 8), (7, 2), (7, 6), (2, 6), (2, 10), (7, 10), (7, 14)],
        'left': [(2, 8), (9, 2), (9, 6), (14, 6), (14, 10), (9, 10), (9, 14)],
    }[direction]
    img.polygon(pts, BLACK)


def layout_symbol(img):
    img.rect(1, 5, 30, 26, WHITE)
    img.frame(1, 5, 30, 26, BLACK)
    img.text(4, 8, "Ab", BLUE)
    img.text(17, 17, "12", RED)
    img.line(16, 7, 16, 24, GREY)


def computer_help(img):
    img.rect(2, 10, 21, 24, LIGHT)
    img.frame(2, 10, 21, 24, BLACK)
    img.rect(5, 13, 18, 21, SKY)
    img.rect(8, 25, 15, 27, GREY)
    img.rect(5, 28, 18, 29, BLACK)
    img.disc(24, 8, 7.5, YELLOW)
    img.ring(24, 8, 7.5, BLACK)
    img.text(22, 4, "?", BLACK)


def hollow_down(img):
    img.outline([(16, 24), (25, 13), (20, 13), (20, 6), (12, 6), (12, 13), (7, 13)], BLACK)


def hand(img, x, y):
    """A small pointing hand, finger to the right."""
    img.rect(x, y + 3, x + 7, y + 9, SKIN)
    img.frame(x, y + 3, x + 7, y + 9, BLACK)
    img.rect(x + 8, y + 3, x + 14, y + 5, SKIN)
    img.frame(x + 7, y + 3, x + 14, y + 5, BLACK)


def hand_grid(img):
    for i in range(4, 29, 6):
        img.line(i, 3, i, 28, GREY)
        img.line(3, i, 28, i, GREY)
    hand(img, 6, 12)


def pen_watch(img):
    img.disc(12, 18, 10, WHITE)
    img.ring(12, 18, 10, BLACK, 1.6)
    img.rect(10, 5, 14, 7, BLACK)
    img.line(12, 18, 12, 11, BLACK)
    img.line(12, 18, 17, 18, RED)
    img.line(29, 2, 19, 24, BROWN, 3)
    img.line(19, 24, 18, 27, BLACK)


def maker(img):
    img.polygon([(16, 1), (26, 11), (16, 21), (6, 11)], GREEN)
    img.outline([(16, 1), (26, 11), (16, 21), (6, 11)], BLACK)
    img.text(14, 8, "1", WHITE)
    hand(img, 3, 20)


def globe_help(img):
    img.disc(14, 16, 12, SKY)
    img.ring(14, 16, 12, BLUE, 1.6)
    img.line(2, 16, 26, 16, BLUE)
    for rx in (5, 10):
        for y in range(5, 28):
            dy = (y + 0.5 - 16) / 12
            if abs(dy) <= 1:
                dx = rx * math.sqrt(1 - dy * dy)
                img.set(round(14 - dx), y, BLUE)
                img.set(round(14 + dx), y, BLUE)
    img.rect(20, 1, 31, 11, WHITE)
    img.frame(20, 1, 31, 11, BLACK)
    img.text(23, 3, "?", RED)


def keyboard(img):
    img.rect(1, 12, 30, 28, LIGHT)
    img.frame(1, 12, 30, 28, BLACK)
    for row, y in enumerate((15, 19, 23)):
        for x in range(4 + row, 27, 4):
            img.rect(x, y, x + 2, y + 2, WHITE)
            img.frame(x, y, x + 2, y + 2, GREY)
    img.rect(9, 25, 22, 26, WHITE)
    img.rect(8, 1, 23, 10, WHITE)
    img.frame(8, 1, 23, 10, BLACK)
    img.text(10, 2, "A", BLUE)
    img.text(16, 2, "1", RED)


def cursor_arrow(img):
    pts = [(0, 0), (0, 16), (4, 12), (7, 19), (10, 18), (7, 11), (12, 11)]
    img.polygon(pts, BLACK)
    img.polygon([(1, 2), (1, 13), (4, 10), (7, 17), (8, 16), (5, 10), (9, 10)], WHITE)


def cursor_cross(img):
    img.rect(15, 4, 17, 28, WHITE)
    img.rect(4, 15, 28, 17, WHITE)
    img.line(16, 5, 16, 27, BLACK)
    img.line(5, 16, 27, 16, BLACK)


def cursor_hand(img):
    # A hand with the index finger up; hot spot at the finger tip.
    img.rect(6, 0, 9, 10, BLACK)
    img.rect(7, 1, 8, 10, WHITE)
    img.rect(3, 10, 16, 22, BLACK)
    img.rect(4, 11, 15, 21, WHITE)
    for x in (9, 12):
        img.line(x, 11, x, 15, BLACK)
    img.line(0, 13, 3, 16, BLACK)


def encode(images, kind, hotspots=None):
    """ICO (kind 1) or CUR (kind 2) holding 32-bit images with AND masks."""
    header = struct.pack('<HHH', 0, kind, len(images))
    entries = b''
    blobs = b''
    offset = 6 + 16 * len(images)
    for n, img in enumerate(images):
        s = img.size
        xor = b''
        for y in reversed(range(s)):
            for x in range(s):
                r, g, b, a = img.px[y][x]
                xor += bytes((b, g, r, a))
        row_bytes = ((s + 31) // 32) * 4
        mask = b''
        for y in reversed(range(s)):
            bits = 0
            row = bytearray(row_bytes)
            for x in range(s):
                if img.px[y][x][3] == 0:
                    row[x // 8] |= 0x80 >> (x % 8)
            mask += bytes(row)
        info = struct.pack('<IiiHHIIiiII', 40, s, s * 2, 1, 32, 0, len(xor) + len(mask), 0, 0, 0, 0)
        blob = info + xor + mask
        if kind == 1:
            planes, bits = 1, 32
        else:
            planes, bits = hotspots[n]
        entries += struct.pack('<BBBBHHII', s % 256, s % 256, 0, 0, planes, bits, len(blob), offset)
        blobs += blob
        offset += len(blob)
    return header + entries + blobs


def main():
    icons = {
        101: (32, logo),
        102: (32, crossed_logo),
        103: (16, lambda i: arrow(i, 'up')),
        104: (16, lambda i: arrow(i, 'down')),
        105: (16, lambda i: arrow(i, 'right')),
        106: (16, lambda i: arrow(i, 'left')),
        107: (32, layout_symbol),
        108: (32, computer_help),
        109: (32, hollow_down),
        110: (32, logo),
        111: (32, hand_grid),
        112: (32, pen_watch),
        113: (32, maker),
        114: (32, globe_help),
        115: (32, keyboard),
    }
    os.makedirs(os.path.join(HERE, 'icons'), exist_ok=True)
    os.makedirs(os.path.join(HERE, 'cursors'), exist_ok=True)
    for number, (size, draw) in icons.items():
        img = Image(size)
        draw(img)
        with open(os.path.join(HERE, 'icons', f'{number}.ico'), 'wb') as f:
            f.write(encode([img], 1))
    cursors = {101: ((0, 0), cursor_arrow), 102: ((16, 16), cursor_cross), 103: ((7, 0), cursor_hand)}
    for number, (hot, draw) in cursors.items():
        img = Image(32)
        draw(img)
        with open(os.path.join(HERE, 'cursors', f'{number}.cur'), 'wb') as f:
            f.write(encode([img], 2, [hot]))


if __name__ == '__main__':
    main()
