#!/usr/bin/python3
"""Draws the editor's six bitmaps into resource/ (or the folder given).

    tools/bitmaps/draw_bitmaps.py [output-folder]

Needs Debian's python3-cairo and fonts-dejavu-core. Each bitmap is drawn once
by one function at scale 1 and at scale 2 (the *_2X variants), so both show the
same thing. Cairo renders 8-bit premultiplied ARGB; the files are written here
as 16-bit RGBA PNGs (straight alpha) with a pHYs chunk of 96 or 192 pixels per
inch. The output is byte-for-byte reproducible on the same cairo and fonts: no
time stamp or text chunk goes into the files.
"""

import math
import os
import struct
import sys
import zlib

import cairo

FONT = "DejaVu Sans"

# Palette.
BACK_TOP = (0.149, 0.165, 0.192)
BACK_BOTTOM = (0.086, 0.098, 0.118)
WELL = (0.063, 0.075, 0.090)
EDGE = (0.220, 0.247, 0.286)
EDGE_LIGHT = (0.300, 0.333, 0.380)
TEXT = (0.894, 0.906, 0.925)
TEXT_DIM = (0.541, 0.576, 0.627)
ACCENT = (0.949, 0.663, 0.231)
CURVE = (0.310, 0.765, 0.788)

# Where the controls stand on the background, at scale 1 (x, y, width, height).
# editor.uidesc places the controls at the same spots.
GRAPH = (18, 62, 160, 60)
MODE_PANEL = (196, 14, 146, 140)
KNOB_CENTER = (269, 96)
FIELD = (18, 188, 240, 24)
SEND_BUTTON = (268, 188, 74, 24)
DIVIDER_Y = 166

# The knob's travel: from the lower left (bass) through the top (medium) to the
# lower right (fast), angles in cairo's sense (clockwise, 0 along +x).
KNOB_START = math.radians(135)
KNOB_SWEEP = math.radians(270)


def rounded_rect(cr, x, y, w, h, r):
    cr.new_sub_path()
    cr.arc(x + w - r, y + r, r, -math.pi / 2, 0)
    cr.arc(x + w - r, y + h - r, r, 0, math.pi / 2)
    cr.arc(x + r, y + h - r, r, math.pi / 2, math.pi)
    cr.arc(x + r, y + r, r, math.pi, 3 * math.pi / 2)
    cr.close_path()


def set_font(cr, size, bold=False):
    weight = cairo.FONT_WEIGHT_BOLD if bold else cairo.FONT_WEIGHT_NORMAL
    cr.select_font_face(FONT, cairo.FONT_SLANT_NORMAL, weight)
    cr.set_font_size(size)


def text_width(cr, text, spacing):
    return sum(cr.text_extents(ch).x_advance for ch in text) + spacing * (len(text) - 1)


def show_text(cr, text, x, baseline, size, color, bold=False, spacing=0.0, align="left"):
    """Draws one line of text; spacing is extra room between letters."""
    set_font(cr, size, bold)
    width = text_width(cr, text, spacing)
    if align == "center":
        x -= width / 2
    elif align == "right":
        x -= width
    cr.set_source_rgb(*color)
    for ch in text:
        cr.move_to(x, baseline)
        cr.show_text(ch)
        x += cr.text_extents(ch).x_advance + spacing


def vertical_gradient(y0, y1, top, bottom):
    gradient = cairo.LinearGradient(0, y0, 0, y1)
    gradient.add_color_stop_rgb(0, *top)
    gradient.add_color_stop_rgb(1, *bottom)
    return gradient


def draw_well(cr, x, y, w, h, r):
    """A recessed area: dark fill, an edge, and a faint light line at its foot."""
    rounded_rect(cr, x, y, w, h, r)
    cr.set_source_rgb(*WELL)
    cr.fill_preserve()
    cr.set_source_rgb(*EDGE)
    cr.set_line_width(1)
    cr.stroke()
    cr.move_to(x + r, y + h + 0.5)
    cr.line_to(x + w - r, y + h + 0.5)
    cr.set_source_rgba(1, 1, 1, 0.05)
    cr.stroke()


def highpass_db(frequency, cutoff):
    """Magnitude of a third-order Butterworth high-pass, in dB."""
    ratio = (frequency / cutoff) ** 3
    return 20 * math.log10(ratio / math.sqrt(1 + ratio * ratio))


