#!/usr/bin/env python3
"""Writes content/poses/poses.json: the 53 doll poses of the vehicle table. Ground poses get their
hip offset from the Default Doll's leg chain so that the lowest sole rests on the doll's origin;
ride poses name the hip's point, where a vehicle puts its seat. Every angle is checked against the
hinge limits, and every two poses must differ by at least 40 degrees in all.

    python3 scripts/dolls/make_poses.py
"""
import json, math, os, sys

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = sys.argv[1] if len(sys.argv) > 1 else os.path.join(HERE, '..', '..', 'content', 'poses', 'poses.json')
FLAT = os.path.join(HERE, 'layouts', 'doll0.json')

LIMITS = {'Spine': (-45, 20), 'Chest': (-40, 20), 'Head': (-50, 40), 'Arm': (-60, 170),
          'Hand': (0, 150), 'Leg': (-30, 120), 'Knee': (-140, 0), 'Foot': (-30, 30)}
PARENT = {'Spine': 'Hip', 'Chest': 'Spine', 'Head': 'Chest', 'LeftArm': 'Chest', 'LeftHand': 'LeftArm',
          'RightArm': 'Chest', 'RightHand': 'RightArm', 'LeftLeg': 'Hip', 'LeftKnee': 'LeftLeg',
          'LeftFoot': 'LeftKnee', 'RightLeg': 'Hip', 'RightKnee': 'RightLeg', 'RightFoot': 'RightKnee'}
ORDER = list(PARENT)
SHORT = {'S': 'Spine', 'C': 'Chest', 'H': 'Head', 'LA': 'LeftArm', 'LH': 'LeftHand', 'RA': 'RightArm',
         'RH': 'RightHand', 'LL': 'LeftLeg', 'LK': 'LeftKnee', 'LF': 'LeftFoot', 'RL': 'RightLeg',
         'RK': 'RightKnee', 'RF': 'RightFoot'}

flat = {c['name']: c for c in json.load(open(FLAT))['children']}
REST = {n: flat[n]['position'] for n in flat}
REF_HIP = REST['Hip'][1]


def pose(turn=0, **a):
    angles = {n: 0.0 for n in ORDER}
    for k, v in a.items():
        angles[SHORT[k]] = float(v)
    return {'turn': float(turn), 'angles': angles}


def fk(p, hip):
    """World positions and rotations (degrees) of every part, hip at `hip`."""
    pos, rot = {'Hip': hip}, {'Hip': p['turn']}
    for n in ORDER:
        par = PARENT[n]
        off = [REST[n][0] - REST[par][0], REST[n][1] - REST[par][1]]
        r = math.radians(rot[par])
        pos[n] = (pos[par][0] + off[0] * math.cos(r) - off[1] * math.sin(r),
                  pos[par][1] + off[0] * math.sin(r) + off[1] * math.cos(r))
        rot[n] = rot[par] + p['angles'][n]
    return pos, rot


def lowest_sole(p, hip):
    pos, rot = fk(p, hip)
    low = 1e9
    for foot in ('LeftFoot', 'RightFoot'):
        r = math.radians(rot[foot])
        for cx in (-0.255, 0.695):
            x, y = cx, -0.38
            low = min(low, pos[foot][1] + x * math.sin(r) + y * math.cos(r))
    return low

# Shorthands for common limb sets.
def arms(la, lh, ra, rh):
    return dict(LA=la, LH=lh, RA=ra, RH=rh)

def legs(ll, lk, lf, rl, rk, rf):
    return dict(LL=ll, LK=lk, LF=lf, RL=rl, RK=rk, RF=rf)

def seated(ll=88, lk=-86, rl=92, rk=-92, lf=0, rf=0):
    return legs(ll, lk, lf, rl, rk, rf)


