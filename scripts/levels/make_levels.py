#!/usr/bin/env python3
"""Writes the built-in level templates (content/templates/levels/<name>.json).

Each level is a ground line (a chain collider drawn as soil and grass quads), solid pieces,
the doll's two start points, its prop slots, its own hazards (copies of the prop templates
of make_props.py standing in the level), its coins and its look: a sky gradient (LevelLook), a
backdrop of hills, clouds and scenery, and the colours of its ground. Walls at both ends and a
floor below every pit keep bodies inside the play area. Run make_props.py first; run from
anywhere.
"""
import copy
import json
import math
import pathlib
import random

import make_props as props

ROOT = pathlib.Path(__file__).resolve().parents[2]
LEVELS = ROOT / "content" / "templates" / "levels"
SPRITES = ROOT / "content" / "sprites" / "levels"

HAZARDS = {name: (pid, build) for pid, name, build, _ in props.PROPS}


def old_piston(pid, price):
    """The first piston design: a fixed stroke with a random rhythm of its own, no speed slider."""
    tree = props.piston(pid, price)
    tree["name"] = "OldPiston"
    rig = next(c for c in tree["children"] if c["name"] == "Rig")
    mover = rig["components"][0]
    assert mover["type"] == "PistonVer2"
    mover.update({"type": "Piston", "random": True, "speedMultipli": 2})
    return tree


HAZARDS["old_piston"] = (2, old_piston)


def ground_y(points, x):
    for (x0, y0), (x1, y1) in zip(points, points[1:]):
        if x0 <= x <= x1 and x1 > x0:
            return y0 + (y1 - y0) * (x - x0) / (x1 - x0)
    return 0.0


def quad(name, pts, colour, order):
    return {"name": name, "components": [{"type": "SpriteRenderer",
                                          "sprite": {"shape": "Polygon", "points": pts, "plain": True},
                                          "color": colour, "sortingOrder": order}]}


def tinted(node, shade):
    """A ground band that takes the player's chosen ground colour (times `shade`)."""
    node["components"].append({"type": "GroundTint", "shade": shade})
    return node


def ground(points, floor, look):
    points = [p for i, p in enumerate(points) if i == 0 or p != points[i - 1]]
    children = []
    for i, ((x0, y0), (x1, y1)) in enumerate(zip(points, points[1:])):
        if x1 <= x0:
            continue
        children.append(tinted(quad(f"Soil{i}", [[x0, y0], [x1, y1], [x1, floor], [x0, floor]], look["soil"], -12),
                               0.72))
        # Bands give the flat ground its depth: a darker soil shade under the grass, the grass,
        # and a thin light edge on top.
        children.append(tinted(quad(f"Shade{i}", [[x0, y0 - 0.9], [x1, y1 - 0.9], [x1, y1 - 2.1], [x0, y0 - 2.1]],
                                    look["shade"], -11), 0.6))
        children.append(tinted(quad(f"Grass{i}", [[x0, y0], [x1, y1], [x1, y1 - 0.9], [x0, y0 - 0.9]],
                                    look["grass"], -10), 1.0))
        children.append(tinted(quad(f"Edge{i}", [[x0, y0], [x1, y1], [x1, y1 - 0.25], [x0, y0 - 0.25]],
                                    look["edge"], -9), 1.2))
    return {"name": "Ground",
            "components": [{"type": "ChainCollider", "points": [list(p) for p in points], "thickness": 3,
                            "friction": 0.8},
                           {"type": "Ground", "isUpdateColor": False}],
            "children": children}


def block(name, x, y, w, h, colour="#9AA3AD", rot=0):
    node = {"name": name, "position": [x, y, 0],
            "components": [{"type": "BoxCollider", "size": [w, h, 4], "friction": 0.7},
                           {"type": "Ground", "isUpdateColor": False}],
            "children": [{"name": "Sprite", "components": [{"type": "SpriteRenderer",
                                                             "sprite": {"shape": "RoundedBox", "size": [w, h],
                                                                        "cornerRadius": 0.3},
                                                             "color": colour, "sortingOrder": -6}]}]}
    if rot:
        node["rotation"] = [0, 0, rot]
    return node


