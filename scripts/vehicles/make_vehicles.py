#!/usr/bin/env python3
"""Writes the vehicle and kit templates (content/templates/vehicles/, content/templates/kits/), their
pictures (content/sprites/vehicles/, content/sprites/kits/), the engine sound recipes
(content/sounds/Engine*.json) and the catalogue's vehicle and kit lists.

Every vehicle is laid out in its own frame: the origin on the ground below the point where the
doll's hip goes in pose 0 of the vehicle's pose row (docs/content.md, Poses), x forward. The
layouts below give the bodies (the first is the main body, held by nothing), their joints,
colliders, masses and pictures; vehicle_tuning.py gives the game values. Before writing, every
layout is checked against the Default Doll in every pose of its row: no doll collider may start
inside a body the doll collides with, and the grip points must find the vehicle.

    python3 scripts/vehicles/make_vehicles.py
"""
import json, math, os, sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.join(HERE, '..', '..')
sys.path.insert(0, HERE)
import art  # noqa: E402
import doll_points  # noqa: E402
from art import circle, poly, rect, shade, tube, wheel  # noqa: E402
from vehicle_tuning import KITS, SOLID_LAYER, SIDE_LAYER, TUNING  # noqa: E402

CONTENT = os.path.join(ROOT, 'content')
GRIP_RADIUS = 3.0
# A doll collider may start this far inside a body: the solver eases such a small overlap apart.
OVERLAP_ALLOWED = 0.08
# The other poses of a row are set for the row, not for one vehicle; they may start a little deeper.
OTHER_POSE_OVERLAP = 0.2


# ---- body helpers ---------------------------------------------------------------------------

def body(name, at, mass, colliders, pictures, parent=None, joint=None, layer=SOLID_LAYER, order=3,
         friction=0.7, extra=None):
    """One rigid body. `at` is its origin in the vehicle frame; colliders and pictures are in its
    own frame. joint: None (the main body), 'fixed', or a dict for a hinge."""
    return {'name': name, 'at': at, 'mass': mass, 'colliders': colliders, 'pictures': pictures,
            'parent': parent, 'joint': joint, 'layer': layer, 'order': order, 'friction': friction,
            'extra': extra or [], 'contact': []}


def box(cx, cy, w, h):
    return ('box', cx, cy, w, h)


def disc(cx, cy, r):
    return ('disc', cx, cy, r)


def hull(*pts):
    return ('poly', list(pts))


def drive_wheel(name, at, r, mass, parent, motor, picture, layer=SIDE_LAYER, order=4):
    """A motorised wheel on a hinge at its centre."""
    return body(name, at, mass, [disc(0, 0, r)], picture, parent=parent,
                joint={'kind': 'hinge', 'motor': motor}, layer=layer, order=order, friction=TYRE_FRICTION)


TYRE_FRICTION = 3.0


# ---- the vehicles ---------------------------------------------------------------------------
# Masses in kg (the doll weighs about 105), lengths in units (the doll is 8 tall). Sorting orders:
# the doll draws its far limbs at 0, its body at 5 and its near limbs and head at 10.

def bicycle(t):
    c = t['colour']
    m = t['motor']
    return [
        body('Frame', (0, 0), 14, [box(-0.45, 3.12, 0.8, 0.24), hull((0.6, 1.25), (1.0, 1.05), (2.85, 2.9), (2.5, 3.2))],
             [tube([(-3.3, 1.7), (-0.3, 1.15), (0, 3.3)], 0.22, c), tube([(-3.3, 1.7), (-0.1, 2.9), (2.6, 3.0)], 0.22, c),
              tube([(-0.3, 1.15), (2.6, 3.0)], 0.26, c), rect(-0.8, 3.15, 0.75, 3.45, '#3A3D42', 0.14),
              circle(-0.3, 1.15, 0.36, '#9AA3AD')], order=3),
        body('Fork', (2.7, 3.0), 5, [hull((0.25, -0.4), (0.55, -0.4), (0.95, -1.2), (0.7, -1.3))],
             [tube([(0.9, -1.3), (0, 0), (0.2, 0.95)], 0.2, shade(c, 0.8)), tube([(-0.3, 0.95), (0.7, 0.95)], 0.18, '#3A3D42')],
             parent='Frame', joint='fixed', order=6),
        drive_wheel('BackWheel', (-3.4, 1.7), 1.7, 4, 'Frame', m, wheel(1.7, spokes=8, rim_ratio=0.86, hub=c), order=2),
        drive_wheel('FrontWheel', (3.6, 1.7), 1.7, 4, 'Fork', m, wheel(1.7, spokes=8, rim_ratio=0.86, hub=c), order=2),
    ]


