#!/usr/bin/env python3
"""Draws the programs' icons and the wizard's side picture.

Writes, under resources/res/:
  Dorvane.ico  server program icon (48x48 32bpp, 32x32 24bpp, 16x16 32bpp)
  Pellmar.ico  client program icon (same image set, another colour)
  wizard.bmp   picture at the left of the server wizard, 84x180, 24bpp

Standard library only; the ICO and BMP bytes are written by hand. The output
is deterministic, so running the script again changes nothing.
"""

import struct
from pathlib import Path

RES_DIR = Path(__file__).resolve().parent.parent / "resources" / "res"

SUPERSAMPLE = 4  # sub-samples per pixel side, for smooth edges


class Canvas:
    """RGBA picture with straight (non-premultiplied) alpha, 0..255 floats."""

    def __init__(self, width, height):
        self.width = width
        self.height = height
        self.px = [[(0.0, 0.0, 0.0, 0.0)] * width for _ in range(height)]

    def blend(self, x, y, rgb, alpha):
        """Source-over blend of a colour with the given opacity (0..1)."""
        if alpha <= 0.0:
            return
        dr, dg, db, da = self.px[y][x]
        da /= 255.0
        out_a = alpha + da * (1.0 - alpha)
        if out_a <= 0.0:
            return
        mix = [(rgb[i] * alpha + (dr, dg, db)[i] * da * (1.0 - alpha)) / out_a
               for i in range(3)]
        self.px[y][x] = (mix[0], mix[1], mix[2], out_a * 255.0)

    def fill(self, inside, colour, bbox=None):
        """Paints every pixel by the share of its sub-samples that lie inside.

        inside(x, y) -> bool tests a point in pixel coordinates; colour is an
        (r, g, b) tuple or a function (x, y) -> (r, g, b).
        """
        x0, y0, x1, y1 = bbox or (0, 0, self.width, self.height)
        x0, y0 = max(0, int(x0)), max(0, int(y0))
        x1, y1 = min(self.width, int(x1) + 1), min(self.height, int(y1) + 1)
        step = 1.0 / SUPERSAMPLE
        offsets = [(i + 0.5) * step for i in range(SUPERSAMPLE)]
        total = SUPERSAMPLE * SUPERSAMPLE
        for y in range(y0, y1):
            for x in range(x0, x1):
                hits = sum(1 for oy in offsets for ox in offsets
                           if inside(x + ox, y + oy))
                if hits:
                    rgb = colour(x + 0.5, y + 0.5) if callable(colour) else colour
                    self.blend(x, y, rgb, hits / total)

    def polygon(self, points, colour):
        xs = [p[0] for p in points]
        ys = [p[1] for p in points]
        self.fill(lambda x, y: point_in_polygon(points, x, y), colour,
                  (min(xs), min(ys), max(xs), max(ys)))

    def rounded_rect(self, x0, y0, x1, y1, radius, colour):
        def inside(x, y):
            if not (x0 <= x <= x1 and y0 <= y <= y1):
                return False
            cx = min(max(x, x0 + radius), x1 - radius)
            cy = min(max(y, y0 + radius), y1 - radius)
            return (x - cx) ** 2 + (y - cy) ** 2 <= radius ** 2
        self.fill(inside, colour, (x0, y0, x1, y1))

    def ellipse(self, cx, cy, rx, ry, colour):
        self.fill(lambda x, y: ((x - cx) / rx) ** 2 + ((y - cy) / ry) ** 2 <= 1.0,
                  colour, (cx - rx, cy - ry, cx + rx, cy + ry))


def point_in_polygon(points, x, y):
    """Even-odd rule."""
    inside = False
    n = len(points)
    for i in range(n):
        ax, ay = points[i]
        bx, by = points[(i + 1) % n]
        if (ay > y) != (by > y):
            cross_x = ax + (y - ay) * (bx - ax) / (by - ay)
            if x < cross_x:
                inside = not inside
    return inside


def lerp(a, b, t):
    return tuple(a[i] + (b[i] - a[i]) * t for i in range(3))


def draw_parcel(canvas, left, top, size):
    """A cardboard box seen from the front right, with a tape strip."""
    def pt(u, v):
        return (left + u * size, top + v * size)

    depth = 0.26  # how far the back edge is shifted up and right
    front = [pt(0.0, depth), pt(0.70, depth), pt(0.70, 1.0), pt(0.0, 1.0)]
    top_face = [pt(0.0, depth), pt(depth, 0.0), pt(0.70 + depth, 0.0), pt(0.70, depth)]
    side = [pt(0.70, depth), pt(0.70 + depth, 0.0), pt(0.70 + depth, 1.0 - depth), pt(0.70, 1.0)]
    outline = [pt(-0.04, depth - 0.02), pt(depth - 0.02, -0.04), pt(0.70 + depth + 0.04, -0.04),
               pt(0.70 + depth + 0.04, 1.0 - depth + 0.02), pt(0.72, 1.04), pt(-0.04, 1.04)]
    canvas.polygon(outline, (70, 42, 20))
    canvas.polygon(front, (214, 156, 92))
    canvas.polygon(top_face, (240, 196, 130))
    canvas.polygon(side, (172, 114, 62))
    # Tape across the lid and down the front.
    t0, t1 = 0.29, 0.41
    canvas.polygon([pt(t0, depth), pt(t0 + depth, 0.0), pt(t1 + depth, 0.0), pt(t1, depth)],
                   (250, 232, 180))
    canvas.polygon([pt(t0, depth), pt(t1, depth), pt(t1, 0.62), pt(t0, 0.62)],
                   (240, 220, 165))


