#!/usr/bin/env python3
"""Writes the built-in level templates (content/templates/levels/<name>.json).

Each level is a ground line (a chain collider drawn as soil and grass quads), solid pieces,
the doll's two start points, its prop slots and its own hazards (copies of the prop templates
of make_props.py standing in the level). Walls at both ends and a floor below every pit keep
bodies inside the play area. Run make_props.py first; run from anywhere.
"""
import copy
import json
import pathlib

import make_props as props

ROOT = pathlib.Path(__file__).resolve().parents[2]
LEVELS = ROOT / "content" / "templates" / "levels"
BACKDROP = json.loads((LEVELS / "testground.json").read_text())["children"][2]
assert BACKDROP["name"] == "Backdrop"

HAZARDS = {name: (pid, build) for pid, name, build, _ in props.PROPS}


def ground_y(points, x):
    for (x0, y0), (x1, y1) in zip(points, points[1:]):
        if x0 <= x <= x1 and x1 > x0:
            return y0 + (y1 - y0) * (x - x0) / (x1 - x0)
    return 0.0


def quad(name, pts, colour, order):
    return {"name": name, "components": [{"type": "SpriteRenderer",
                                          "sprite": {"shape": "Polygon", "points": pts, "plain": True},
                                          "color": colour, "sortingOrder": order}]}


def ground(points, floor):
    points = [p for i, p in enumerate(points) if i == 0 or p != points[i - 1]]
    children = []
    for i, ((x0, y0), (x1, y1)) in enumerate(zip(points, points[1:])):
        if x1 <= x0:
            continue
        children.append(quad(f"Soil{i}", [[x0, y0], [x1, y1], [x1, floor], [x0, floor]], "#7A5A3C", -12))
        # Bands give the flat ground its depth: a darker soil shade under the grass, the grass,
        # and a thin light edge on top.
        children.append(quad(f"Shade{i}", [[x0, y0 - 0.9], [x1, y1 - 0.9], [x1, y1 - 2.1], [x0, y0 - 2.1]],
                             "#644A31", -11))
        children.append(quad(f"Grass{i}", [[x0, y0], [x1, y1], [x1, y1 - 0.9], [x0, y0 - 0.9]], "#6B8F4E", -10))
        children.append(quad(f"Edge{i}", [[x0, y0], [x1, y1], [x1, y1 - 0.25], [x0, y0 - 0.25]], "#86A866", -9))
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


