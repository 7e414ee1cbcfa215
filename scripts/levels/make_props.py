#!/usr/bin/env python3
"""Writes the prop art (content/sprites/props/*.svg), the prop templates
(content/templates/props/*.json) and the projectile templates they shoot.

Every prop's root sits on the ground at the slot's position: its base is at y = 0 and it stands
up from there. Run from anywhere; the paths are found from this file. The list of catalogue
props is PROPS below, in id order (ids are stored in players' saved slots: append, never reorder).
"""
import json
import math
import pathlib

ROOT = pathlib.Path(__file__).resolve().parents[2]
SPRITES = ROOT / "content" / "sprites" / "props"
TEMPLATES = ROOT / "content" / "templates" / "props"
PPU = 50  # pixels per world unit of every prop picture


def darker(hex_colour, factor=0.55):
    r, g, b = (int(hex_colour[i:i + 2], 16) for i in (1, 3, 5))
    return "#%02X%02X%02X" % tuple(int(c * factor) for c in (r, g, b))


def lighter(hex_colour, amount=0.45):
    r, g, b = (int(hex_colour[i:i + 2], 16) for i in (1, 3, 5))
    return "#%02X%02X%02X" % tuple(int(c + (255 - c) * amount) for c in (r, g, b))


def rect(x, y, w, h, fill, r=6):
    """A box with a dark outline, a highlight band along the top and a shade band along the
    bottom (art.md)."""
    o = darker(fill)
    return (f'<rect x="{x}" y="{y}" width="{w}" height="{h}" rx="{r}" fill="{fill}"/>'
            f'<rect x="{x + 4}" y="{y + 4}" width="{max(w - 8, 1)}" height="{max(h * 0.22, 2):.1f}" rx="{r / 2}" fill="{lighter(fill)}"/>'
            f'<rect x="{x + 4}" y="{y + h * 0.72:.1f}" width="{max(w - 8, 1)}" height="{max(h * 0.2, 2):.1f}" rx="{r / 2}" fill="{darker(fill, 0.8)}"/>'
            f'<rect x="{x}" y="{y}" width="{w}" height="{h}" rx="{r}" fill="none" stroke="{o}" stroke-width="5"/>')


def circle(cx, cy, rad, fill):
    o = darker(fill)
    return (f'<circle cx="{cx}" cy="{cy}" r="{rad}" fill="{fill}"/>'
            f'<path d="M {cx - rad * 0.6:.1f} {cy - rad * 0.35:.1f} A {rad * 0.7:.1f} {rad * 0.7:.1f} 0 0 1 {cx + rad * 0.45:.1f} {cy - rad * 0.6:.1f}" fill="none" stroke="{lighter(fill)}" stroke-width="{max(rad * 0.18, 3):.1f}" stroke-linecap="round"/>'
            f'<path d="M {cx - rad * 0.55:.1f} {cy + rad * 0.6:.1f} A {rad * 0.8:.1f} {rad * 0.8:.1f} 0 0 0 {cx + rad * 0.7:.1f} {cy + rad * 0.3:.1f}" fill="none" stroke="{darker(fill, 0.8)}" stroke-width="{max(rad * 0.18, 3):.1f}" stroke-linecap="round"/>'
            f'<circle cx="{cx}" cy="{cy}" r="{rad}" fill="none" stroke="{o}" stroke-width="5"/>')


def poly(points, fill):
    pts = " ".join(f"{x},{y}" for x, y in points)
    return f'<polygon points="{pts}" fill="{fill}" stroke="{darker(fill)}" stroke-width="5" stroke-linejoin="round"/>'


def svg(name, w, h, body, note):
    SPRITES.mkdir(parents=True, exist_ok=True)
    (SPRITES / f"{name}.svg").write_text(
        f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" viewBox="0 0 {w} {h}">\n'
        f'  <!-- {note} -->\n  {body}\n</svg>\n')


