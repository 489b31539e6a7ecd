#!/usr/bin/env python3
"""Draws the field window's sprite pictures and their masks as XPM files.

robot.xpm / robot_mask.xpm: eight 48 x 48 frames stacked in one column; frame f shows the
robot heading (2 - f) * 45 degrees counter-clockwise from the right (frame 0 up, 2 right).
plant.xpm / plant_mask.xpm: one 48 x 48 plant.
teleporter.xpm / teleporter_mask.xpm: sixteen animation frames side by side in a strip 96 pixels
high; a frame is 48 pixels wide and frames start 1.134 frame widths apart. Outside the sprite every pixel is magenta; in
a mask the sprite's shape is black.
"""
import math
import os

S = 48
MAGENTA = "#FF00FF"


def xpm(name, rows, palette):
    keys = sorted(palette)
    out = ["/* XPM */", "static const char *%s[] = {" % name,
           '"%d %d %d 1",' % (len(rows[0]), len(rows), len(keys))]
    out += ['"%s c %s",' % (k, palette[k]) for k in keys]
    out += ['"%s",' % r for r in rows]
    out[-1] = out[-1].rstrip(",")
    out.append("};")
    return "\n".join(out) + "\n"


def robot_frame(f):
    a = math.radians((2 - f) * 45)
    dx, dy = math.cos(a), -math.sin(a)   # screen y grows downwards
    px, py = -dy, dx                     # across the heading
    rows = []
    for y in range(S):
        row = ""
        for x in range(S):
            cx, cy = x + 0.5 - S / 2, y + 0.5 - S / 2
            d = math.hypot(cx, cy)
            ch = "m"
            if d <= 21:
                ch = "o" if d > 18.5 else "b"
                # two eyes towards the heading, with pupils further forward
                for side in (-1, 1):
                    ex = 10 * dx + side * 7 * px
                    ey = 10 * dy + side * 7 * py
                    de = math.hypot(cx - ex, cy - ey)
                    if de <= 5:
                        ch = "w"
                    if math.hypot(cx - ex - 2 * dx, cy - ey - 2 * dy) <= 2.2:
                        ch = "k"
                # a mouth on the back half
                along = cx * dx + cy * dy
                across = cx * px + cy * py
                if -9 <= along <= -6 and abs(across) <= 7:
                    ch = "k"
            row += ch
        rows.append(row)
    return rows


def plant():
    rows = []
    for y in range(S):
        row = ""
        for x in range(S):
            cx, cy = x + 0.5 - S / 2, y + 0.5 - S / 2
            ch = "m"
            for k in range(5):
                a = math.radians(90 + k * 72)
                lx, ly = 11 * math.cos(a), -11 * math.sin(a)
                dl = math.hypot(cx - lx, cy - ly)
                if dl <= 10.5:
                    ch = "d" if dl > 9 else "g"
            if math.hypot(cx, cy) <= 6:
                ch = "y"
            row += ch
        rows.append(row)
    return rows


def teleporter_strip():
    H, FW = 96, 48
    pitch = 1.134 * FW
    width = int(math.ceil(15 * pitch)) + FW + 1
    grid = [["m"] * width for _ in range(H)]
    for f in range(16):
        x0 = int(round(f * pitch))
        turn = math.radians(f * 22.5)
        for y in range(H):
            for x in range(FW):
                cx, cy = (x + 0.5 - FW / 2) / (FW / 2 - 2), (y + 0.5 - H / 2) / (H / 2 - 2)
                d = math.hypot(cx, cy)
                if d > 1:
                    continue
                ch = "r" if d > 0.85 else "v"
                a = math.atan2(cy, cx) + turn + 3 * d
                if d <= 0.85 and math.cos(4 * a) > 0.55:
                    ch = "c"
                if d < 0.2:
                    ch = "w"
                grid[y][x0 + x] = ch
    return ["".join(r) for r in grid]


def mask(rows):
    return ["".join("m" if c == "m" else "k" for c in r) for r in rows]


here = os.path.dirname(os.path.abspath(__file__))
robot = sum((robot_frame(f) for f in range(8)), [])
pal = {"m": MAGENTA, "o": "#1E3A5F", "b": "#6FA8DC", "w": "#FFFFFF", "k": "#000000"}
open(os.path.join(here, "robot.xpm"), "w").write(xpm("robot", robot, pal))
open(os.path.join(here, "robot_mask.xpm"), "w").write(
    xpm("robot_mask", mask(robot), {"m": MAGENTA, "k": "#000000"}))
pl = plant()
open(os.path.join(here, "plant.xpm"), "w").write(
    xpm("plant", pl, {"m": MAGENTA, "g": "#3FAF3F", "d": "#1F6F1F", "y": "#E8D040"}))
open(os.path.join(here, "plant_mask.xpm"), "w").write(
    xpm("plant_mask", mask(pl), {"m": MAGENTA, "k": "#000000"}))
tp = teleporter_strip()
open(os.path.join(here, "teleporter.xpm"), "w").write(
    xpm("teleporter", tp, {"m": MAGENTA, "r": "#C0C0C0", "v": "#402080", "c": "#40E0FF", "w": "#FFFFFF"}))
open(os.path.join(here, "teleporter_mask.xpm"), "w").write(
    xpm("teleporter_mask", mask(tp), {"m": MAGENTA, "k": "#000000"}))