def skate(t):
    c = t['colour']
    m = t['motor']
    R = t['wheel']
    deck = [rect(-3.0, 0.52, 3.0, 0.8, c, 0.14), rect(-2.4, 0.62, 2.4, 0.72, shade(c, 1.4), bands=False)]
    return [
        body('Deck', (0, 0), 5, [box(0, 0.66, 6.0, 0.28)], deck, order=6),
        body('FrontTruck', (2.35, 0.5), 1.5, [box(0, 0, 0.9, 0.2)], [rect(-0.45, -0.1, 0.45, 0.14, '#9AA3AD', 0.05)],
             parent='Deck', joint='fixed', order=5),
        body('BackTruck', (-2.35, 0.5), 1.5, [box(0, 0, 0.9, 0.2)], [rect(-0.45, -0.1, 0.45, 0.14, '#9AA3AD', 0.05)],
             parent='Deck', joint='fixed', order=5),
        drive_wheel('FrontWheel', (2.35, R), R, 1, 'FrontTruck', m, wheel(R, tyre='#3A3D42', rim='#F4A261', hub='#E63946')),
        drive_wheel('BackWheel', (-2.35, R), R, 1, 'BackTruck', m, wheel(R, tyre='#3A3D42', rim='#F4A261', hub='#E63946')),
    ]


def scooter(t):
    c = t['colour']
    m = t['motor']
    R = t['wheel']
    # Both wheels hang on the deck: on the light stem the front wheel was pressed into the ground
    # under the rider's weight, and the stem broke at the foot of the ramp.
    return [
        body('Deck', (0, 0), 6, [box(-0.4, 0.46, 4.2, 0.26)],
             [rect(-2.5, 0.33, 1.7, 0.59, c, 0.12), tube([(-2.5, 0.45), (-2.85, 0.45)], 0.16, '#3A3D42')], order=6),
        body('Stem', (2.9, 0.5), 4, [box(0.05, 2.6, 0.3, 3.6)],
             [tube([(-1.2, 0), (0, 0.05), (0.1, 5.6)], 0.22, shade(c, 0.75)), tube([(-0.7, 5.6), (0.5, 5.6)], 0.2, '#3A3D42')],
             parent='Deck', joint='fixed', order=7),
        body('Brake', (3.3, 6.25), 0.5, [box(0, 0, 0.3, 0.2)], [rect(-0.15, -0.1, 0.15, 0.1, '#E63946', 0.08)],
             parent='Stem', joint='fixed', order=7),
        drive_wheel('FrontWheel', (2.9, R), R, 1.5, 'Deck', m, wheel(R)),
        drive_wheel('BackWheel', (-2.6, R), R, 1.5, 'Deck', m, wheel(R)),
    ]


def shopcart(t):
    c = t['colour']
    m = t['motor']
    R = t['wheel']
    wire = shade(c, 0.7)
    basket = [poly([(-1.7, 0.75), (2.8, 0.75), (3.3, 4.3), (-1.9, 4.3)], c)]
    for i in range(1, 7):
        x = -1.7 + i * 0.68
        basket.append(tube([(x, 0.85), (x + 0.07 * i, 4.2)], 0.07, wire))
    for y in (1.6, 2.5, 3.4):
        basket.append(tube([(-1.75, y), (2.9 + (y - 0.75) * 0.12, y)], 0.07, wire))
    # The wheels hang on the basket: on the light chassis they were pressed into the ground under
    # the rider and the chassis broke off as soon as the cart pulled.
    return [
        body('Basket', (0, 0), 14,
             [box(0.55, 0.8, 4.5, 0.22), hull((-1.8, 0.8), (-1.5, 0.8), (-1.6, 4.3), (-1.95, 4.3)),
              hull((2.6, 0.8), (2.9, 0.8), (3.35, 4.3), (3.0, 4.3))],
             basket, order=12),
        body('Handle', (-2.0, 4.2), 3, [box(-0.5, 0.15, 0.8, 0.3)], [tube([(0, 0), (-1.1, 0.25)], 0.16, '#9AA3AD')],
             parent='Basket', joint='fixed', order=12),
        body('HandleGrip', (-3.25, 4.45), 1, [box(0, 0, 0.7, 0.34)], [rect(-0.35, -0.17, 0.35, 0.17, '#E63946', 0.12)],
             parent='Handle', joint='fixed', order=12),
        body('Chassis', (0.5, 0.45), 6, [box(0, 0, 4.2, 0.2)], [tube([(-2.0, 0), (2.1, 0)], 0.14, '#9AA3AD')],
             parent='Basket', joint='fixed', order=11),
        drive_wheel('FrontWheel', (2.3, R), R, 1, 'Basket', m, wheel(R, rim='#9AA3AD', hub='#3A3D42'), order=11),
        drive_wheel('BackWheel', (-1.3, R), R, 1, 'Basket', m, wheel(R, rim='#9AA3AD', hub='#3A3D42'), order=11),
    ]