def draw_art():
    svg("fan_blades", 300, 300,
        "".join(poly([(150, 150), (130, 20), (170, 20)], "#457B9D").replace("<polygon", f'<polygon transform="rotate({a} 150 150)"')
                for a in (0, 90, 180, 270)) + circle(150, 150, 26, "#A8DADC"),
        "Fan blades in fan blue round a pale hub.")
    svg("fan_pole", 60, 250, rect(10, 5, 40, 240, "#9AA3AD", 8), "The fan's concrete pole.")
    svg("piston_housing", 200, 150, rect(10, 10, 180, 130, "#9AA3AD", 10) + rect(60, 0, 80, 30, "#6C757D", 6),
        "The piston's housing, concrete grey with a dark collar.")
    svg("piston_head", 200, 60, rect(5, 5, 190, 50, "#F4A261", 10), "The piston's head in piston orange.")
    svg("piston_rod", 50, 250, rect(10, 0, 30, 250, "#D9D9D9", 6), "The piston's steel rod.")
    svg("steam_vent", 200, 80, rect(10, 20, 180, 55, "#6C757D", 10) + rect(50, 5, 100, 25, "#495057", 6),
        "A grate vent in dark steel.")
    svg("steam_puff", 200, 200,
        circle(70, 120, 50, "#F1FAEE") + circle(130, 100, 60, "#F1FAEE") + circle(100, 60, 45, "#F8FBF8"),
        "A white steam puff; drawn half transparent over the vent.")
    svg("boxing_box", 120, 200, rect(10, 10, 100, 180, "#E63946", 12), "The glove's spring box in warning red.")
    svg("boxing_glove", 160, 130,
        circle(90, 65, 55, "#E63946") + rect(100, 40, 55, 50, "#F1FAEE", 8),
        "A red boxing glove with a white cuff, facing left.")
    svg("bouncer", 200, 200,
        rect(70, 120, 60, 75, "#9AA3AD", 8) + circle(100, 80, 70, "#32BB8F"),
        "A green rubber ball on a post.")
    svg("brick", 60, 30, rect(2, 2, 56, 26, "#B5543C", 4), "One red-brown brick.")
    svg("tnt", 100, 100,
        rect(4, 4, 92, 92, "#E63946", 8) + rect(18, 38, 64, 24, "#F1FAEE", 4)
        + '<text x="50" y="58" font-family="sans-serif" font-weight="bold" font-size="20" text-anchor="middle" fill="#7A1E26">TNT</text>',
        "A TNT crate in warning red with a white label.")
    svg("bomb", 110, 120,
        circle(55, 65, 48, "#E63946") + rect(45, 6, 20, 18, "#6C757D", 4)
        + '<path d="M 55 8 Q 70 -2 80 8" fill="none" stroke="#F4A261" stroke-width="5" stroke-linecap="round"/>',
        "A round red bomb with a fuse.")
    svg("turret_base", 160, 120, rect(10, 40, 140, 75, "#6C757D", 12) + circle(80, 45, 38, "#9AA3AD"),
        "A turret's armoured base.")
    svg("turret_barrel", 160, 50, rect(0, 8, 150, 34, "#495057", 8) + rect(120, 2, 38, 46, "#E37115", 6),
        "A turret barrel pointing right, orange muzzle.")
    svg("blade_barrel", 160, 60, rect(0, 5, 150, 50, "#457B9D", 10) + rect(120, 0, 38, 60, "#E63946", 6),
        "A wide blade launcher pointing right, red muzzle.")
    svg("arrow", 100, 20,
        rect(0, 7, 80, 6, "#C9962B", 2) + poly([(78, 0), (100, 10), (78, 20)], "#D9D9D9")
        + poly([(0, 2), (14, 10), (0, 18)], "#E63946"),
        "An arrow pointing right: wooden shaft, steel head, red fletching.")
    svg("blade", 80, 80,
        "".join(poly([(40, 40), (30, 2), (52, 8)], "#D9D9D9").replace("<polygon", f'<polygon transform="rotate({a} 40 40)"')
                for a in (0, 72, 144, 216, 288)) + circle(40, 40, 12, "#E63946"),
        "A five-pointed throwing blade, steel with a red hub.")
    svg("arrow_rack", 400, 80,
        rect(5, 10, 390, 60, "#7A5A3C", 10)
        + "".join(poly([(x, 70), (x + 10, 78), (x + 20, 70)], "#D9D9D9") for x in range(30, 380, 40)),
        "A wooden rack of arrows pointing down.")
    svg("meteor", 120, 120,
        circle(60, 60, 52, "#8D5B3A") + circle(40, 45, 10, "#6A4E34") + circle(75, 75, 8, "#6A4E34"),
        "A brown rock of a meteor with craters.")
    svg("storm_cloud", 400, 120,
        circle(110, 70, 50, "#6C757D") + circle(200, 55, 60, "#7D868F") + circle(290, 70, 50, "#6C757D"),
        "A dark cloud the meteors drop from.")
    svg("pendulum_bob", 160, 160, circle(80, 80, 70, "#6C757D") + circle(80, 80, 20, "#E63946"),
        "A heavy iron ball with a red boss.")
    svg("plank", 400, 30, rect(2, 2, 396, 26, "#C9962B", 6), "A wooden plank.")
    svg("block", 300, 150, rect(4, 4, 292, 142, "#9AA3AD", 10), "A concrete block.")


