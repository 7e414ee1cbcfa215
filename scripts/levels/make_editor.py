#!/usr/bin/env python3
"""Writes the editor's content: one editor prop template per editor prop kind
(content/templates/editor/<kind>.json: the ordinary prop of make_props.py with an EditorObject on
its root), the speed-up pad and the level-bound wall, their art, and the index
content/catalogue/editor.json (the prop catalogue in id order, the level-bound template and the
overlap matrix).

The order of EDITOR_PROPS is the id stored in every level file: append, never reorder.
Run make_props.py first; run from anywhere.
"""
import json
import pathlib

import make_props as props

ROOT = pathlib.Path(__file__).resolve().parents[2]
TEMPLATES = ROOT / "content" / "templates" / "editor"
INDEX = ROOT / "content" / "catalogue" / "editor.json"

KINDS = ["DOLL", "GROUND", "FAN", "SAW", "PISTON", "STEAM", "BOXING", "SPEEDUP", "BOUNCE",
         "ARROW_TURRET", "BLADE_TURRET", "PEDULUM", "TNT", "BRICK_WALL", "Plank"]
TABLE = 14  # kinds 0 to 13 have a row and a column; Plank (14) lies outside the table


def draw_art():
    props.svg("ground_piece", 300, 100,
              props.rect(4, 4, 292, 92, "#7A5A3C", 10)
              + '<rect x="4" y="4" width="292" height="26" rx="10" fill="#6B8F4E"/>'
              + '<rect x="12" y="9" width="276" height="7" rx="3" fill="#8FB36E"/>'
              + '<rect x="4" y="4" width="292" height="92" rx="10" fill="none" stroke="#4A3624" stroke-width="5"/>',
              "A piece of ground: brown soil with a grass top.")
    props.svg("speed_pad", 400, 60,
              props.rect(4, 14, 392, 42, "#495057", 10)
              + "".join(props.poly([(x, 22), (x + 24, 35), (x, 48), (x + 10, 35)], "#F4A261") for x in range(40, 360, 60)),
              "A dark pad with orange chevrons pointing right.")


def speed_pad():
    return {"name": "SpeedUp",
            "components": [{"type": "BoxCollider", "isTrigger": True, "center": [0, 1.5, 0], "size": [8, 3, 4]},
                           {"type": "SpeedBost", "_force": 1000}],
            "children": [props.sprite("Picture", "speed_pad", (0, 0.4, 0), 1)]}


def ground_piece():
    # Centred on its position, 6 by 2: a piece at y stands from y - 1 to y + 1 at scale 1.
    return {"name": "Ground", "components": [{"type": "BoxCollider", "size": [6, 2, 4], "friction": 0.8},
                                             {"type": "Ground", "isUpdateColor": False}],
            "children": [props.sprite("Picture", "ground_piece", (0, 0, 0), -6)]}


def level_bound():
    # Hangs down from its origin; the level turns two of them to lie along the top and the bottom.
    length, thick = 4000, 4
    return {"name": "LevelBound",
            "components": [{"type": "BoxCollider", "center": [0, -length / 2, 0], "size": [thick, length, 4]},
                           {"type": "Ground", "isUpdateColor": False}],
            "children": [{"name": "Picture", "position": [0, -length / 2, 0],
                          "components": [{"type": "SpriteRenderer",
                                          "sprite": {"shape": "RoundedBox", "size": [thick, length], "cornerRadius": 0.5},
                                          "color": "#5C5F66", "sortingOrder": -6}]}]}


def catalogue_prop(name):
    for pid, template, build, price in props.PROPS:
        if template == name:
            return lambda: build(pid, price)
    raise KeyError(name)