def wheelchair(t):
    c = t['colour']
    m = t['motor']
    R = t['wheel']
    # How far the seat sits above its first place (hip point 2.6): the rider's soles rest on the
    # footplate, clear of the ground; lower, the far foot started under the plate and dragged.
    y = doll_points.POSES['WheelChair0']['hipAt'][1] - 2.6
    # The push rim a rider's hands turn, one ring inside the big wheel's tyre.
    rim = [(math.cos(math.pi * i / 12) * 1.62, math.sin(math.pi * i / 12) * 1.62) for i in range(25)]
    # The footplate and the caster hang on the seat's frame itself: on a light footrest of their
    # own they were pressed into the ground under the rider's feet and dragged the chair to a stop.
    # The caster is driven too: with the seat held level it alone climbs the kicker ramp.
    return [
        body('Seat', (0, 0), 12,
             [box(0, 2.05 + y, 2.2, 0.24), hull((-1.35, 2.1 + y), (-1.05, 2.1 + y), (-1.2, 5.0 + y), (-1.5, 5.0 + y)),
              box(2.35, 0.5, 0.6, 0.14)],
             [tube([(-1.25, 2.0 + y), (-1.4, 5.0 + y), (-2.0, 5.1 + y)], 0.18, '#9AA3AD'), rect(-1.1, 1.93 + y, 1.1, 2.17 + y, c, 0.1),
              rect(-1.55, 2.5 + y, -1.05, 4.7 + y, c, 0.15),
              tube([(0.9, 2.0 + y), (2.1, 0.8 + y), (2.55, 0.7), (2.5, R)], 0.16, '#9AA3AD'),
              rect(2.0, 0.43, 2.7, 0.57, '#3A3D42', 0.05)],
             order=12),
        drive_wheel('BigWheel', (0.2, 1.9), 1.9, 6, 'Seat', m,
                    wheel(1.9, spokes=10, rim_ratio=0.88, rim='#C9CED6', hub=c), layer=SIDE_LAYER, order=13),
        body('PushRim', (0.2, 1.9), 1, [disc(0, 0, 1.62)], [tube(rim, 0.12, '#9AA3AD')],
             parent='BigWheel', joint='fixed', layer=SIDE_LAYER, order=14),
        drive_wheel('CasterWheel', (2.5, R), R, 3, 'Seat', m, wheel(R), order=11),
    ]


def bed(t):
    c = t['colour']
    m = t['motor']
    R = t['wheel']
    return [
        body('Frame', (0, 0), 30, [box(0, 0.7, 9.6, 0.3), box(0, 0.97, 9.2, 0.3)],
             [rect(-4.8, 0.55, 4.8, 0.85, '#8B5E3C', 0.1)], order=3),
        body('Mattress', (0, 0.97), 10, [box(0, 0, 9.0, 0.26)],
             [rect(-4.6, -0.2, 4.6, 0.2, '#F1FAEE', 0.18), rect(-4.4, -0.05, -2.9, 0.4, c, 0.2)],
             parent='Frame', joint='fixed', layer=SIDE_LAYER, order=4),
        body('Headboard', (-5.0, 0), 8, [box(0, 1.7, 0.4, 2.6)],
             [rect(-0.25, 0.3, 0.25, 3.1, '#8B5E3C', 0.2), circle(0, 3.15, 0.3, '#A9744C')],
             parent='Frame', joint='fixed', order=11),
        body('Footboard', (4.95, 0), 6, [box(0, 1.3, 0.36, 1.8)],
             [rect(-0.22, 0.3, 0.22, 2.2, '#8B5E3C', 0.2), circle(0, 2.25, 0.26, '#A9744C')],
             parent='Frame', joint='fixed', order=11),
        body('FrontLeg', (4.2, 0.4), 2, [box(0, 0.05, 0.3, 0.4)], [rect(-0.14, -0.15, 0.14, 0.3, '#6A4E34', 0.05)],
             parent='Frame', joint='fixed', order=2),
        body('BackLeg', (-4.2, 0.4), 2, [box(0, 0.05, 0.3, 0.4)], [rect(-0.14, -0.15, 0.14, 0.3, '#6A4E34', 0.05)],
             parent='Frame', joint='fixed', order=2),
        drive_wheel('FrontWheel', (4.2, R), R, 1, 'FrontLeg', m, wheel(R, rim='#9AA3AD', hub='#3A3D42'), order=2),
        drive_wheel('BackWheel', (-4.2, R), R, 1, 'BackLeg', m, wheel(R, rim='#9AA3AD', hub='#3A3D42'), order=2),
    ]