def sprite(name, file, pos=(0, 0, 0), order=0, colour="#FFFFFF", rot=None, active=True):
    node = {"name": name, "position": list(pos),
            "components": [{"type": "SpriteRenderer", "sprite": {"file": f"props/{file}.svg", "pixelsPerUnit": PPU},
                            "color": colour, "sortingOrder": order}]}
    if rot is not None:
        node["rotation"] = [0, 0, rot]
    if not active:
        node["active"] = False
    return node


def item(pid, name, price):
    return {"id": pid, "price": price, "itemName": name}


def prop_root(pid, name, price, extra=None, kind="Prop"):
    comp = {"type": kind, **item(pid, name, price)}
    if extra:
        comp.update(extra)
    return comp


def fan(pid, price):
    return {"name": "Fan", "components": [prop_root(pid, "Fan", price),
                                          {"type": "Fan", "joint": {"ref": "Blades", "component": "HingeJoint"}}],
            "children": [sprite("Pole", "fan_pole", (0, 2.5, 0), 2),
                         {"name": "Blades", "position": [0, 5, 0],
                          "components": [{"type": "Rigidbody", "mass": 6, "useGravity": False, "angularDrag": 0.5},
                                         {"type": "BoxCollider", "size": [5.6, 0.6, 2]},
                                         {"type": "BoxCollider", "size": [0.6, 5.6, 2]},
                                         {"type": "HingeJoint", "connectedBody": None, "useMotor": True,
                                          "motor": {"targetVelocity": -300, "force": 4000}}],
                          "children": [sprite("Picture", "fan_blades", (0, 0, 0), 3)]}]}


def saw(pid, price):
    return {"name": "Saw", "components": [prop_root(pid, "Saw", price),
                                          {"type": "SphereCollider", "center": [0, 3, 0], "radius": 1.9},
                                          {"type": "Saw", "rotator": {"ref": "Blade", "component": "Transform"},
                                           "rotateSpeed": 540, "torqueHit": 60}],
            "children": [sprite("Post", "fan_pole", (0, 1.5, 0), 2),
                         {"name": "Blade", "position": [0, 3, 0],
                          "components": [{"type": "SpriteRenderer", "sprite": {"file": "hazards/saw_blade.svg", "pixelsPerUnit": 50},
                                          "color": "#FFFFFF", "sortingOrder": 3}]}]}


def piston(pid, price):
    # The piston component sits on a turned-over rig so its out-stroke (along the rig's down)
    # goes up out of the ground. The rod hangs from the head into the housing; it is drawn behind
    # the level's ground so that, with the head down, its lower end is hidden in the ground.
    return {"name": "Piston", "components": [prop_root(pid, "Piston", price)],
            "children": [sprite("Housing", "piston_housing", (0, 1.5, 0), 2),
                         {"name": "Rig", "position": [0, 3.4, 0], "rotation": [0, 0, 180],
                          "components": [{"type": "PistonVer2", "mover": {"ref": "Rig/Head", "component": "Rigidbody"},
                                          "amount": 4, "time": 0.45, "delay": 0.7, "speedMultipli": 2}],
                          "children": [{"name": "Head",
                                        "components": [{"type": "Rigidbody", "mass": 20, "isKinematic": True},
                                                       {"type": "BoxCollider", "size": [3.8, 1.2, 2]},
                                                       {"type": "PistonHead"}],
                                        "children": [sprite("Picture", "piston_head", (0, 0, 0), 4),
                                                     sprite("Rod", "piston_rod", (0, 2.8, 0), -13)]}]}]}