# id, kind, template name, builder, edits, resize, min scale, max scale, static object.
EDITOR_PROPS = [
    (0, "GROUND", "ground", ground_piece, "all", "normal", [0.3, 0.3, 1], [40, 8, 1], False),
    (1, "FAN", "fan", catalogue_prop("fan"), "moveAndRot", "keepAspect", [0.5, 0.5, 1], [2, 2, 1], False),
    (2, "SAW", "saw", catalogue_prop("saw"), "all", "keepAspect", [0.5, 0.5, 1], [3, 3, 1], False),
    (3, "PISTON", "piston", catalogue_prop("piston"), "all", "keepAspect", [0.5, 0.5, 1], [2.5, 2.5, 1], False),
    (4, "STEAM", "steam", catalogue_prop("steam"), "all", "normal", [0.5, 0.5, 1], [3, 3, 1], False),
    (5, "BOXING", "boxing", catalogue_prop("boxing"), "moveAndRot", "keepAspect", [0.5, 0.5, 1], [2, 2, 1], False),
    (6, "SPEEDUP", "speedup", speed_pad, "all", "normal", [0.5, 0.5, 1], [4, 2, 1], False),
    (7, "BOUNCE", "bouncer", catalogue_prop("bouncer"), "all", "normal", [0.5, 0.5, 1], [3, 3, 1], False),
    (8, "ARROW_TURRET", "arrow_turret", catalogue_prop("arrow_turret"), "moveAndRot", "keepAspect", [0.75, 0.75, 1], [1.5, 1.5, 1], True),
    (9, "BLADE_TURRET", "blade_turret", catalogue_prop("blade_turret"), "moveAndRot", "keepAspect", [0.75, 0.75, 1], [1.5, 1.5, 1], True),
    (10, "PEDULUM", "pendulum", catalogue_prop("pendulum"), "moveAndScale", "keepAspect", [0.5, 0.5, 1], [2, 2, 1], False),
    (11, "TNT", "tnt", catalogue_prop("tnt"), "moveAndScale", "keepAspect", [0.5, 0.5, 1], [2.5, 2.5, 1], True),
    (12, "BRICK_WALL", "brick_wall", catalogue_prop("brick_wall"), "moveAndScale", "normal", [0.5, 0.5, 1], [3, 3, 1], True),
    (13, "Plank", "plank", catalogue_prop("plank"), "all", "normal", [0.25, 0.5, 1], [4, 2, 1], False),
]

# Pairs of kinds that may overlap: pieces of ground and planks make terrain together, a pad or a
# vent may lie on the ground, and a wall or crate may stand against it. Everything else warns.
OVERLAP_ALLOWED = {
    ("GROUND", "GROUND"), ("GROUND", "SPEEDUP"), ("GROUND", "STEAM"), ("GROUND", "BRICK_WALL"),
    ("GROUND", "TNT"), ("GROUND", "PISTON"), ("GROUND", "BOUNCE"), ("GROUND", "FAN"),
    ("GROUND", "ARROW_TURRET"), ("GROUND", "BLADE_TURRET"), ("GROUND", "PEDULUM"), ("GROUND", "BOXING"),
    ("GROUND", "SAW"), ("TNT", "TNT"), ("BRICK_WALL", "BRICK_WALL"), ("TNT", "BRICK_WALL"),
}


def editor_template(eid, kind, build, edits, resize, low, high, static):
    tree = build()
    components = [c for c in tree.get("components", []) if c["type"] != "Prop"]
    editor = {"type": "EditorObject", "id": eid, "price": 0, "itemName": kind, "propType": kind,
              "objectType": edits, "scaleType": resize, "isStaticObject": static,
              "baseScale": [1, 1, 1], "minScale": low, "maxScale": high}
    tree["components"] = [editor] + components
    return tree


def matrix():
    rows = []
    for row in range(TABLE):
        cells = []
        for column in range(TABLE - row):
            other = TABLE - 1 - column
            pair = (KINDS[row], KINDS[other])
            allowed = pair in OVERLAP_ALLOWED or pair[::-1] in OVERLAP_ALLOWED
            cells.append({"type": KINDS[other], "isIgnore": "True" if allowed else "False"})
        rows.append({"type": KINDS[row], "ignoreBoolArrayWithName": cells})
    return rows


def main():
    draw_art()
    TEMPLATES.mkdir(parents=True, exist_ok=True)
    names = []
    for i, (eid, kind, name, build, edits, resize, low, high, static) in enumerate(EDITOR_PROPS):
        assert eid == i, "editor prop ids are their places in the list"
        (TEMPLATES / f"{name}.json").write_text(
            json.dumps(editor_template(eid, kind, build, edits, resize, low, high, static), indent=1) + "\n")
        names.append(f"editor/{name}")
    (TEMPLATES / "level_bound.json").write_text(json.dumps(level_bound(), indent=1) + "\n")
    index = {"editorPropPrefabs": names, "levelBoundPrefab": "editor/level_bound", "propIgnoreMatrix": matrix()}
    INDEX.write_text(json.dumps(index, indent=1) + "\n")


if __name__ == "__main__":
    main()