def moped(t, kind='Moped'):
    c = t['colour']
    m = t['motor']
    if kind == 'Vespa':
        shell = [poly([(-2.9, 1.4), (-2.4, 2.7), (-0.6, 2.9), (0.9, 2.75), (0.9, 1.4)], c),
                 poly([(1.1, 0.95), (2.6, 1.0), (2.9, 4.0), (2.3, 4.1), (1.9, 1.6), (1.1, 1.6)], c)]
        cols = [hull((-2.9, 1.4), (-2.4, 2.55), (0.9, 2.6), (0.9, 1.4)), box(1.7, 1.2, 1.3, 0.4)]
        seat = [rect(-1.8, 2.55, 0.6, 2.95, '#3A3D42', 0.18)]
        r = 1.0
    else:
        shell = [poly([(-2.6, 1.8), (-1.8, 2.8), (0.6, 2.9), (1.2, 1.7), (0.2, 1.3), (-1.8, 1.3)], c),
                 tube([(0.4, 1.3), (2.4, 3.6)], 0.26, shade(c, 0.7))]
        cols = [hull((-2.6, 1.8), (-1.8, 2.6), (0.6, 2.7), (1.2, 1.7), (0.2, 1.3), (-1.8, 1.3))]
        seat = [rect(-1.6, 2.55, 0.5, 2.95, '#3A3D42', 0.18)]
        r = 1.15
    return [
        body('Body', (0, 0), 45, cols, shell + seat, order=12),
        body('Fork', (2.5, 3.7), 7, [box(0.1, 0.55, 1.0, 0.3)],
             [tube([(0.8, -3.7 + r), (0, 0), (0.1, 0.55)], 0.2, '#9AA3AD'), tube([(-0.4, 0.6), (0.6, 0.6)], 0.18, '#3A3D42'),
              circle(0.45, 0.1, 0.3, '#F1FAEE')],
             parent='Body', joint='fixed', order=13),
        drive_wheel('BackWheel', (-2.3, r), r, 6, 'Body', m, wheel(r), order=11),
        drive_wheel('FrontWheel', (3.3, r), r, 6, 'Fork', m, wheel(r), order=11),
    ]


def sportbike(t):
    c = t['colour']
    m = t['motor']
    return [
        body('Body', (0, 0), 60, [hull((-2.8, 2.55), (-1.0, 2.75), (1.8, 2.3), (2.4, 1.3), (-0.4, 1.1), (-2.4, 1.9))],
             [poly([(-3.2, 2.9), (-1.0, 2.75), (1.8, 2.3), (2.4, 1.3), (0.2, 0.9), (-1.6, 1.4), (-2.5, 1.9)], c),
              poly([(-0.4, 1.2), (1.2, 1.0), (1.5, 1.8), (0.0, 2.0)], '#3A3D42'),
              rect(-1.4, 2.6, 0.4, 2.95, '#3A3D42', 0.15), tube([(-2.2, 1.1), (-0.2, 1.3)], 0.2, '#9AA3AD')],
             order=12),
        body('Fairing', (2.2, 2.6), 8, [hull((-0.4, -0.9), (1.0, -1.1), (1.4, 0.3), (0.2, 1.0))],
             [poly([(-0.5, -0.9), (1.0, -1.2), (1.5, 0.3), (0.1, 1.05)], c), poly([(0.3, 0.8), (1.1, 0.3), (0.3, 0.2)], '#8FD3FF')],
             parent='Body', joint='fixed', order=13),
        body('Fork', (2.6, 2.2), 6, [box(0.3, -0.4, 0.3, 0.8)], [tube([(0.6, -1.1), (0, 0.4)], 0.22, '#9AA3AD')],
             parent='Body', joint='fixed', order=11),
        drive_wheel('BackWheel', (-2.3, 1.1), 1.1, 8, 'Body', m, wheel(1.1, rim='#3A3D42', hub=c), order=11),
        drive_wheel('FrontWheel', (3.3, 1.1), 1.1, 8, 'Fork', m, wheel(1.1, rim='#3A3D42', hub=c), order=11),
    ]