def steam(pid, price):
    return {"name": "Steam",
            "components": [prop_root(pid, "Steam", price, {"windForce": 26}, kind="Steam"),
                           {"type": "BoxCollider", "isTrigger": True, "center": [0, 8, 0], "size": [3.4, 15, 4]}],
            "children": [sprite("Vent", "steam_vent", (0, 0.8, 0), 2),
                         sprite("PuffLow", "steam_puff", (0, 4, 0), 1, "#FFFFFF99"),
                         sprite("PuffHigh", "steam_puff", (0.3, 8, 0), 1, "#FFFFFF66")]}


def boxing(pid, price):
    return {"name": "Boxing",
            "components": [prop_root(pid, "Boxing", price, {"punchForce": 260,
                                                            "glove": {"ref": "Glove", "component": "TweenPosition"}}, kind="Boxing"),
                           {"type": "BoxCollider", "center": [-0.6, 2.6, 0], "size": [3.4, 2.8, 2]}],
            "children": [sprite("Box", "boxing_box", (0.6, 2, 0), 2),
                         {"name": "Glove", "position": [-1, 2.6, 0],
                          "components": [{"type": "TweenPosition", "from": [-1, 2.6, 0], "to": [-4.5, 2.6, 0],
                                          "duration": 0.15, "ignoreTimeScale": False, "enabled": False}],
                          "children": [sprite("Picture", "boxing_glove", (0, 0, 0), 3)]}]}


def bouncer(pid, price):
    return {"name": "Bouncer",
            "components": [prop_root(pid, "Bouncer", price),
                           {"type": "SphereCollider", "center": [0, 2.4, 0], "radius": 1.4},
                           {"type": "BounceWhenHit", "force": 220}],
            "children": [sprite("Picture", "bouncer", (0, 2, 0), 2)]}


def brick_wall(pid, price, columns=3, rows=7):
    bricks = []
    for r in range(rows):
        for c in range(columns):
            x = (c - (columns - 1) / 2) * 1.22 + (0.3 if r % 2 else 0)
            bricks.append({"name": f"Brick{r}_{c}", "position": [round(x, 3), round(0.31 + r * 0.61, 3), 0],
                           "components": [{"type": "Rigidbody", "mass": 4},
                                          {"type": "BoxCollider", "size": [1.2, 0.6, 2], "friction": 0.8}],
                           "children": [sprite("Picture", "brick", (0, 0, 0), 2)]})
    return {"name": "BrickWall", "components": [prop_root(pid, "Brick Wall", price), {"type": "BrickWall"}],
            "children": bricks}


def tnt(pid, price):
    return {"name": "TNT", "components": [prop_root(pid, "TNT", price),
                                          {"type": "Rigidbody", "mass": 12},
                                          {"type": "BoxCollider", "center": [0, 1, 0], "size": [2, 2, 2]},
                                          {"type": "TNT"},
                                          {"type": "Explosive", "triggerForce": 4, "blowForce": 420, "blowRadius": 9,
                                           "shakeDuration": 0.5}],
            "children": [sprite("Picture", "tnt", (0, 1, 0), 2)]}


def bomb(pid, price):
    return {"name": "Bomb", "components": [prop_root(pid, "Bomb", price),
                                           {"type": "Rigidbody", "mass": 6},
                                           {"type": "SphereCollider", "center": [0, 1, 0], "radius": 1},
                                           {"type": "Explosive", "triggerForce": 3, "blowForce": 480, "blowRadius": 10,
                                            "shakeDuration": 0.6}],
            "children": [sprite("Picture", "bomb", (0, 1.1, 0), 2)]}


def turret(pid, price, kind, name, projectile, barrel_art):
    return {"name": name.replace(" ", ""),
            "components": [prop_root(pid, name, price, {"arrowPrefab": f"props/{projectile}",
                                                        "aimer": {"ref": "Aimer", "component": "Transform"},
                                                        "barrel": {"ref": "Aimer/Barrel", "component": "Transform"},
                                                        "arrowCount": 10 if kind == "ArrowTurret" else 4,
                                                        "delayShoot": 0.3 if kind == "ArrowTurret" else 0.6}, kind=kind),
                           {"type": "BoxCollider", "isTrigger": True, "center": [-16, 8, 0], "size": [34, 22, 4]}],
            "children": [sprite("Base", "turret_base", (0, 1.2, 0), 2),
                         {"name": "Aimer", "position": [0, 2.2, 0], "rotation": [0, 0, 90],
                          "children": [sprite("Picture", barrel_art, (1.4, 0, 0), 3),
                                       {"name": "Barrel", "position": [3.4, 0, 0]}]}]}