# Prefix -> list of (hip placement, pose). Ground poses: ('ground', x-offset); rides: ('at', x, y).
P = {}
P['NoVehicle'] = [
    (('ground', 0), pose(0, S=0, C=0, H=0, **arms(8, 12, -6, 18), **legs(0, 0, 0, 0, 0, 0))),
    (('ground', 0), pose(-8, S=-22, C=-12, H=20, **arms(35, 40, 55, 25), **legs(68, -100, 30, 62, -92, 30))),
    (('ground', 0), pose(-6, S=-15, C=-10, H=12, **arms(70, 45, -45, 35), **legs(-22, -12, 22, 48, -58, 8))),
]
P['Ball'] = [
    (('at', 0, 4.1), pose(-5, S=-18, C=-12, H=15, **arms(70, 55, 62, 60), **seated(75, -115, 80, -120, 25, 28))),
    (('at', 0, 5.2), pose(-60, S=-30, C=-20, H=35, **arms(150, 20, 140, 30), **legs(-10, -40, 10, 15, -60, 0))),
]
P['Bed'] = [
    (('at', 0, 2.2), pose(90, S=5, C=5, H=-10, **arms(160, 20, 150, 35), **legs(5, -5, 10, -5, -15, 10))),
]
P['Bicycle'] = [
    (('at', 0, 4.0), pose(-18, S=-22, C=-10, H=25, **arms(88, 18, 80, 28), **seated(35, -85, 75, -115, 10, 20))),
]
P['Broom'] = [
    (('at', 0, 3.4), pose(-12, S=-20, C=-12, H=20, **arms(95, 20, 85, 35), **seated(62, -110, 70, -118, 25, 25))),
]
P['Bulldozer'] = [
    (('at', 0, 3.3), pose(0, S=3, C=0, H=0, **arms(62, 42, 55, 50), **seated())),
    (('at', 0, 2.9), pose(0, S=-5, C=-5, H=-5, **arms(140, 60, 165, 10), **legs(0, -2, 5, 5, -8, 5))),
    (('at', 0, 1.3), pose(-90, S=5, C=0, H=30, **arms(120, 0, 170, 0), **legs(-15, -30, 0, 10, -60, 10))),
]
P['HalloweenCar'] = [
    (('at', 0, 2.6), pose(8, S=5, C=3, H=-8, **arms(70, 25, 65, 30), **seated(82, -70, 88, -76, 10, 10))),
    (('at', 0, 2.6), pose(10, S=10, C=8, H=20, **arms(150, 30, 160, 40), **seated(86, -80, 90, -85))),
]
P['DevilBatCar'] = [
    (('at', 0, 2.3), pose(15, S=10, C=5, H=-12, **arms(72, 10, 68, 14), **seated(78, -40, 82, -45, 15, 10))),
    (('at', 0, 2.3), pose(12, S=12, C=10, H=25, **arms(165, 0, 20, 110), **seated(80, -55, 85, -50, 15, 15))),
    (('at', 0, 2.5), pose(-5, S=-25, C=-20, H=30, **arms(95, 5, 90, 10), **seated(95, -100, 100, -105))),
]
P['BigWheelBicycle'] = [
    (('at', 0, 5.6), pose(-5, S=-5, C=-5, H=8, **arms(75, 30, 70, 38), **seated(30, -40, 55, -80, 5, 15))),
    (('at', 0, 5.6), pose(0, S=0, C=5, H=12, **arms(160, 10, 155, 25), **seated(15, -20, 25, -35, 0, 0))),
]
P['Car'] = [
    (('at', 0, 2.8), pose(5, S=5, C=0, H=-5, **arms(68, 32, 60, 38), **seated(84, -80, 90, -86, 8, 8))),
    (('at', 0, 2.8), pose(8, S=10, C=8, H=15, **arms(160, 40, 150, 50), **seated(86, -84, 88, -90))),
    (('at', 0, 2.8), pose(-8, S=-30, C=-18, H=32, **arms(88, 8, 85, 12), **seated(92, -105, 96, -110, 20, 20))),
]
P['Chair'] = [
    (('at', 0, 3.0), pose(0, S=0, C=0, H=0, **arms(25, 60, 20, 70), **seated(90, -90, 90, -90))),
    (('at', 0, 2.5), pose(0, S=-10, C=-5, H=8, **arms(40, 30, 30, 40), **legs(-20, -120, 20, -15, -125, 25))),
]
P['CoalCart'] = [
    (('at', 0, 2.0), pose(-10, S=-25, C=-15, H=25, **arms(60, 70, 55, 75), **legs(100, -135, 25, 105, -138, 25))),
]
P['FireworksMissile'] = [
    (('at', 0, 2.6), pose(-70, S=-10, C=-5, H=35, **arms(110, 20, 120, 10), **seated(45, -100, 55, -110, 20, 20))),
    (('at', 0, 2.4), pose(-15, S=-20, C=-10, H=22, **arms(90, 30, 150, 20), **seated(70, -115, 75, -120, 25, 25))),
]
P['Howitzers'] = [
    (('at', 0, 3.0), pose(-45, S=-40, C=-35, H=-40, **arms(100, 140, 110, 145), **legs(115, -135, 20, 120, -140, 25))),
]
P['Moped'] = [
    (('at', 0, 3.4), pose(-5, S=-8, C=-5, H=10, **arms(75, 25, 68, 30), **seated(70, -85, 78, -90, 10, 10))),
    (('at', 0, 3.4), pose(-15, S=-25, C=-15, H=28, **arms(92, 10, 88, 15), **seated(75, -110, 82, -115, 25, 25))),
    (('at', 0, 3.4), pose(0, S=5, C=5, H=15, **arms(145, 30, 75, 28), **seated(60, -60, 70, -80, 5, 10))),
]
P['OneWheel'] = [
    (('at', 0, 5.1), pose(0, S=-8, C=-5, H=10, **arms(-40, 40, 90, 30), **legs(-25, -35, 20, 35, -45, 10))),
]
P['Plane'] = [
    (('at', 0, 3.2), pose(5, S=5, C=0, H=-5, **arms(55, 45, 50, 55), **seated(82, -60, 88, -66, 10, 10))),
    (('at', 0, 5.0), pose(0, S=0, C=0, H=10, **arms(165, 5, 100, 5), **legs(-10, -5, 10, 20, -25, 5))),
    (('at', 0, 1.5), pose(-90, S=5, C=0, H=35, **arms(80, 60, 95, 50), **legs(5, -20, 0, -5, -10, 10))),
]
P['Scooter'] = [
    (('at', 0, 4.9), pose(-4, S=-6, C=-4, H=8, **arms(70, 30, 62, 36), **legs(-11, 0, 15, 20, 0, -16))),
    (('at', 0, 4.5), pose(-12, S=-20, C=-10, H=22, **arms(85, 18, 80, 22), **legs(-28, -5, 25, 45, -70, 25))),
]
P['ShopCart'] = [
    (('at', 0, 3.2), pose(0, S=-5, C=0, H=15, **arms(150, 30, 170, 15), **legs(88, -120, 30, 92, -125, 30))),
]
P['Skate'] = [
    (('at', 0, 4.8), pose(-7, S=-10, C=-4, H=10, **arms(50, 20, 80, 25), **legs(-22, 0, 29, 38, -2, -29))),
    (('at', 0, 3.6), pose(-8, S=-25, C=-15, H=22, **arms(45, 50, 20, 70), **legs(65, -115, 30, 70, -118, 30))),
    (('at', 0, 1.1), pose(-90, S=5, C=0, H=30, **arms(170, 0, 160, 10), **legs(0, -10, 20, 8, -25, 15))),
]
P['SportBike'] = [
    (('at', 0, 3.3), pose(-40, S=-30, C=-20, H=40, **arms(118, 20, 110, 25), **seated(55, -135, 60, -138, 30, 30))),
    (('at', 0, 3.3), pose(-20, S=-15, C=-8, H=25, **arms(90, 25, 85, 30), **seated(60, -100, 65, -105, 20, 20))),
    (('at', 0, 3.5), pose(-30, S=-20, C=-15, H=32, **arms(105, 30, 140, 60), **legs(80, -120, 25, 20, -10, 0))),
]
P['SportCar'] = [
    (('at', 0, 1.9), pose(25, S=12, C=5, H=-20, **arms(68, 10, 62, 16), **seated(70, -25, 74, -30, 0, 0))),
]
P['Truck'] = [
    (('at', 0, 4.4), pose(10, S=5, C=0, H=-10, **arms(110, 60, 88, 12), **seated(80, -70, 86, -78, 5, 5))),
]
P['Vespa'] = [
    (('at', 0, 3.2), pose(3, S=0, C=0, H=0, **arms(62, 32, 55, 38), **seated(72, -70, 78, -76))),
    (('at', 0, 3.2), pose(-12, S=-18, C=-12, H=22, **arms(80, 18, 75, 24), **seated(78, -100, 84, -105, 20, 20))),
    (('at', 0, 3.2), pose(10, S=12, C=10, H=-10, **arms(120, 110, 62, 38), **seated(60, -50, 70, -62, 0, 5))),
]
P['WheelChair'] = [
    (('at', 0, 2.95), pose(3, S=2, C=0, H=-3, **arms(18, 70, 12, 75), **seated(88, -88, 92, -92, 0, 0))),
]
P['HowitzersVisualPhysic'] = [
    (('at', 0, 2.4), pose(-90, S=-5, C=0, H=25, **arms(165, 5, 160, 10), **legs(0, 0, 15, -5, -5, 20))),
]
P['WoodenHorse'] = [
    (('at', 0, 4.0), pose(-8, S=-10, C=-5, H=12, **arms(70, 50, 62, 56), **seated(55, -75, 65, -85, 15, 15))),
    (('at', 0, 6.9), pose(0, S=-5, C=-5, H=10, **arms(100, 10, 120, 20), **legs(-10, -15, 15, 15, -25, 5))),
    (('at', 0, 3.9), pose(-75, S=-5, C=0, H=40, **arms(95, 45, 105, 40), **legs(-20, -70, 20, 35, -110, 30))),
]