def car(t, kind='Car'):
    c = t['colour']
    m = t['motor']
    glass = '#8FD3FF'
    if kind == 'SportCar':
        r = 0.9
        shell = [poly([(-6.0, 0.9), (-6.1, 1.9), (-2.6, 2.2), (-1.4, 2.2), (2.6, 2.0), (5.8, 1.4), (6.1, 0.9)], c)]
        cols = [hull((-6.0, 0.75), (-6.0, 1.6), (-2.6, 1.75), (-0.6, 1.5), (-0.6, 0.75)),
                hull((2.0, 0.75), (2.0, 1.05), (5.0, 1.05), (6.1, 0.9), (6.1, 0.75))]
        bonnet = ('Bonnet', (3.5, 1.4), 20, [hull((-1.2, -0.3), (2.6, -0.3), (2.3, 0.0), (-1.2, 0.55))],
                  [poly([(-1.3, -0.35), (2.65, -0.35), (2.4, 0.05), (-0.9, 0.6)], c), rect(2.1, -0.3, 2.6, -0.05, '#FFD9A0', 0.06)])
        screen = ('Windscreen', (1.4, 2.1), 6, [hull((-0.3, 0.0), (0.1, 0.0), (-0.5, 0.9), (-0.8, 0.9))],
                  [poly([(-0.2, -0.05), (0.2, -0.05), (-0.6, 1.0), (-0.95, 1.0)], glass)])
        wheels_x = (-4.3, 4.1)
        mass = 260
        spoiler = [tube([(-5.6, 2.0), (-5.4, 2.5)], 0.14, '#3A3D42'), rect(-6.3, 2.45, -4.7, 2.7, '#3A3D42', 0.08)]
        shell += spoiler
    elif kind == 'Truck':
        r = 1.5
        shell = [rect(-8.6, 1.5, -2.4, 2.2, '#6A4E34', 0.1), rect(-8.6, 2.2, -2.4, 5.6, c, 0.2),
                 rect(-8.3, 2.6, -2.7, 5.2, shade(c, 1.25), 0.12)]
        cols = [box(-5.5, 1.85, 6.2, 0.7), box(-5.5, 3.9, 6.2, 3.4), box(-0.1, 1.0, 3.6, 0.4),
                hull((1.55, 1.2), (5.6, 1.2), (5.6, 3.2), (3.0, 3.2), (1.55, 2.0))]
        shell += [rect(-2.2, 1.0, 5.7, 1.5, '#3A3D42', 0.1), poly([(1.5, 1.3), (5.7, 1.3), (5.7, 3.3), (3.0, 3.3), (1.5, 2.0)], c),
                  rect(-2.1, 1.5, 2.0, 3.9, shade(c, 0.85), 0.2), rect(-1.6, 2.0, 1.7, 3.6, shade(c, 0.7), 0.15),
                  rect(0.9, 3.1, 1.5, 3.3, '#9AA3AD', 0.05)]
        bonnet = ('Cab', (0.0, 3.0), 90, [hull((-1.8, 4.8), (-1.4, 4.8), (-1.4, 6.0), (-1.8, 6.0)),
                                          hull((1.35, 0.0), (1.8, 0.0), (1.8, 4.6), (1.35, 4.6)),
                                          box(-0.1, 6.2, 3.9, 0.4)],
                  [rect(-2.1, 0.8, 2.0, 6.4, shade(c, 0.85), 0.3), rect(-1.5, 2.2, 1.5, 5.9, shade(glass, 0.75), 0.2)])
        screen = None
        wheels_x = (-6.8, 3.9)
        mass = 700
    else:
        r = 1.15
        shell = [poly([(-6.4, 1.0), (-6.5, 3.1), (-1.6, 3.3), (-1.0, 3.3), (2.5, 3.0), (6.0, 2.6), (6.3, 1.0)], c),
                 rect(-6.7, 0.8, -5.6, 1.4, '#9AA3AD', 0.2), rect(5.5, 0.8, 6.6, 1.4, '#9AA3AD', 0.2)]
        cols = [hull((-6.3, 0.95), (-6.3, 2.9), (-1.3, 2.1), (-1.3, 0.95)), hull((1.1, 0.95), (1.1, 1.8), (6.2, 1.8), (6.2, 0.95))]
        bonnet = ('Bonnet', (3.8, 2.45), 30, [hull((-1.6, -0.55), (2.3, -0.55), (2.3, 0.1), (-1.6, 0.55))],
                  [poly([(-1.7, -0.6), (2.4, -0.6), (2.4, 0.15), (-1.3, 0.6)], c), rect(1.9, -0.5, 2.45, -0.1, '#FFD9A0', 0.08)])
        screen = ('Windscreen', (2.0, 3.0), 8, [hull((-0.5, 0.0), (-0.1, 0.0), (-0.8, 1.7), (-1.2, 1.7))],
                  [poly([(-0.45, -0.05), (0.0, -0.05), (-0.8, 1.8), (-1.25, 1.8)], glass)])
        wheels_x = (-4.2, 3.9)
        mass = 320
    bodies = [body('Body', (0, 0), mass, cols, shell, order=12,
                   extra=[{'name': 'CenterOfMass', 'position': [0, 0.6 * r, 0]}])]
    bodies.append(body(bonnet[0], bonnet[1], bonnet[2], bonnet[3], bonnet[4], parent='Body', joint='fixed',
                       order=-1 if kind == 'Truck' else 13))
    if screen:
        bodies.append(body(screen[0], screen[1], screen[2], screen[3], screen[4], parent=bonnet[0], joint='fixed', order=13))
    for name, x, parent in (('BackAxle', wheels_x[0], 'Body'), ('FrontAxle', wheels_x[1], 'Body')):
        bodies.append(body(name, (x, r), 15 if kind != 'Truck' else 40, [box(0, 0, 0.5, 0.5)],
                           [circle(0, 0, 0.3, '#3A3D42')], parent=parent, joint='fixed', layer=SIDE_LAYER, order=13))
    bodies.append(drive_wheel('BackWheel', (wheels_x[0], r), r, 12 if kind != 'Truck' else 35, 'BackAxle', m,
                              wheel(r, rim='#C9CED6', hub=shade(c, 0.8)), layer=SIDE_LAYER, order=14))
    bodies.append(drive_wheel('FrontWheel', (wheels_x[1], r), r, 12 if kind != 'Truck' else 35, 'FrontAxle', m,
                              wheel(r, rim='#C9CED6', hub=shade(c, 0.8)), layer=SIDE_LAYER, order=14))
    return bodies


def seated(layout, seat_colour='#3A3D42'):
    """A motor vehicle whose shell lies beside the doll: only its seat meets the doll, so the legs
    and arms that reach into the shell in the ride poses start clear of it."""
    def make(t):
        bodies = layout(t)
        for b in bodies:
            b['layer'] = SIDE_LAYER
        prefix = t['prefix']
        hip = doll_points.POSES[prefix + '0']['hipAt']
        top = hip[1] - 0.62
        seat_at = (-0.3 - t.get('seatBack', 0), top - 0.15)
        main = bodies[0]
        # On the main body, so a doll sitting on it rests on the ground through the wheels.
        main['contact'] = [box(seat_at[0] - main['at'][0], seat_at[1] - main['at'][1], t.get('seatWidth', 1.1), 0.3)]
        main['pictures'] = main['pictures'] + [rect(seat_at[0] - 0.8, seat_at[1] - 0.18, seat_at[0] + 0.8, seat_at[1] + 0.18,
                                                    seat_colour, 0.14)]
        return bodies
    return make