def draw_graph(cr):
    """Three high-pass responses, one per correction mode, 1 Hz to 300 Hz."""
    x, y, w, h = GRAPH
    draw_well(cr, x + 0.5, y + 0.5, w - 1, h - 1, 4)
    low, high, floor_db = 1.0, 300.0, -36.0

    def to_x(frequency):
        return x + 4 + (w - 8) * math.log(frequency / low) / math.log(high / low)

    def to_y(db):
        return y + 8 + (h - 14) * db / floor_db

    cr.set_line_width(1)
    cr.set_source_rgba(1, 1, 1, 0.06)
    for frequency in (10, 100):
        cr.move_to(round(to_x(frequency)) + 0.5, y + 3)
        cr.line_to(round(to_x(frequency)) + 0.5, y + h - 3)
    for db in (0, -12, -24):
        cr.move_to(x + 3, round(to_y(db)) + 0.5)
        cr.line_to(x + w - 3, round(to_y(db)) + 0.5)
    cr.stroke()

    cr.save()
    rounded_rect(cr, x + 1, y + 1, w - 2, h - 2, 3.5)
    cr.clip()
    steps = 160
    for index, cutoff in enumerate((6.0, 12.0, 24.0)):
        points = []
        for i in range(steps + 1):
            frequency = low * (high / low) ** (i / steps)
            points.append((to_x(frequency), min(to_y(highpass_db(frequency, cutoff)), y + h + 4)))
        cr.move_to(*points[0])
        for point in points[1:]:
            cr.line_to(*point)
        if index == 1:
            fill = cairo.LinearGradient(0, y + 8, 0, y + h)
            fill.add_color_stop_rgba(0, *CURVE, 0.28)
            fill.add_color_stop_rgba(1, *CURVE, 0.0)
            cr.line_to(points[-1][0], y + h - 2)
            cr.line_to(points[0][0], y + h - 2)
            cr.close_path()
            cr.set_source(fill)
            cr.fill()
            cr.move_to(*points[0])
            for point in points[1:]:
                cr.line_to(*point)
            cr.set_source_rgb(*CURVE)
            cr.set_line_width(1.6)
        else:
            cr.set_source_rgba(*CURVE, 0.35)
            cr.set_line_width(1)
        cr.set_line_join(cairo.LINE_JOIN_ROUND)
        cr.stroke()
    cr.restore()

    show_text(cr, "10 Hz", to_x(10) + 3, y + h - 5, 6.5, TEXT_DIM)
    show_text(cr, "100 Hz", to_x(100) + 3, y + h - 5, 6.5, TEXT_DIM)


def draw_mode_panel(cr):
    x, y, w, h = MODE_PANEL
    rounded_rect(cr, x + 0.5, y + 0.5, w - 1, h - 1, 6)
    cr.set_source(vertical_gradient(y, y + h, (0.118, 0.133, 0.157), (0.098, 0.110, 0.133)))
    cr.fill_preserve()
    cr.set_source_rgb(*EDGE)
    cr.set_line_width(1)
    cr.stroke()

    center_x, center_y = KNOB_CENTER
    show_text(cr, "CORRECTION MODE", center_x, y + 17, 7.5, TEXT_DIM, bold=True, spacing=1.1, align="center")
    cr.move_to(x + 12, y + 25.5)
    cr.line_to(x + w - 12, y + 25.5)
    cr.set_source_rgb(*EDGE)
    cr.stroke()

    # One label at the end of each pointer direction of the knob.
    labels = (("bass", 0.0), ("medium", 0.5), ("fast", 1.0))
    for text, position in labels:
        angle = KNOB_START + KNOB_SWEEP * position
        radius = 42 if position == 0.5 else 44
        lx = center_x + radius * math.cos(angle)
        ly = center_y + radius * math.sin(angle)
        baseline = ly - 3 if position == 0.5 else ly + 10
        show_text(cr, text, lx, baseline, 9, TEXT, align="center")


def draw_message_row(cr):
    cr.move_to(18, DIVIDER_Y + 0.5)
    cr.line_to(342, DIVIDER_Y + 0.5)
    cr.set_source_rgb(*EDGE)
    cr.set_line_width(1)
    cr.stroke()

    x, y, w, h = FIELD
    show_text(cr, "MESSAGE", x + 1, y - 5, 7, TEXT_DIM, bold=True, spacing=1.0)
    draw_well(cr, x + 0.5, y + 0.5, w - 1, h - 1, 3)

    x, y, w, h = SEND_BUTTON
    rounded_rect(cr, x + 0.5, y + 0.5, w - 1, h - 1, 3)
    cr.set_source(vertical_gradient(y, y + h, (0.255, 0.282, 0.322), (0.188, 0.208, 0.239)))
    cr.fill_preserve()
    cr.set_source_rgb(*EDGE_LIGHT)
    cr.set_line_width(1)
    cr.stroke()
    show_text(cr, "SEND", x + w / 2, y + h / 2 + 3.5, 9, TEXT, bold=True, spacing=1.2, align="center")