def arrow_shower(pid, price):
    return {"name": "ArrowShower", "components": [prop_root(pid, "Arrow Shower", price)],
            "children": [{"name": "Rack", "position": [0, 26, 0], "rotation": [0, 0, 180],
                          "components": [{"type": "ArrowShower", "arrowPrefab": "props/arrow", "arrowCount": 7,
                                          "delayShoot": 0.3, "shootRange": 7},
                                         {"type": "BoxCollider", "isTrigger": True, "center": [0, 13, 0], "size": [16, 26, 4]}],
                          "children": [sprite("Picture", "arrow_rack", (0, 0, 0), 2)]}]}


def meteor_shower(pid, price):
    return {"name": "MeteorShower", "components": [prop_root(pid, "Meteor Shower", price)],
            "children": [{"name": "Cloud", "position": [0, 36, 0],
                          "components": [{"type": "MeteorShower", "meteorPrefab": "props/meteor", "boundLeft": -14,
                                          "boundRight": 14, "numSpawn": 2}],
                          "children": [sprite("Picture", "storm_cloud", (0, 1.5, 0), -20)]}]}


def sized(node, size):
    """The sprite drawn stretched to `size` world units instead of its picture's own."""
    node["components"][0]["size"] = [round(size[0], 3), round(size[1], 3)]
    return node


def pendulum(pid, price):
    bob, pivot = (6.0, 6.0), (0.0, 16.0)
    dx, dy = pivot[0] - bob[0], pivot[1] - bob[1]
    length = math.hypot(dx, dy)
    # The mast stands from the ground up to the arm, and the rod reaches from the bob to the
    # pivot, so the swinging weight hangs visibly from the arm.
    return {"name": "Pendulum", "components": [prop_root(pid, "Pendulum", price)],
            "children": [sized(sprite("Mast", "fan_pole", (-3, pivot[1] / 2, 0), 1), (1.2, pivot[1])),
                         sprite("Arm", "plank", (-1.5, 16, 0), 1),
                         {"name": "Bob", "position": [bob[0], bob[1], 0],
                          "components": [{"type": "Rigidbody", "mass": 60, "angularDrag": 0.1},
                                         {"type": "SphereCollider", "radius": 1.5},
                                         {"type": "HingeJoint", "connectedBody": None, "anchor": [dx, dy, 0]}],
                          "children": [sized(sprite("Rod", "piston_rod", (dx / 2, dy / 2, 0), 1,
                                                    rot=round(math.degrees(math.atan2(dy, dx)) - 90, 2)),
                                             (0.5, length)),
                                       sprite("Picture", "pendulum_bob", (0, 0, 0), 2)]}]}


def plank(pid, price):
    return {"name": "Plank", "components": [prop_root(pid, "Plank", price),
                                            {"type": "Rigidbody", "mass": 8},
                                            {"type": "BoxCollider", "center": [0, 0.3, 0], "size": [8, 0.6, 2]}],
            "children": [sprite("Picture", "plank", (0, 0.3, 0), 2)]}


def ground_block(pid, price):
    return {"name": "GroundBlock", "components": [prop_root(pid, "Ground Block", price),
                                                  {"type": "BoxCollider", "center": [0, 1.5, 0], "size": [6, 3, 4]},
                                                  {"type": "Ground", "isUpdateColor": False}],
            "children": [sprite("Picture", "block", (0, 1.5, 0), 2)]}