LAYOUTS = {
    'Bicycle': bicycle, 'Skate': skate, 'Scooter': scooter, 'ShopCart': shopcart, 'WheelChair': wheelchair,
    'Bed': bed, 'Moped': seated(moped), 'Vespa': seated(lambda t: moped(t, 'Vespa')), 'SportBike': seated(sportbike),
    'Car': seated(car), 'SportCar': seated(lambda t: car(t, 'SportCar')), 'Truck': seated(lambda t: car(t, 'Truck')),
}


# ---- checks ---------------------------------------------------------------------------------

def world_shapes(bodies):
    out = []
    for b in bodies:
        ax, ay = b['at']
        for col in b['colliders'] + b['contact']:
            if col[0] == 'box':
                _, cx, cy, w, h = col
                out.append((b, 'poly', [(ax + cx - w / 2, ay + cy - h / 2), (ax + cx + w / 2, ay + cy - h / 2),
                                        (ax + cx + w / 2, ay + cy + h / 2), (ax + cx - w / 2, ay + cy + h / 2)]))
            elif col[0] == 'disc':
                out.append((b, 'disc', (ax + col[1], ay + col[2], col[3])))
            else:
                out.append((b, 'poly', [(ax + x, ay + y) for x, y in col[1]]))
    return out


def convex_hull(pts):
    pts = sorted(set(pts))
    def cross(o, a, b):
        return (a[0] - o[0]) * (b[1] - o[1]) - (a[1] - o[1]) * (b[0] - o[0])
    lower, upper = [], []
    for p in pts:
        while len(lower) >= 2 and cross(lower[-2], lower[-1], p) <= 0:
            lower.pop()
        lower.append(p)
    for p in reversed(pts):
        while len(upper) >= 2 and cross(upper[-2], upper[-1], p) <= 0:
            upper.pop()
        upper.append(p)
    return lower[:-1] + upper[:-1]


def distance(shape, p):
    """Distance from p to the shape, negative inside."""
    kind, data = shape[1], shape[2]
    if kind == 'disc':
        return math.hypot(p[0] - data[0], p[1] - data[1]) - data[2]
    hullp = convex_hull(data)
    inside = True
    best = 1e9
    for i in range(len(hullp)):
        a, b = hullp[i], hullp[(i + 1) % len(hullp)]
        ex, ey = b[0] - a[0], b[1] - a[1]
        if ex * (p[1] - a[1]) - ey * (p[0] - a[0]) < 0:
            inside = False
        L = ex * ex + ey * ey
        t = max(0, min(1, ((p[0] - a[0]) * ex + (p[1] - a[1]) * ey) / L))
        best = min(best, math.hypot(p[0] - a[0] - t * ex, p[1] - a[1] - t * ey))
    return -best if inside else best


def check(prefix, bodies, poses):
    problems = []
    shapes = world_shapes(bodies)
    solid = [s for s in shapes if s[0]['layer'] == SOLID_LAYER or any(
        (s[2] == w[2]) for w in world_shapes([dict(s[0], colliders=[])]))]
    for key in poses:
        worst = {}
        for part, p in doll_points.outline_points(key):
            for s in solid:
                d = -distance(s, p)
                if d > (OVERLAP_ALLOWED if key.endswith('0') else OTHER_POSE_OVERLAP) and d > worst.get((part, s[0]['name']), 0):
                    worst[(part, s[0]['name'])] = d
        for (part, name), d in sorted(worst.items()):
            problems.append('%s: %s reaches %.2f into %s' % (key, part, d, name))
        grips = 0
        for name, p in doll_points.holders(key).items():
            if any(distance(s, p) <= GRIP_RADIUS - 0.2 for s in shapes):
                grips += 1
        if grips < 2:
            problems.append('%s: only %d grip points reach the vehicle' % (key, grips))
    # Every body stays above the ground.
    for s in shapes:
        low = s[2][1] - s[2][2] if s[1] == 'disc' else min(y for _, y in s[2])
        if low < -1e-6:
            problems.append('%s: %s reaches below the ground (%.2f)' % (prefix, s[0]['name'], low))
    return problems


# ---- writing --------------------------------------------------------------------------------

def r4(v):
    return [round(x, 4) + 0.0 for x in v]


def collider_json(col, friction):
    if col[0] == 'box':
        return {'type': 'BoxCollider', 'center': r4([col[1], col[2], 0]), 'size': r4([col[3], col[4], 2]), 'friction': friction}
    if col[0] == 'disc':
        return {'type': 'SphereCollider', 'center': r4([col[1], col[2], 0]), 'radius': col[3], 'friction': friction}
    return {'type': 'PolygonCollider', 'points': [r4(p) for p in col[1]], 'depth': 2, 'friction': friction}


