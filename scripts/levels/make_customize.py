#!/usr/bin/env python3
"""Writes the scene customisation's samples (content/catalogue/customize.json) and the pictures
of the scattered elements (content/sprites/levels/elements/*.svg).

Sample i of each list carries id i, and the stored choice is that id: append new samples, never
reorder. Sample 0 of the skies and of the grounds is "the level's own": every built-in level then
shows the sky and ground its content gives it (make_levels.py); the others replace them.
Run from anywhere.
"""
import json
import math
import pathlib

ROOT = pathlib.Path(__file__).resolve().parents[2]
CATALOGUE = ROOT / "content" / "catalogue" / "customize.json"
ELEMENTS = ROOT / "content" / "sprites" / "levels" / "elements"

# Skies of art.md's palette; the first stands for each level's own sky (its preview shows day).
BACKGROUNDS = [
    ("Level", "#8FD3FF", "#E8F6FF", True),
    ("Dawn", "#FFD9A0", "#FF8E6E", False),
    ("Day", "#8FD3FF", "#E8F6FF", False),
    ("Dusk", "#3B2E5A", "#E86F6F", False),
    ("Night", "#0E1A33", "#2B4B7A", False),
]

GROUNDS = [
    ("Level", "#6B8F4E", True),
    ("Grass", "#6B8F4E", False),
    ("Soil", "#7A5A3C", False),
    ("Concrete", "#9AA3AD", False),
    ("Sand", "#D9B26F", False),
    ("Snow", "#E4ECF2", False),
]

# Background music: the menu's background tracks (content/music/tracks.json), in their order, so
# a stored choice names the same track for the menu and for the customisation screen.
MUSIC = [t["clip"] for t in json.loads(
    (pathlib.Path(__file__).resolve().parents[2] / "content" / "music" / "tracks.json").read_text())
    ["background"]]

OUTLINE = "#B8C4CC"


def polygon(points):
    return " ".join(f"{x:.1f},{y:.1f}" for x, y in points)


def regular(n, r, phase=0.0, cx=60, cy=60):
    return [(cx + r * math.cos(phase + 2 * math.pi * i / n), cy + r * math.sin(phase + 2 * math.pi * i / n))
            for i in range(n)]


def star_points(n, outer, inner, cx=60, cy=60):
    pts = []
    for i in range(2 * n):
        r = outer if i % 2 == 0 else inner
        a = -math.pi / 2 + math.pi * i / n
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts


def element_svgs():
    hexagon = (f'<polygon points="{polygon(regular(6, 52))}" fill="#FFFFFF" stroke="{OUTLINE}" stroke-width="5" '
               f'stroke-linejoin="round"/>'
               f'<polygon points="{polygon(regular(6, 30))}" fill="#EAF2F7"/>')
    star = (f'<polygon points="{polygon(star_points(5, 54, 24))}" fill="#FFFFFF" stroke="{OUTLINE}" stroke-width="5" '
            f'stroke-linejoin="round"/>')
    leaf = ('<path d="M 60 8 C 100 30 104 80 60 112 C 16 80 20 30 60 8 Z" fill="#FFFFFF" '
            f'stroke="{OUTLINE}" stroke-width="5"/>'
            f'<path d="M 60 20 L 60 104" stroke="{OUTLINE}" stroke-width="4" stroke-linecap="round"/>')
    arms = "".join(
        f'<g transform="rotate({a} 60 60)"><path d="M 60 60 L 60 8 M 60 26 L 48 16 M 60 26 L 72 16" '
        f'stroke="#FFFFFF" stroke-width="8" stroke-linecap="round"/></g>' for a in range(0, 360, 60))
    flake = arms + f'<circle cx="60" cy="60" r="10" fill="#FFFFFF" stroke="{OUTLINE}" stroke-width="3"/>'
    bubble = (f'<circle cx="60" cy="60" r="50" fill="#FFFFFF" fill-opacity="0.5" stroke="#FFFFFF" stroke-width="7"/>'
              '<path d="M 30 44 A 34 34 0 0 1 52 24" fill="none" stroke="#FFFFFF" stroke-width="7" '
              'stroke-linecap="round"/>')
    return [("hexagon", hexagon, True, "A pale hexagon with a lighter core."),
            ("star", star, True, "A white five-pointed star."),
            ("leaf", leaf, True, "A white leaf with its midrib."),
            ("snowflake", flake, True, "A six-armed snowflake."),
            ("bubble", bubble, False, "A soap bubble with a highlight; it keeps its highlight up.")]


def main():
    ELEMENTS.mkdir(parents=True, exist_ok=True)
    elements = []
    for i, (name, body, rotate, note) in enumerate(element_svgs()):
        (ELEMENTS / f"{name}.svg").write_text(
            f'<svg xmlns="http://www.w3.org/2000/svg" width="120" height="120" viewBox="0 0 120 120">\n'
            f'  <!-- {note} -->\n  {body}\n</svg>\n')
        elements.append({"id": i, "sprite": f"levels/elements/{name}.svg", "isRotate": rotate})
    samples = {
        "backgrounds": [{"id": i, "name": n, "gradientTop": t, "gradientBot": b, **({"levelOwn": True} if own else {})}
                        for i, (n, t, b, own) in enumerate(BACKGROUNDS)],
        "grounds": [{"id": i, "name": n, "color": c, **({"levelOwn": True} if own else {})}
                    for i, (n, c, own) in enumerate(GROUNDS)],
        "elements": elements,
        "music": [{"id": i, "clip": clip} for i, clip in enumerate(MUSIC)],
    }
    CATALOGUE.write_text(json.dumps(samples, indent=1) + "\n")


if __name__ == "__main__":
    main()