def projectiles():
    arrow = {"name": "Arrow", "components": [{"type": "Rigidbody", "mass": 0.5, "isKinematic": True, "useGravity": False},
                                             {"type": "BoxCollider", "isTrigger": True, "size": [1.8, 0.3, 1]},
                                             {"type": "Arrow", "speed": 45}],
             "children": [sprite("Picture", "arrow", (0, 0, 0), 5)]}
    blade = {"name": "Blade", "components": [{"type": "Rigidbody", "mass": 1, "isKinematic": True, "useGravity": False},
                                             {"type": "SphereCollider", "isTrigger": True, "radius": 0.7},
                                             {"type": "ExplodingBlade", "speed": 26, "blowForce": 300, "blowRadius": 6,
                                              "shakeDuration": 0.3}],
             "children": [sprite("Picture", "blade", (0, 0, 0), 5)]}
    meteor = {"name": "Meteor", "components": [{"type": "Rigidbody", "mass": 10},
                                               {"type": "SphereCollider", "radius": 1.1},
                                               {"type": "Meteor", "blowForce": 320, "blowRadius": 7,
                                                "shakeDuration": 0.4}],
              "children": [sprite("Picture", "meteor", (0, 0, 0), 5)]}
    return {"arrow": arrow, "blade": blade, "meteor": meteor}


# id, template name, builder, price. Ids are stored in saved slots: append only.
PROPS = [
    (0, "fan", fan, 0),
    (1, "saw", saw, 200),
    (2, "piston", piston, 300),
    (3, "steam", steam, 250),
    (4, "boxing", boxing, 400),
    (5, "bouncer", bouncer, 150),
    (6, "brick_wall", brick_wall, 350),
    (7, "tnt", tnt, 300),
    (8, "bomb", bomb, 500),
    (9, "arrow_turret", lambda i, p: turret(i, p, "ArrowTurret", "Arrow Turret", "arrow", "turret_barrel"), 700),
    (10, "blade_turret", lambda i, p: turret(i, p, "BladeTurret", "Blade Turret", "blade", "blade_barrel"), 900),
    (11, "arrow_shower", arrow_shower, 800),
    (12, "meteor_shower", meteor_shower, 1000),
    (13, "pendulum", pendulum, 450),
    (14, "plank", plank, 50),
    (15, "ground_block", ground_block, 50),
]


def write(name, tree):
    TEMPLATES.mkdir(parents=True, exist_ok=True)
    (TEMPLATES / f"{name}.json").write_text(json.dumps(tree, indent=1) + "\n")


def main():
    draw_art()
    for pid, name, build, price in PROPS:
        write(name, build(pid, price))
    for name, tree in projectiles().items():
        write(name, tree)


if __name__ == "__main__":
    main()


# ---- the action kits ---------------------------------------------------------------------------
# The doll carries them on its back; each has a use of its own (the kit button). Their ids follow
# the plain kits of scripts/vehicles (0 to 2); the catalogue's "kits" list gets them appended.
KIT_SPRITES = ROOT / "content" / "sprites" / "kits"
KIT_TEMPLATES = ROOT / "content" / "templates" / "kits"
CATALOGUE = ROOT / "content" / "catalogue" / "catalogue.json"
KIT_PPU = 100


def kit_svg(name, w, h, body, note):
    KIT_SPRITES.mkdir(parents=True, exist_ok=True)
    (KIT_SPRITES / f"{name}.svg").write_text(
        f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" viewBox="0 0 {w} {h}">\n'
        f'  <!-- {note} -->\n  {body}\n</svg>\n')


def draw_kit_art():
    kit_svg("BombKit", 130, 140,
            circle(65, 78, 54, "#3A3D42") + rect(52, 8, 26, 22, "#6C757D", 4)
            + '<path d="M 65 10 Q 82 -2 96 10" fill="none" stroke="#F4A261" stroke-width="6" stroke-linecap="round"/>'
            + rect(20, 70, 90, 16, "#E63946", 4),
            "A black bomb with a red strap and a lit fuse, worn on the back.")
    kit_svg("MissileKit", 70, 220,
            poly([(35, 2), (62, 46), (8, 46)], "#E63946") + rect(12, 44, 46, 130, "#F1FAEE", 8)
            + rect(12, 96, 46, 16, "#457B9D", 3) + poly([(12, 150), (0, 200), (12, 186)], "#E63946")
            + poly([(58, 150), (70, 200), (58, 186)], "#E63946") + rect(20, 172, 30, 22, "#6C757D", 4),
            "A white rocket with a red nose and fins, pointing up.")
    kit_svg("PinWheelKit", 60, 200, rect(24, 40, 12, 156, "#C9962B", 4) + circle(30, 36, 22, "#32BB8F"),
            "A wooden stick with a folded green pinwheel.")
    kit_svg("PinWheelFan", 160, 160,
            "".join(poly([(80, 80), (80, 6), (124, 36)], c).replace("<polygon", f'<polygon transform="rotate({a} 80 80)"')
                    for a, c in ((0, "#32BB8F"), (90, "#F4A261"), (180, "#457B9D"), (270, "#E63946")))
            + circle(80, 80, 12, "#F1FAEE"),
            "An open pinwheel of four coloured sails.")