def build(prefix, t):
    bodies = LAYOUTS[prefix](t)
    if 'centerOfMass' in t:
        # The main body's centre of mass, in its own frame (SetCenterOfMass): lower and further
        # forward than its shapes' centroid keeps the ride from rearing up under its motors.
        main = bodies[0]
        main['extra'] = [e for e in main['extra'] if e['name'] != 'CenterOfMass'] + [
            {'name': 'CenterOfMass', 'position': r4(list(t['centerOfMass']) + [0])}]
    by_name = {b['name']: b for b in bodies}
    sprite_dir = os.path.join(CONTENT, 'sprites', 'vehicles', prefix.lower())
    os.makedirs(sprite_dir, exist_ok=True)

    def path(name):
        chain = []
        while name:
            chain.insert(0, name)
            name = by_name[name]['parent']
        return '/'.join(chain)

    objects = {}
    for b in bodies:
        svg_name = b['name'][0].lower() + b['name'][1:] + '.svg'
        with open(os.path.join(sprite_dir, svg_name), 'w') as f:
            f.write(art.svg(b['pictures'], '%s: %s' % (t['itemName'], b['name'])))
        comps = [{'type': 'Rigidbody', 'mass': b['mass'], 'isKinematic': True, 'drag': 0.02,
                  'angularDrag': t.get('angularDrag', 0.3), 'collisionDetectionMode': 'ContinuousDynamic'}]
        comps += [collider_json(c, b['friction']) for c in b['colliders']]
        j = b['joint']
        if j == 'fixed':
            comps.append({'type': 'FixedJoint', 'connectedBody': path(b['parent'])})
        elif j:
            comps.append({'type': 'HingeJoint', 'connectedBody': path(b['parent']),
                          'motor': {'targetVelocity': 0, 'force': j['motor'], 'freeSpin': True}})
        is_wheel = 'Wheel' in b['name']
        comps.append({'type': 'VehicleWheel' if is_wheel else 'VehiclePart', 'minDamageToSound': t['knockSpeed']})
        if b is bodies[0] and t.get('holdAngle'):
            # Kept at its angle while the engine runs (VehicleFreeRotateZ); `onStopEngine` below
            # lets it turn again.
            comps.append({'type': 'VehicleFreeRotateZ'})
        if any(e['name'] == 'CenterOfMass' for e in b['extra']):
            comps.append({'type': 'SetCenterOfMass', 'centerOfMass': path(b['name']) + '/CenterOfMass'})
        parent_at = by_name[b['parent']]['at'] if b['parent'] else (0, 0)
        obj = {'name': b['name'], 'layer': b['layer'],
               'position': r4([b['at'][0] - parent_at[0], b['at'][1] - parent_at[1], 0]),
               'components': comps,
               'children': [{'name': 'Sprite', 'components': [{
                   'type': 'SpriteRenderer', 'sprite': {'file': 'vehicles/%s/%s' % (prefix.lower(), svg_name), 'pixelsPerUnit': 100},
                   'color': '#FFFFFF', 'sortingOrder': b['order']}]}] + b['extra']}
        if b['contact']:
            # Colliders of the body on the doll's side, where the rest of it lies beside the doll.
            obj['children'].append({'name': 'Contact', 'layer': SOLID_LAYER,
                                    'components': [collider_json(c, b['friction']) for c in b['contact']]})
        objects[b['name']] = obj
    for b in bodies:
        if b['parent']:
            objects[b['parent']]['children'].append(objects[b['name']])
    root_body = bodies[0]['name']
    vehicle = {
        'type': 'Vehicle', 'id': t['id'], 'price': t['price'], 'playTime': t['playTime'], 'itemName': t['itemName'],
        'bonusCoinEarn': t['bonusCoinEarn'], 'isEventItem': False, 'engineAudio': 'Engine',
        'breakForce': t['breakForce'], 'breakTorque': t['breakTorque'], 'targetVelocity': t['targetVelocity'],
        'prefix': prefix, 'holdMultiple': t['holdMultiple'], 'vehicleEngine': 'Engine' + prefix,
        'vehicleAudioPrefab': 'vehicles/vehicle_audio', 'allowSound': True, 'maxPitch': t.get('maxPitch', 4)}
    if t.get('holdAngle'):
        vehicle['onStopEngine'] = [{'target': root_body, 'action': 'UnFreezeZ'}]
    template = {'name': prefix, 'components': [vehicle],
                'children': [objects[root_body], {'name': 'Engine', 'components': [{'type': 'AudioSource', 'loop': True}]}]}
    return bodies, template