def draw_icon(size, top_colour, bottom_colour):
    canvas = Canvas(size, size)
    margin = max(1.0, size * 0.03)
    canvas.rounded_rect(margin, margin, size - margin, size - margin, size * 0.18,
                        lambda x, y: lerp(top_colour, bottom_colour, y / size))
    draw_parcel(canvas, size * 0.17, size * 0.20, size * 0.60)
    return canvas


def draw_wizard_picture():
    width, height = 84, 180
    teal, purple = (0, 128, 128), (128, 0, 128)
    canvas = Canvas(width, height)
    canvas.fill(lambda x, y: True, lambda x, y: lerp(teal, purple, y / height))
    # Speed lines: the parcel is on its way.
    for i, (y, length) in enumerate(((84, 20), (96, 28), (108, 16))):
        canvas.rounded_rect(4 + i * 3, y, 4 + i * 3 + length, y + 3, 1.5, (225, 240, 240))
    canvas.ellipse(48, 126, 26, 5, (40, 20, 60))  # shadow on the ground
    draw_parcel(canvas, 22, 74, 48)
    # A few stars in the sky.
    for cx, cy, r in ((16, 22, 2.0), (60, 14, 1.5), (70, 40, 2.5), (30, 48, 1.2), (50, 30, 1.0)):
        canvas.ellipse(cx, cy, r, r, (255, 255, 255))
    return canvas


def clamp_byte(value):
    return max(0, min(255, int(round(value))))


def icon_image(canvas, bpp):
    """One icon image: BITMAPINFOHEADER, colour rows, AND mask (bottom-up)."""
    w, h = canvas.width, canvas.height
    colour_rows = []
    mask_rows = []
    mask_stride = ((w + 31) // 32) * 4
    for y in range(h - 1, -1, -1):
        row = bytearray()
        mask = bytearray(mask_stride)
        for x in range(w):
            r, g, b, a = canvas.px[y][x]
            a = clamp_byte(a)
            if bpp == 32:
                row += bytes((clamp_byte(b), clamp_byte(g), clamp_byte(r), a))
                transparent = a == 0
            else:
                transparent = a < 128
                row += b"\0\0\0" if transparent else bytes((clamp_byte(b), clamp_byte(g), clamp_byte(r)))
            if transparent:
                mask[x // 8] |= 0x80 >> (x % 8)
        row += b"\0" * ((-len(row)) % 4)
        colour_rows.append(bytes(row))
        mask_rows.append(bytes(mask))
    pixels = b"".join(colour_rows) + b"".join(mask_rows)
    header = struct.pack("<IiiHHIIiiII", 40, w, h * 2, 1, bpp, 0, len(pixels), 0, 0, 0, 0)
    return header + pixels


def write_ico(path, images):
    """images: list of (canvas, bpp) in directory order."""
    blobs = [icon_image(c, bpp) for c, bpp in images]
    out = bytearray(struct.pack("<HHH", 0, 1, len(images)))
    offset = 6 + 16 * len(images)
    for (canvas, bpp), blob in zip(images, blobs):
        out += struct.pack("<BBBBHHII", canvas.width % 256, canvas.height % 256, 0, 0,
                           1, bpp, len(blob), offset)
        offset += len(blob)
    for blob in blobs:
        out += blob
    path.write_bytes(bytes(out))


def write_bmp24(path, canvas):
    w, h = canvas.width, canvas.height
    rows = []
    for y in range(h - 1, -1, -1):
        row = bytearray()
        for x in range(w):
            r, g, b, _ = canvas.px[y][x]
            row += bytes((clamp_byte(b), clamp_byte(g), clamp_byte(r)))
        row += b"\0" * ((-len(row)) % 4)
        rows.append(bytes(row))
    pixels = b"".join(rows)
    info = struct.pack("<IiiHHIIiiII", 40, w, h, 1, 24, 0, len(pixels), 2835, 2835, 0, 0)
    file_header = struct.pack("<2sIHHI", b"BM", 14 + len(info) + len(pixels), 0, 0, 14 + len(info))
    path.write_bytes(file_header + info + pixels)


def icon_set(top_colour, bottom_colour):
    return [(draw_icon(48, top_colour, bottom_colour), 32),
            (draw_icon(32, top_colour, bottom_colour), 24),
            (draw_icon(16, top_colour, bottom_colour), 32)]


def main():
    RES_DIR.mkdir(parents=True, exist_ok=True)
    write_ico(RES_DIR / "Dorvane.ico", icon_set((20, 160, 160), (0, 96, 110)))
    write_ico(RES_DIR / "Pellmar.ico", icon_set((150, 60, 170), (90, 20, 120)))
    write_bmp24(RES_DIR / "wizard.bmp", draw_wizard_picture())


if __name__ == "__main__":
    main()