def kit_sprite(name, file, pos=(0, 0, 0), order=4, active=True):
    node = {"name": name, "position": list(pos),
            "components": [{"type": "SpriteRenderer", "sprite": {"file": f"kits/{file}.svg", "pixelsPerUnit": KIT_PPU},
                            "color": "#FFFFFF", "sortingOrder": order}]}
    if not active:
        node["active"] = False
    return node


def kit_root(kind, kid, name, price, bonus, at, extra):
    return {"type": kind, "id": kid, "price": price, "playTime": 0, "itemName": name, "bonusCoinEarn": bonus,
            "isEventItem": False, "partToAttach": "Chest", "localAttachPosition": [at[0], at[1], 0], **extra}


def kit_body(mass):
    return {"type": "Rigidbody", "mass": mass, "isKinematic": True, "angularDrag": 0.5,
            "collisionDetectionMode": "ContinuousDynamic"}


def action_kits():
    bomb = {"name": "BombKit", "layer": 8,
            "components": [kit_root("Bomb", 3, "Bomb Kit", 600, 5, (-1.0, 0.3),
                                    {"useCount": 1, "triggerForce": 12, "blowForce": 60, "blowRadius": 10,
                                     "shakeDuration": 0.5}),
                           kit_body(5), {"type": "SphereCollider", "radius": 0.55, "friction": 0.6}],
            "children": [kit_sprite("Sprite", "BombKit", (0, 0.07, 0))]}
    missile = {"name": "MissileKit", "layer": 8,
               "components": [kit_root("Missile", 4, "Missile Kit", 900, 6, (-0.85, 0.2),
                                       {"useCount": 1, "launchDuration": 1.2, "launchForce": 2600, "blowForce": 45,
                                        "blowRadius": 9, "shakeDuration": 0.6}),
                              kit_body(4), {"type": "BoxCollider", "size": [0.6, 2.0, 2], "friction": 0.6}],
               "children": [kit_sprite("Sprite", "MissileKit", (0, 0, 0))]}
    pinwheel = {"name": "PinWheelKit", "layer": 8,
                "components": [kit_root("PinWheel", 5, "Pinwheel Kit", 750, 5, (-0.8, 0.5),
                                        {"useCount": 3, "launchDuration": 1, "launchForce": 1800,
                                         "fan": "Fan"}),
                               kit_body(2), {"type": "BoxCollider", "size": [0.3, 1.9, 2], "friction": 0.6}],
                "children": [kit_sprite("Sprite", "PinWheelKit", (0, 0, 0)),
                             kit_sprite("Fan", "PinWheelFan", (0, 0.65, 0), 5, active=False)]}
    return {"bomb_kit": bomb, "missile_kit": missile, "pinwheel_kit": pinwheel}


def write_kits():
    draw_kit_art()
    KIT_TEMPLATES.mkdir(parents=True, exist_ok=True)
    for name, tree in action_kits().items():
        (KIT_TEMPLATES / f"{name}.json").write_text(json.dumps(tree, indent=2) + "\n")
    # Appended to the kits list (ids 3 to 5 after the plain kits), leaving the rest as it is.
    # The file keeps its one-list-per-line form, so only the kits line changes.
    lines = CATALOGUE.read_text().split("\n")
    for i, line in enumerate(lines):
        if line.lstrip().startswith('"kits":'):
            kits = json.loads(line.split(":", 1)[1].rstrip().rstrip(","))
            kits += [f"kits/{name}" for name in action_kits() if f"kits/{name}" not in kits]
            lines[i] = line.split(":", 1)[0] + ": " + json.dumps(kits) + ("," if line.rstrip().endswith(",") else "")
    CATALOGUE.write_text("\n".join(lines))


if __name__ == "__main__":
    write_kits()