def slot(i, x, y):
    return {"name": f"Slot{i}", "position": [x, y, 0],
            "components": [{"type": "PropPlacer"}, {"type": "SphereCollider", "isTrigger": True, "radius": 2}],
            "children": [{"name": "Marker", "position": [0, 1.5, 0],
                          "components": [{"type": "SpriteRenderer",
                                          "sprite": {"file": "dolls/target_marker.svg", "pixelsPerUnit": 60},
                                          "color": "#FFFFFF", "sortingOrder": 20}]}]}


def hazard(kind, x, y, n):
    pid, build = HAZARDS[kind]
    tree = build(pid, 0)
    tree = copy.deepcopy(tree)
    tree["name"] = f"{tree['name']}{n}"
    tree["position"] = [x, y, 0]
    # References inside the prop name its objects from the prop's root; in the level they go
    # through the prop's own object.
    def reroot(node):
        if isinstance(node, dict):
            if isinstance(node.get("ref"), str):
                node["ref"] = tree["name"] + "/" + node["ref"]
            for value in node.values():
                reroot(value)
        elif isinstance(node, list):
            for value in node:
                reroot(value)
    for component in tree.get("components", []):
        reroot(component)
    for child in tree.get("children", []):
        reroot(child)
    return tree


# ---- looks ----------------------------------------------------------------------------------
# Each level's own idea: its sky (top and bottom of the gradient), its hills (two shades), its
# clouds, the bands of its ground, and the scenery drawn over the hills.
LOOKS = {
    "day": {"sky": ("#8FD3FF", "#E8F6FF"), "hills": ("#B9DCC8", "#A7CFB8"), "cloud": "#FFFFFF77",
            "grass": "#6B8F4E", "edge": "#86A866", "shade": "#644A31", "soil": "#7A5A3C", "scenery": "trees"},
    "dawn": {"sky": ("#FFD9A0", "#FF8E6E"), "hills": ("#E8A98C", "#D98F7A"), "cloud": "#FFF1E077",
             "grass": "#7E8F4E", "edge": "#9CA866", "shade": "#5E4630", "soil": "#7A5A3C", "scenery": "sun"},
    "city": {"sky": ("#8FB3D1", "#D5E0EA"), "hills": ("#C9D3DC", "#B3BFCA"), "cloud": "#FFFFFF77",
             "grass": "#8C959F", "edge": "#AEB6BF", "shade": "#6E7680", "soil": "#7D858F", "scenery": "towers"},
    "dusk": {"sky": ("#3B2E5A", "#E86F6F"), "hills": ("#6E4A7A", "#5A3D68"), "cloud": "#F6B3A877",
             "grass": "#5E7A4A", "edge": "#7A9460", "shade": "#4A3A2C", "soil": "#5E4634", "scenery": "sun_low"},
    "desert": {"sky": ("#F6C48A", "#FCE9C8"), "hills": ("#E9C48E", "#DDB27A"), "cloud": "#FFF6E677",
               "grass": "#D9B26F", "edge": "#E8C88C", "shade": "#A8844E", "soil": "#B8905A", "scenery": "cacti"},
    "factory": {"sky": ("#7F8B96", "#D8CFC0"), "hills": ("#8E949B", "#7A8088"), "cloud": "#E6E2DA77",
                "grass": "#7D858F", "edge": "#9AA3AD", "shade": "#5A6068", "soil": "#6C727A", "scenery": "chimneys"},
    "autumn": {"sky": ("#E86F6F", "#FFD9A0"), "hills": ("#C98A5A", "#B5774C"), "cloud": "#FFE9D677",
               "grass": "#8F8A4E", "edge": "#A8A266", "shade": "#5E4630", "soil": "#7A5A3C", "scenery": "trees_autumn"},
    "night": {"sky": ("#0E1A33", "#2B4B7A"), "hills": ("#1F3354", "#182A47"), "cloud": "#5A6F9477",
              "grass": "#4E6B45", "edge": "#6A8A5E", "shade": "#3A2E24", "soil": "#4A3A2C", "scenery": "stars"},
    "volcano": {"sky": ("#2A1B2E", "#8A3B3B"), "hills": ("#4A2A30", "#3A2026"), "cloud": "#6A4A4A77",
                "grass": "#5A4A44", "edge": "#7A625A", "shade": "#3E322E", "soil": "#4A3C36", "scenery": "volcanoes"},
    "snow": {"sky": ("#86BCE3", "#DCEEF9"), "hills": ("#A9C3D6", "#98B5CB"), "cloud": "#FFFFFF77",
             "grass": "#EEF3F7", "edge": "#FFFFFF", "shade": "#B5C3CF", "soil": "#8F9DAA", "scenery": "pines"},
}