def draw_background(cr, width, height):
    cr.set_source(vertical_gradient(0, height, BACK_TOP, BACK_BOTTOM))
    cr.paint()
    cr.rectangle(0, 0, width, 1)
    cr.set_source_rgba(1, 1, 1, 0.08)
    cr.fill()

    set_font(cr, 22, bold=True)
    show_text(cr, "QUORVEL", 17, 38, 22, TEXT, bold=True, spacing=0.6)
    title_width = text_width(cr, "QUORVEL", 0.6)
    show_text(cr, "2", 17 + title_width + 7, 38, 22, ACCENT, bold=True)
    show_text(cr, "DC OFFSET REMOVER", 18, 52, 7.5, TEXT_DIM, bold=True, spacing=1.3)

    draw_graph(cr)
    draw_mode_panel(cr)
    draw_message_row(cr)


def draw_bypass_frame(cr, on):
    """One 80 x 20 face of the bypass button: off dimmed, on outlined."""
    w, h = 80, 20
    # The outline stays inside the frame: inset by half its width.
    inset = 0.75 if on else 0.5
    rounded_rect(cr, inset, inset, w - 2 * inset, h - 2 * inset, 3)
    top, bottom = ((0.200, 0.173, 0.129), (0.149, 0.129, 0.102)) if on else ((0.165, 0.184, 0.212), (0.133, 0.149, 0.173))
    cr.set_source(vertical_gradient(0, h, top, bottom))
    cr.fill_preserve()
    if on:
        cr.set_source_rgb(*ACCENT)
        cr.set_line_width(1.5)
    else:
        cr.set_source_rgb(*EDGE)
        cr.set_line_width(1)
    cr.stroke()

    led_x, led_y = 12, h / 2
    if on:
        glow = cairo.RadialGradient(led_x, led_y, 0, led_x, led_y, 7)
        glow.add_color_stop_rgba(0, *ACCENT, 0.55)
        glow.add_color_stop_rgba(1, *ACCENT, 0.0)
        cr.set_source(glow)
        cr.arc(led_x, led_y, 7, 0, 2 * math.pi)
        cr.fill()
    cr.arc(led_x, led_y, 2.8, 0, 2 * math.pi)
    cr.set_source_rgb(*(ACCENT if on else (0.263, 0.290, 0.329)))
    cr.fill()

    show_text(cr, "BYPASS", 45, h / 2 + 3.3, 8.5, ACCENT if on else TEXT_DIM, bold=True, spacing=1.2, align="center")


def draw_bypass(cr, width, height):
    for frame in range(2):
        cr.save()
        cr.translate(0, frame * 20)
        cr.rectangle(0, 0, 80, 20)
        cr.clip()
        draw_bypass_frame(cr, on=frame == 1)
        cr.restore()


def draw_knob_frame(cr, position):
    """One 64 x 64 knob frame; position 0, 0.5 or 1 along the travel."""
    cx, cy = 32, 32
    angle = KNOB_START + KNOB_SWEEP * position

    cr.set_line_cap(cairo.LINE_CAP_ROUND)
    cr.set_line_width(3.5)
    cr.arc(cx, cy, 27, KNOB_START, KNOB_START + KNOB_SWEEP)
    cr.set_source_rgb(0.196, 0.220, 0.255)
    cr.stroke()
    if position > 0:
        cr.arc(cx, cy, 27, KNOB_START, angle)
        cr.set_source_rgb(*ACCENT)
        cr.stroke()
    cr.arc(cx, cy, 27, angle, angle)
    cr.set_line_width(5.5)
    cr.set_source_rgb(*ACCENT)
    cr.stroke()

    shadow = cairo.RadialGradient(cx, cy + 2, 17, cx, cy + 2, 23)
    shadow.add_color_stop_rgba(0, 0, 0, 0, 0.5)
    shadow.add_color_stop_rgba(1, 0, 0, 0, 0)
    cr.arc(cx, cy + 2, 23, 0, 2 * math.pi)
    cr.set_source(shadow)
    cr.fill()

    cr.arc(cx, cy, 19, 0, 2 * math.pi)
    body = cairo.LinearGradient(0, cy - 19, 0, cy + 19)
    body.add_color_stop_rgb(0, 0.318, 0.349, 0.392)
    body.add_color_stop_rgb(1, 0.165, 0.184, 0.212)
    cr.set_source(body)
    cr.fill_preserve()
    cr.set_source_rgb(0.071, 0.082, 0.098)
    cr.set_line_width(1)
    cr.stroke()
    cr.arc(cx, cy, 17.5, math.radians(200), math.radians(340))
    cr.set_source_rgba(1, 1, 1, 0.12)
    cr.stroke()

    cr.set_line_width(3)
    cr.move_to(cx + 6 * math.cos(angle), cy + 6 * math.sin(angle))
    cr.line_to(cx + 15 * math.cos(angle), cy + 15 * math.sin(angle))
    cr.set_source_rgb(*TEXT)
    cr.stroke()