TABLE = [("NoVehicle", 3), ("Ball", 2), ("Bed", 1), ("Bicycle", 1), ("Broom", 1), ("Bulldozer", 3),
         ("HalloweenCar", 2), ("DevilBatCar", 3), ("BigWheelBicycle", 2), ("Car", 3), ("Chair", 2),
         ("CoalCart", 1), ("FireworksMissile", 2), ("Howitzers", 1), ("Moped", 3), ("OneWheel", 1),
         ("Plane", 3), ("Scooter", 2), ("ShopCart", 1), ("Skate", 3), ("SportBike", 3),
         ("SportCar", 1), ("Truck", 1), ("Vespa", 3), ("WheelChair", 1),
         ("HowitzersVisualPhysic", 1), ("WoodenHorse", 3)]

out = {}
problems = []
for prefix, count in TABLE:
    assert len(P[prefix]) == count, prefix
    for i, (place, p) in enumerate(P[prefix]):
        name = prefix + str(i)
        for part, a in p['angles'].items():
            kind = next(k for k in LIMITS if part.endswith(k))
            lo, hi = LIMITS[kind]
            if not lo <= a <= hi:
                problems.append('%s %s %g outside %s' % (name, part, a, LIMITS[kind]))
        entry = {}
        if place[0] == 'ground':
            hip = (REST['Hip'][0], REST['Hip'][1])
            dy = -lowest_sole(p, hip)
            entry['hipOffset'] = [round(place[1], 3), round(dy, 3)]
        else:
            entry['hipAt'] = [place[1], place[2]]
            hip = (place[1], place[2])
            low = lowest_sole(p, hip)
            entry_low = low
        entry['hipTurn'] = p['turn']
        entry['angles'] = {k: (int(v) if v == int(v) else v) for k, v in p['angles'].items()}
        out[name] = entry

names = list(out)
for i in range(len(names)):
    for j in range(i + 1, len(names)):
        a, b = out[names[i]], out[names[j]]
        d = sum(abs(a['angles'][k] - b['angles'][k]) for k in ORDER) + abs(a['hipTurn'] - b['hipTurn'])
        if d < 40:
            problems.append('%s and %s differ by only %g degrees' % (names[i], names[j], d))
if problems:
    print('\n'.join(problems))
    sys.exit(1)

text = '{\n  "referenceHipHeight": %s,\n  "poses": {\n' % REF_HIP
lines = []
for name, e in out.items():
    hip = ('"hipOffset": %s' % json.dumps(e['hipOffset'])) if 'hipOffset' in e else ('"hipAt": %s' % json.dumps(e['hipAt']))
    ang = ', '.join('"%s": %s' % (k, json.dumps(v)) for k, v in e['angles'].items())
    lines.append('    "%s": {%s, "hipTurn": %s,\n      "angles": {%s}}' % (name, hip, json.dumps(e['hipTurn'] if e['hipTurn'] != int(e['hipTurn']) else int(e['hipTurn'])), ang))
text += ',\n'.join(lines) + '\n  }\n}\n'
open(OUT, 'w').write(text)
print('wrote', len(out), 'poses')