def plain(name, x, y, shape, size, colour, order, radius=None, rot=None):
    sprite = {"shape": shape, "size": size, "plain": True}
    if radius is not None:
        sprite["cornerRadius"] = radius
    node = {"name": name, "position": [round(x, 2), round(y, 2), 20],
            "components": [{"type": "SpriteRenderer", "sprite": sprite, "color": colour, "sortingOrder": order}]}
    if rot:
        node["rotation"] = [0, 0, rot]
    return node


def poly_sprite(name, x, y, points, colour, order):
    return {"name": name, "position": [round(x, 2), round(y, 2), 20],
            "components": [{"type": "SpriteRenderer",
                            "sprite": {"shape": "Polygon", "points": points, "plain": True},
                            "color": colour, "sortingOrder": order}]}


def scenery(kind, x, base, rng, i):
    """Pieces of a look's scenery standing on (or hanging over) the ground height `base` at x."""
    out = []
    if kind in ("trees", "trees_autumn", "pines"):
        crown = {"trees": "#8CBF7A", "trees_autumn": "#D9884A", "pines": "#5E8A74"}[kind]
        h = rng.uniform(5, 8)
        out.append(plain(f"Trunk{i}", x, base + h / 2 - 1, "RoundedBox", [0.9, h], "#8A6A4C", -34, 0.3))
        if kind == "pines":
            out.append(poly_sprite(f"Crown{i}", x, base + h - 1, [[-3, -2], [3, -2], [0, 6]], crown, -33))
            out.append(poly_sprite(f"Snowcap{i}", x, base + h + 3, [[-1.1, 0], [1.1, 0], [0, 2]], "#FFFFFF", -32))
        else:
            out.append(plain(f"Crown{i}", x, base + h, "Circle", [5.5, 5.5], crown, -33))
    elif kind == "towers":
        w, h = rng.uniform(6, 11), rng.uniform(14, 34)
        out.append(plain(f"Tower{i}", x, base + h / 2 - 2, "RoundedBox", [w, h], "#A9B6C2", -37, 0.4))
        for r in range(int(h // 5)):
            out.append(plain(f"Window{i}_{r}", x, base + 1.5 + r * 5, "RoundedBox", [w * 0.6, 1.2], "#D6E2EC",
                             -36, 0.3))
    elif kind == "chimneys":
        w, h = rng.uniform(3, 4.5), rng.uniform(18, 30)
        out.append(plain(f"Hall{i}", x + 6, base + 4, "RoundedBox", [16, 12], "#6E757D", -37, 0.5))
        out.append(plain(f"Chimney{i}", x, base + h / 2, "RoundedBox", [w, h], "#5E646C", -36, 0.4))
        out.append(plain(f"Band{i}", x, base + h - 2, "RoundedBox", [w, 1], "#E37115", -35, 0.2))
        for k in range(3):
            out.append(plain(f"Smoke{i}_{k}", x + 2 + k * 3, base + h + 3 + k * 3, "Circle",
                             [4 + k * 1.5, 4 + k * 1.5], "#C9C4BC99", -35))
    elif kind == "cacti":
        h = rng.uniform(4, 7)
        out.append(plain(f"Cactus{i}", x, base + h / 2 - 0.5, "RoundedBox", [1.4, h], "#6E9A5A", -33, 0.7))
        out.append(plain(f"CactusArm{i}", x + 1.2, base + h * 0.6, "RoundedBox", [0.9, h * 0.4], "#6E9A5A", -33, 0.45))
    elif kind == "volcanoes":
        out.append(poly_sprite(f"Volcano{i}", x, base - 6, [[-26, 0], [26, 0], [6, 30], [-6, 30]], "#3A2026", -39))
        out.append(plain(f"Glow{i}", x, base + 24.5, "Circle", [9, 4], "#E8703A", -38))
    return out


def backdrop(look, terrain, top):
    """Hills, clouds and scenery across the level, far behind everything that plays."""
    rng = random.Random(look["scenery"])
    xs = [p[0] for p in terrain]
    left, right = xs[0] - 40, xs[-1] + 60
    lowest = min(p[1] for p in terrain)
    highest = max(p[1] for p in terrain)
    children = []
    x, i = left, 0
    while x < right:
        size = rng.uniform(90, 130)
        children.append(plain(f"Hill{i}", x, ground_y(terrain, x) - size / 2 + rng.uniform(10, 20), "Circle",
                              [size, size], look["hills"][i % 2], -40))
        x += rng.uniform(55, 80)
        i += 1
    x, i = left + 10, 0
    while x < right:
        w = rng.uniform(12, 20)
        # Clouds float above the usual view and show in flights; they are kept faint, since the
        # run's white texts may pass in front of them.
        children.append(plain(f"Cloud{i}", x, ground_y(terrain, x) + rng.uniform(24, 36), "RoundedBox",
                              [w, w / 4.5], look["cloud"], -35, w / 9))
        x += rng.uniform(35, 60)
        i += 1
    kind = look["scenery"]
    if kind in ("sun", "sun_low"):
        children.append(plain("Sun", xs[0] + 60, highest + (30 if kind == "sun" else 12), "Circle", [14, 14],
                              "#FFF0B8" if kind == "sun" else "#FFB38A", -39))
    if kind == "stars":
        for k in range(60):
            sx = rng.uniform(left, right)
            children.append(plain(f"Star{k}", sx, ground_y(terrain, sx) + rng.uniform(12, top), "Circle",
                                  [0.45, 0.45], "#F1FAEEDD", -39))
        children.append(plain("Moon", xs[0] + 70, highest + 30, "Circle", [9, 9], "#F1FAEE", -39))
    if kind == "volcanoes":
        for k in range(30):
            sx = rng.uniform(left, right)
            children.append(plain(f"Ember{k}", sx, ground_y(terrain, sx) + rng.uniform(6, top * 0.6), "Circle",
                                  [0.35, 0.35], "#FF9A5AAA", -34))
    x, i = left + 20, 0
    while x < right:
        # Scenery only where the ground is near its lowest, so nothing pokes through a cliff.
        base = ground_y(terrain, x)
        if kind not in ("sun", "sun_low", "stars") and base <= lowest + 1:
            children += scenery(kind, x, base, rng, i)
        x += rng.uniform(28, 50) if kind != "towers" else rng.uniform(12, 20)
        i += 1
    del highest
    return {"name": "Backdrop", "children": children}


# ---- coins and trigger gates ---------------------------------------------------------------------

def draw_art():
    SPRITES.mkdir(parents=True, exist_ok=True)
    (SPRITES / "coin.svg").write_text(
        '<svg xmlns="http://www.w3.org/2000/svg" width="100" height="100" viewBox="0 0 100 100">\n'
        '  <!-- A gold coin with a darker rim, a highlight and a star stamped in it. -->\n'
        '  <circle cx="50" cy="50" r="44" fill="#F2C14E"/>'
        '<circle cx="50" cy="50" r="32" fill="none" stroke="#D9A63A" stroke-width="6"/>'
        '<path d="M 22 38 A 30 30 0 0 1 44 18" fill="none" stroke="#FBE3A0" stroke-width="7" stroke-linecap="round"/>'
        '<polygon points="50,30 55,44 70,44 58,53 62,68 50,59 38,68 42,53 30,44 45,44" fill="#C9962B"/>'
        '<circle cx="50" cy="50" r="44" fill="none" stroke="#8F6A1E" stroke-width="5"/>\n</svg>\n')
    (SPRITES / "eject_gate.svg").write_text(
        '<svg xmlns="http://www.w3.org/2000/svg" width="240" height="120" viewBox="0 0 240 120">\n'
        '  <!-- The eject gate\'s banner: warning stripes round an eject sign. -->\n'
        '  <rect x="4" y="4" width="232" height="112" rx="12" fill="#F4A261"/>'
        + "".join(f'<polygon points="{x},8 {x + 18},8 {x - 12},112 {x - 30},112" fill="#2B2D42"/>'
                  for x in range(30, 260, 48)) +
        '<rect x="70" y="14" width="100" height="92" rx="10" fill="#F1FAEE"/>'
        '<polygon points="120,24 156,66 84,66" fill="#E63946"/>'
        '<rect x="84" y="76" width="72" height="16" rx="4" fill="#E63946"/>'
        '<rect x="4" y="4" width="232" height="112" rx="12" fill="none" stroke="#8A5A30" stroke-width="6"/>\n</svg>\n')
    (SPRITES / "slow_sign.svg").write_text(
        '<svg xmlns="http://www.w3.org/2000/svg" width="160" height="160" viewBox="0 0 160 160">\n'
        '  <!-- The slow-motion sign: a stopwatch face. -->\n'
        '  <rect x="66" y="2" width="28" height="20" rx="5" fill="#6C757D"/>'
        '<circle cx="80" cy="88" r="66" fill="#F1FAEE"/>'
        '<circle cx="80" cy="88" r="52" fill="none" stroke="#457B9D" stroke-width="8"/>'
        '<path d="M 80 88 L 80 50 M 80 88 L 106 100" stroke="#E63946" stroke-width="9" stroke-linecap="round"/>'
        '<circle cx="80" cy="88" r="66" fill="none" stroke="#2B4B7A" stroke-width="6"/>\n</svg>\n')


def coin(i, x, y):
    return {"name": f"Coin{i}", "position": [x, y, 0],
            "components": [{"type": "SphereCollider", "isTrigger": True, "radius": 1.3},
                           {"type": "CoinIngame", "renderCoin": {"ref": f"Coin{i}/Picture"},
                            "collectSound": {"ref": f"Coin{i}/Sound", "component": "AudioSource"},
                            "collectSound2": {"ref": f"Coin{i}/Sound", "component": "AudioSource"}}],
            "children": [{"name": "Picture",
                          "components": [{"type": "SpriteRenderer",
                                          "sprite": {"file": "levels/coin.svg", "pixelsPerUnit": 50},
                                          "color": "#FFFFFF", "sortingOrder": 15}]},
                         {"name": "Sound", "components": [{"type": "AudioSource", "clip": "Coin", "volume": 0.7}]}]}


def eject_gate(x, y):
    """A gate across the track: whatever rides through it first throws the doll off its ride."""
    return {"name": "EjectGate", "position": [x, y, 0],
            "components": [{"type": "BoxCollider", "isTrigger": True, "center": [0, 5, 0], "size": [1.5, 10, 4]},
                           {"type": "GameControllerActions"},
                           {"type": "EjectOnHit", "onEject": [{"target": "EjectGate", "action": "Eject"}]}],
            "children": [plain("PostBack", -0.2, 5, "RoundedBox", [0.8, 12], "#6C757D", -8, 0.3),
                         {"name": "Banner", "position": [0, 11.5, 0],
                          "components": [{"type": "SpriteRenderer",
                                          "sprite": {"file": "levels/eject_gate.svg", "pixelsPerUnit": 50},
                                          "color": "#FFFFFF", "sortingOrder": -7}]}]}


def slow_zone(x, y, w, h):
    """A zone of dramatic slow motion: the first thing to fall into it nearly stops time."""
    return {"name": "SlowZone", "position": [x, y, 0],
            "components": [{"type": "BoxCollider", "isTrigger": True, "center": [0, h / 2, 0], "size": [w, h, 4]},
                           {"type": "SlowTimeOnHit", "slowSeconds": 0.6, "freezeSeconds": 1.4}],
            "children": [plain("Post", -w / 2 - 1, 3, "RoundedBox", [0.6, 6], "#6C757D", -8, 0.25),
                         {"name": "Sign", "position": [-w / 2 - 1, 7, 0],
                          "components": [{"type": "SpriteRenderer",
                                          "sprite": {"file": "levels/slow_sign.svg", "pixelsPerUnit": 40},
                                          "color": "#FFFFFF", "sortingOrder": -7}]}]}


def level(name, price, mean, unlock, terrain, slots, hazards, start_height=2.0, pieces=(), mission=None,
          floor=-30.0, top=90.0, look="day", coins=()):
    xs = [p[0] for p in terrain]
    left, right = xs[0], xs[-1]
    colours = LOOKS[look]
    children = [{"name": "NoVehicleSpawn", "position": [-30, start_height, 0]},
                {"name": "VehicleSpawn", "position": [-20, ground_y(terrain, -20), 0]},
                backdrop(colours, terrain, top),
                ground(terrain, floor, colours),
                block("StartPlatform", -30, start_height - 1, 10, 2, "#9AA3AD"),
                block("WallLeft", left - 1.5, (floor + top) / 2, 3, top - floor),
                block("WallRight", right + 1.5, (floor + top) / 2, 3, top - floor)]
    children += list(pieces)
    children += [slot(i, x, ground_y(terrain, x) if y is None else y) for i, (x, y) in enumerate(slots)]
    counts = {}
    for kind, x, y in hazards:
        counts[kind] = counts.get(kind, 0) + 1
        children.append(hazard(kind, x, ground_y(terrain, x) if y is None else y, counts[kind]))
    # Coins: (x, height above the ground there).
    children += [coin(i, x, round(ground_y(terrain, x) + h, 2)) for i, (x, h) in enumerate(coins)]
    components = [{"type": "Level", "levelName": name, "price": price, "meanScore": mean,
                   "unlockItem": unlock, "noVehicleSpawn": "NoVehicleSpawn", "vehicleSpawn": "VehicleSpawn",
                   "xBound": [left - 10, right + 10], "yBound": [floor - 10, top + 10],
                   "mapViewCamPos": [(left + right) / 2, (floor + top) / 2 * 0.6, -10],
                   "mapViewCamSize": (right - left) / 3.6},
                  {"type": "LevelLook", "skyTop": colours["sky"][0], "skyBot": colours["sky"][1]}]
    if mission:
        amount, item, vehicle, runs = mission
        kind = item.rstrip("0123456789")
        components.append({"type": "LevelMission",
                           "missionType": "ScoreWithVehicle" if vehicle else "Score",
                           "amount": amount, "requireTime": runs,
                           "unlockType": kind, "unlockSID": int(item[len(kind):])})
    return {"name": name.replace(" ", ""), "components": components, "children": children}


def flat(a, b, y=0.0):
    return [(a, y), (b, y)]


LEVEL_LIST = [
    # Kicker ramps and rolling humps: the first level, easy to fly far in.
    ("green_ramps", level(
        "Green Ramps", 0, 60000, ["DOLL1"],
        [(-70, 0), (-14, 0), (-4, 3), (-3.9, 0), (18, 0), (30, 6), (38, 6), (50, 0), (78, 0), (92, 9),
         (100, 9), (112, 0), (190, 0)],
        [(12, None), (60, None), (125, None)],
        [("bouncer", 44, 3.0), ("plank", 96, 9.0), ("brick_wall", 150, None)],
        look="day", coins=[(-14, 6), (-4, 7.5), (6, 7), (16, 5), (70, 1.5)])),
    # A cliff top start and a long fall onto a field of planks.
    ("long_drop", level(
        "Long Drop", 0, 80000, ["DOLL2"],
        [(-70, 40), (-6, 40), (0, 0), (4, 0), (160, 0)],
        [(20, None), (45, None), (75, None)],
        [("plank", 30, 0.0), ("plank", 34, 0.7), ("ground_block", 60, None), ("brick_wall", 100, None)],
        start_height=42, top=120, mission=(6000, "DOLL3", False, 3), look="dawn",
        pieces=[slow_zone(28, 3, 22, 12)],
        coins=[(-14, 6), (-4, 7.5), (8, 14), (16, 9), (55, 1.5)])),
    # Down a flight of broad stairs.
    ("stairs", level(
        "Stairs", 0, 70000, ["VEHICLE1", "VEHICLE2"],
        [(-70, 24), (-8, 24)] + [p for i in range(8) for p in ((-8 + i * 7, 24 - i * 3), (-8 + i * 7 + 0.01, 21 - i * 3))]
        + [(50, 0), (170, 0)],
        [(6, None), (27, None), (70, None)],
        [("bouncer", 13.5, 15.0), ("brick_wall", 90, None), ("saw", 120, None)],
        start_height=26, top=110, look="city", pieces=[eject_gate(-11, 24)],
        coins=[(-14, 6), (-4, 7.5), (6, 7), (20, 6), (60, 1.5)])),
    # Into a half-pipe and up its far wall, a saw waiting in the bottom.
    ("half_pipe", level(
        "Half Pipe", 500, 90000, ["DOLL1", "DOLL2"],
        [(-70, 18), (-10, 18), (0, 14), (10, 7), (20, 2.5), (30, 0), (60, 0), (70, 2.5), (80, 7), (90, 14),
         (98, 24), (104, 36), (180, 36)],
        [(40, None), (52, None), (130, None)],
        [("saw", 46, None), ("bouncer", 25, 1.5), ("tnt", 140, 36.0)],
        start_height=20, top=110, mission=(8000, "DOLL2", False, 3), look="dusk",
        coins=[(-14, 6), (-4, 7.5), (6, 7), (16, 5), (45, 6)])),
    # Pits with saws at the bottom between islands of ground.
    ("pits", level(
        "Pits", 800, 110000, ["DOLL3"],
        [(-70, 0), (8, 0), (9, -14), (23, -14), (24, 0), (40, 0), (41, -14), (57, -14), (58, 0), (74, 0),
         (75, -14), (91, -14), (92, 0), (180, 0)],
        [(32, None), (66, None), (110, None)],
        [("saw", 16, -14.0), ("saw", 49, -14.0), ("tnt", 83, -14.0), ("bouncer", 130, None)],
        look="desert", coins=[(-14, 6), (-4, 7.5), (6, 7), (16, 5), (32, 1.5)])),
    # A corridor of saws high and low, pistons between them.
    ("saw_gauntlet", level(
        "Saw Gauntlet", 1200, 140000, ["DOLL2", "VEHICLE0"],
        [(-70, 0), (190, 0)],
        [(22, None), (58, None), (100, None)],
        [("saw", 10, None), ("saw", 30, 6.0), ("piston", 40, None), ("saw", 48, None), ("saw", 68, 8.0),
         ("piston", 78, None), ("saw", 88, None), ("saw", 120, 5.0), ("old_piston", 2, None)],
        pieces=[block("Ceiling", 60, 22, 80, 2, "#6C757D")], mission=(12000, "DOLL3", True, 2), look="factory",
        coins=[(-14, 6), (-4, 7.5), (6, 7), (16, 5), (60, 12)])),
    # Crates of TNT and bombs scattered over a gentle hill.
    ("explosive_field", level(
        "Explosive Field", 1500, 160000, ["DOLL1"],
        [(-70, 0), (10, 0), (40, 5), (70, 5), (100, 0), (190, 0)],
        [(20, None), (55, None), (110, None)],
        [("tnt", 8, None), ("tnt", 30, None), ("bomb", 38, None), ("tnt", 48, None), ("tnt", 48, 7.0),
         ("bomb", 64, None), ("tnt", 80, None), ("bomb", 95, None), ("tnt", 125, None)],
        look="autumn", coins=[(-14, 6), (-4, 7.5), (6, 7), (16, 5), (55, 4)])),
    # Turrets along both sides of a valley, a rain of arrows at its end.
    ("turret_alley", level(
        "Turret Alley", 2000, 180000, ["DOLL3", "VEHICLE0"],
        [(-70, 0), (0, 0), (10, -6), (90, -6), (100, 0), (190, 0)],
        [(30, -6.0), (70, -6.0), (130, None)],
        [("arrow_turret", 45, -6.0), ("blade_turret", 95, 0.0), ("arrow_turret", 120, None),
         ("arrow_shower", 60, -6.0), ("ground_block", 20, -6.0)],
        mission=(15000, "DOLL1", False, 2), look="night", coins=[(-14, 6), (-4, 7.5), (6, 7), (16, 5), (40, 1.5)])),
    # A bowl under a meteor storm, steam vents that throw the doll back up into it.
    ("meteor_valley", level(
        "Meteor Valley", 2500, 200000, ["DOLL2"],
        [(-70, 6), (-5, 6), (15, 0), (35, -4), (65, -4), (85, 0), (105, 6), (180, 6)],
        [(25, None), (75, None), (130, None)],
        [("meteor_shower", 50, -4.0), ("steam", 40, -4.0), ("steam", 60, -4.0), ("bomb", 120, None)],
        start_height=8, look="volcano", coins=[(-14, 6), (-4, 7.5), (6, 7), (16, 5), (50, 8)])),
    # Swinging weights, gloves and fans in a long hall.
    ("pendulum_hall", level(
        "Pendulum Hall", 3000, 220000, ["DOLL1", "DOLL3"],
        [(-70, 0), (190, 0)],
        [(18, None), (52, None), (95, None)],
        [("pendulum", 28, None), ("pendulum", 62, None), ("boxing", 40, None), ("fan", 75, None),
         ("boxing", 85, None), ("pendulum", 110, None), ("fan", 135, None)],
        mission=(20000, "VEHICLE0", True, 1), look="snow", coins=[(-14, 6), (-4, 7.5), (6, 7), (16, 5), (100, 1.5)])),
]


def main():
    draw_art()
    for name, tree in LEVEL_LIST:
        (LEVELS / f"{name}.json").write_text(json.dumps(tree, indent=1) + "\n")


if __name__ == "__main__":
    main()