def engine_recipe(prefix, e):
    if e['kind'] == 'pedal':
        layers = [{'wave': 'noise', 'gain': 0.35, 'attack': 0, 'filter': {'type': 'bandpass', 'freq': e['freq'], 'q': 1.2},
                   'tremolo': {'rate': e['rate'], 'depth': 0.9}},
                  {'wave': 'triangle', 'freq': e['freq'] / 8, 'gain': 0.25, 'attack': 0, 'tremolo': {'rate': e['rate'] / 2, 'depth': 0.6}}]
        extra = {'lowpass': 3000, 'normalize': 0.45}
    elif e['kind'] == 'roll':
        layers = [{'wave': 'noise', 'gain': 0.5, 'attack': 0, 'filter': {'type': 'lowpass', 'freq': e['freq']},
                   'tremolo': {'rate': e['rate'], 'depth': 0.35}},
                  {'wave': 'sine', 'freq': e['freq'] / 10, 'gain': 0.2, 'attack': 0}]
        extra = {'normalize': 0.4}
    else:
        layers = [{'wave': 'saw', 'freq': e['freq'], 'gain': 0.6, 'attack': 0, 'tremolo': {'rate': e['rate'], 'depth': 0.55}},
                  {'wave': 'square', 'freq': e['freq'] * 2, 'gain': 0.2, 'attack': 0, 'duty': e.get('duty', 0.25)},
                  {'wave': 'noise', 'freq': 400, 'gain': 0.25, 'attack': 0, 'tremolo': {'rate': e['rate'], 'depth': 0.8}}]
        extra = {'lowpass': e.get('lowpass', 1100), 'drive': e.get('drive', 2), 'normalize': 0.6}
    return dict({'name': 'Engine' + prefix, 'duration': 1.0, 'loop': True, 'layers': layers}, **extra)


def kit_template(k):
    sprite_dir = os.path.join(CONTENT, 'sprites', 'kits')
    os.makedirs(sprite_dir, exist_ok=True)
    svg_name = k['file'] + '.svg'
    with open(os.path.join(sprite_dir, svg_name), 'w') as f:
        f.write(art.svg(k['pictures'], k['itemName']))
    comps = [
        {'type': 'Kit', 'id': k['id'], 'price': k['price'], 'playTime': 0, 'itemName': k['itemName'],
         'bonusCoinEarn': k['bonusCoinEarn'], 'isEventItem': False, 'useCount': 0, 'partToAttach': k['part'],
         'localAttachPosition': r4(list(k['at']) + [0])},
        {'type': 'Rigidbody', 'mass': k['mass'], 'isKinematic': True, 'angularDrag': 0.5,
         'collisionDetectionMode': 'ContinuousDynamic'}]
    comps += [collider_json(c, 0.6) for c in k['colliders']]
    return {'name': k['file'], 'layer': 8, 'components': comps,
            'children': [{'name': 'Sprite', 'components': [{
                'type': 'SpriteRenderer', 'sprite': {'file': 'kits/' + svg_name, 'pixelsPerUnit': 100},
                'color': '#FFFFFF', 'sortingOrder': k['order']}]}]}


def dump(obj, path):
    with open(path, 'w') as f:
        json.dump(obj, f, indent=2, ensure_ascii=False)
        f.write('\n')


def main():
    out_dir = os.path.join(CONTENT, 'templates', 'vehicles')
    os.makedirs(out_dir, exist_ok=True)
    problems = []
    names = []
    for prefix, t in sorted(TUNING.items(), key=lambda kv: kv[1]['id']):
        t['prefix'] = prefix
        bodies, template = build(prefix, t)
        poses = [k for k in doll_points.POSES if k[:-1] == prefix]
        problems += check(prefix, bodies, poses)
        dump(template, os.path.join(out_dir, 'vehicle%d.json' % t['id']))
        dump(engine_recipe(prefix, t['engine']), os.path.join(CONTENT, 'sounds', 'Engine%s.json' % prefix))
        names.append('vehicles/vehicle%d' % t['id'])
    dump({'name': 'VehicleAudio', 'children': [
        {'name': 'Knock', 'components': [{'type': 'AudioSource', 'clip': 'Hit', 'volume': 0.5}]},
        {'name': 'Crash', 'components': [{'type': 'AudioSource', 'clip': 'MetalCrash', 'volume': 0.8}]}]},
        os.path.join(out_dir, 'vehicle_audio.json'))
    kit_dir = os.path.join(CONTENT, 'templates', 'kits')
    os.makedirs(kit_dir, exist_ok=True)
    kits = []
    for k in KITS:
        dump(kit_template(k), os.path.join(kit_dir, 'kit%d.json' % k['id']))
        kits.append('kits/kit%d' % k['id'])
    cat_path = os.path.join(CONTENT, 'catalogue', 'catalogue.json')
    cat = json.load(open(cat_path))
    cat['vehicles'] = names
    # The plain kits come first; the action kits other scripts append after them stay.
    others = [k for k in cat.get('kits', []) if k not in kits and not k.startswith('kits/kit')]
    cat['kits'] = kits + others
    with open(cat_path, 'w') as f:
        f.write('{\n' + ',\n'.join('  %s: %s' % (json.dumps(k), json.dumps(v)) for k, v in cat.items()) + '\n}\n')
    if problems:
        print('\n'.join(problems))
        sys.exit(1)
    print('wrote %d vehicles and %d kits' % (len(names), len(kits)))


if __name__ == '__main__':
    main()