def level(name, price, mean, unlock, terrain, slots, hazards, start_height=2.0, pieces=(), mission=None,
          floor=-30.0, top=90.0):
    xs = [p[0] for p in terrain]
    left, right = xs[0], xs[-1]
    children = [{"name": "NoVehicleSpawn", "position": [-30, start_height, 0]},
                {"name": "VehicleSpawn", "position": [-20, ground_y(terrain, -20), 0]},
                copy.deepcopy(BACKDROP),
                ground(terrain, floor),
                block("StartPlatform", -30, start_height - 1, 10, 2, "#9AA3AD"),
                block("WallLeft", left - 1.5, (floor + top) / 2, 3, top - floor),
                block("WallRight", right + 1.5, (floor + top) / 2, 3, top - floor)]
    children += list(pieces)
    children += [slot(i, x, ground_y(terrain, x) if y is None else y) for i, (x, y) in enumerate(slots)]
    counts = {}
    for kind, x, y in hazards:
        counts[kind] = counts.get(kind, 0) + 1
        children.append(hazard(kind, x, ground_y(terrain, x) if y is None else y, counts[kind]))
    components = [{"type": "Level", "levelName": name, "price": price, "meanScore": mean,
                   "unlockItem": unlock, "noVehicleSpawn": "NoVehicleSpawn", "vehicleSpawn": "VehicleSpawn",
                   "xBound": [left - 10, right + 10], "yBound": [floor - 10, top + 10],
                   "mapViewCamPos": [(left + right) / 2, (floor + top) / 2 * 0.6, -10],
                   "mapViewCamSize": (right - left) / 3.6}]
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
        [("bouncer", 44, 3.0), ("plank", 96, 9.0), ("brick_wall", 150, None)])),
    # A cliff top start and a long fall onto a field of planks.
    ("long_drop", level(
        "Long Drop", 0, 80000, ["DOLL2"],
        [(-70, 40), (-6, 40), (0, 0), (4, 0), (160, 0)],
        [(20, None), (45, None), (75, None)],
        [("plank", 30, 0.0), ("plank", 34, 0.7), ("ground_block", 60, None), ("brick_wall", 100, None)],
        start_height=42, top=120, mission=(6000, "DOLL3", False, 3))),
    # Down a flight of broad stairs.
    ("stairs", level(
        "Stairs", 0, 70000, ["VEHICLE1", "VEHICLE2"],
        [(-70, 24), (-8, 24)] + [p for i in range(8) for p in ((-8 + i * 7, 24 - i * 3), (-8 + i * 7 + 0.01, 21 - i * 3))]
        + [(50, 0), (170, 0)],
        [(6, None), (27, None), (70, None)],
        [("bouncer", 13.5, 15.0), ("brick_wall", 90, None), ("saw", 120, None)],
        start_height=26, top=110)),
    # Into a half-pipe and up its far wall, a saw waiting in the bottom.
    ("half_pipe", level(
        "Half Pipe", 500, 90000, ["DOLL1", "DOLL2"],
        [(-70, 18), (-10, 18), (0, 14), (10, 7), (20, 2.5), (30, 0), (60, 0), (70, 2.5), (80, 7), (90, 14),
         (98, 24), (104, 36), (180, 36)],
        [(40, None), (52, None), (130, None)],
        [("saw", 46, None), ("bouncer", 25, 1.5), ("tnt", 140, 36.0)],
        start_height=20, top=110, mission=(8000, "DOLL2", False, 3))),
    # Pits with saws at the bottom between islands of ground.
    ("pits", level(
        "Pits", 800, 110000, ["DOLL3"],
        [(-70, 0), (8, 0), (9, -14), (23, -14), (24, 0), (40, 0), (41, -14), (57, -14), (58, 0), (74, 0),
         (75, -14), (91, -14), (92, 0), (180, 0)],
        [(32, None), (66, None), (110, None)],
        [("saw", 16, -14.0), ("saw", 49, -14.0), ("tnt", 83, -14.0), ("bouncer", 130, None)])),
    # A corridor of saws high and low, pistons between them.
    ("saw_gauntlet", level(
        "Saw Gauntlet", 1200, 140000, ["DOLL2", "VEHICLE0"],
        [(-70, 0), (190, 0)],
        [(22, None), (58, None), (100, None)],
        [("saw", 10, None), ("saw", 30, 6.0), ("piston", 40, None), ("saw", 48, None), ("saw", 68, 8.0),
         ("piston", 78, None), ("saw", 88, None), ("saw", 120, 5.0)],
        pieces=[block("Ceiling", 60, 22, 80, 2, "#6C757D")], mission=(12000, "DOLL3", True, 2))),
    # Crates of TNT and bombs scattered over a gentle hill.
    ("explosive_field", level(
        "Explosive Field", 1500, 160000, ["DOLL1"],
        [(-70, 0), (10, 0), (40, 5), (70, 5), (100, 0), (190, 0)],
        [(20, None), (55, None), (110, None)],
        [("tnt", 8, None), ("tnt", 30, None), ("bomb", 38, None), ("tnt", 48, None), ("tnt", 48, 7.0),
         ("bomb", 64, None), ("tnt", 80, None), ("bomb", 95, None), ("tnt", 125, None)])),
    # Turrets along both sides of a valley, a rain of arrows at its end.
    ("turret_alley", level(
        "Turret Alley", 2000, 180000, ["DOLL3", "VEHICLE0"],
        [(-70, 0), (0, 0), (10, -6), (90, -6), (100, 0), (190, 0)],
        [(30, -6.0), (70, -6.0), (130, None)],
        [("arrow_turret", 45, -6.0), ("blade_turret", 95, 0.0), ("arrow_turret", 120, None),
         ("arrow_shower", 60, -6.0), ("ground_block", 20, -6.0)],
        mission=(15000, "DOLL1", False, 2))),
    # A bowl under a meteor storm, steam vents that throw the doll back up into it.
    ("meteor_valley", level(
        "Meteor Valley", 2500, 200000, ["DOLL2"],
        [(-70, 6), (-5, 6), (15, 0), (35, -4), (65, -4), (85, 0), (105, 6), (180, 6)],
        [(25, None), (75, None), (130, None)],
        [("meteor_shower", 50, -4.0), ("steam", 40, -4.0), ("steam", 60, -4.0), ("bomb", 120, None)],
        start_height=8)),
    # Swinging weights, gloves and fans in a long hall.
    ("pendulum_hall", level(
        "Pendulum Hall", 3000, 220000, ["DOLL1", "DOLL3"],
        [(-70, 0), (190, 0)],
        [(18, None), (52, None), (95, None)],
        [("pendulum", 28, None), ("pendulum", 62, None), ("boxing", 40, None), ("fan", 75, None),
         ("boxing", 85, None), ("pendulum", 110, None), ("fan", 135, None)],
        mission=(20000, "VEHICLE0", True, 1))),
]


def main():
    for name, tree in LEVEL_LIST:
        (LEVELS / f"{name}.json").write_text(json.dumps(tree, indent=1) + "\n")


if __name__ == "__main__":
    main()