def draw_knob(cr, width, height):
    for frame, position in enumerate((0.0, 0.5, 1.0)):
        cr.save()
        cr.translate(0, frame * 64)
        cr.rectangle(0, 0, 64, 64)
        cr.clip()
        draw_knob_frame(cr, position)
        cr.restore()


# name, size at scale 1, drawing function
BITMAPS = (
    ("BACKGROUND", (360, 230), draw_background),
    ("BYPASS", (80, 40), draw_bypass),
    ("KNOB3", (64, 192), draw_knob),
)


def render(size, scale, draw):
    width, height = size
    surface = cairo.ImageSurface(cairo.FORMAT_ARGB32, width * scale, height * scale)
    cr = cairo.Context(surface)
    font_options = cairo.FontOptions()
    font_options.set_antialias(cairo.ANTIALIAS_GRAY)
    font_options.set_hint_style(cairo.HINT_STYLE_NONE)
    font_options.set_hint_metrics(cairo.HINT_METRICS_OFF)
    cr.set_font_options(font_options)
    cr.scale(scale, scale)
    draw(cr, width, height)
    surface.flush()
    return surface


def rgba16_rows(surface):
    """Rows of 16-bit big-endian straight-alpha RGBA from cairo's premultiplied
    native-endian ARGB32."""
    width, height, stride = surface.get_width(), surface.get_height(), surface.get_stride()
    data = bytes(surface.get_data())
    little = sys.byteorder == "little"
    rows = []
    for y in range(height):
        row = bytearray()
        for x in range(width):
            offset = y * stride + x * 4
            pixel = data[offset:offset + 4]
            b, g, r, a = pixel if little else pixel[::-1]
            if a == 0:
                r = g = b = 0
            elif a < 255:
                r, g, b = ((c * 255 + a // 2) // a for c in (r, g, b))
            for c in (r, g, b, a):
                row += struct.pack(">H", min(c, 255) * 257)
        rows.append(bytes(row))
    return rows


def filtered(rows, bytes_per_pixel=8):
    """Each row with the PNG filter (None, Sub or Up) that gives the smallest
    sum of absolute byte differences."""
    out = bytearray()
    previous = bytes(len(rows[0]))
    for row in rows:
        sub = bytes((row[i] - (row[i - bytes_per_pixel] if i >= bytes_per_pixel else 0)) & 0xFF for i in range(len(row)))
        up = bytes((a - b) & 0xFF for a, b in zip(row, previous))
        candidates = ((0, row), (1, sub), (2, up))
        kind, data = min(candidates, key=lambda c: sum(v if v < 128 else 256 - v for v in c[1]))
        out.append(kind)
        out += data
        previous = row
    return bytes(out)


def chunk(kind, payload):
    body = kind + payload
    return struct.pack(">I", len(payload)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)


def write_png(path, surface, pixels_per_inch):
    width, height = surface.get_width(), surface.get_height()
    pixels_per_metre = round(pixels_per_inch / 0.0254)
    png = b"\x89PNG\r\n\x1a\n"
    png += chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 16, 6, 0, 0, 0))
    png += chunk(b"pHYs", struct.pack(">IIB", pixels_per_metre, pixels_per_metre, 1))
    png += chunk(b"IDAT", zlib.compress(filtered(rgba16_rows(surface)), 9))
    png += chunk(b"IEND", b"")
    with open(path, "wb") as file:
        file.write(png)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    output = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "..", "resource")
    for name, size, draw in BITMAPS:
        for scale, suffix, ppi in ((1, "", 96), (2, "_2X", 192)):
            path = os.path.join(output, name + suffix + ".PNG")
            write_png(path, render(size, scale, draw), ppi)
            print(os.path.normpath(path))


if __name__ == "__main__":
    main()
