# The dolls' masses, springs, game tuning and accessories (make_dolls.py reads this; sizes, shapes
# and colours of the parts come from layouts/). docs/content.md says why each value is what it is.
GROUND_LAYER_MASK = -1 & ~(1 << 8) & ~(1 << 11) & ~(1 << 12)  # everything but dolls (8), the vehicle bodies beside them (11) and blood splats (12)
ANGULAR_DRAG = 1.5
# Masses of the Default Doll's parts; the launch push gives every part it reaches the same impulse,
# so parts of similar mass leave together instead of tearing apart.
PART_MASS = {'Hip': 1.4, 'Spine': 1.0, 'Chest': 1.3, 'Head': 1.0, 'Arm': 0.7, 'Hand': 0.6,
             'Leg': 0.9, 'Knee': 0.8, 'Foot': 0.5}
MASS_FACTOR = [1.0, 0.8, 1.7, 0.9]
# Every mass, and with it every force, spring and break value, times this: a doll of about 100 kg,
# so that the fixed revival (1200 N s) and eject (450 N s) impulses on the hip move it sensibly.
MASS_SCALE = 9
TEMPLATE_SPRING = 6  # times MASS_SCALE and the doll's mass factor
TEMPLATE_DAMPER = 0.4
KNEE_OVERSTRETCH = 5  # degrees past straight
ELBOW_OVERSTRETCH = 5
PUSH_DIRECTION = [3.6, 1.4]

# The Doll fields of the Default Doll before MASS_SCALE; doll() scales the mass-bound ones.
BASE = {'partBreakForce': 16, 'partJointBreakForce': 4000, 'minDamage': 3,
        'pushForce': 30.0, 'relaxVelocity': 6, 'flyDownPhaseTime': 1.0,
        'springForce': 6.0, 'flightSpringForce': 600 / MASS_SCALE, 'holderBreakForce': 150}

def doll(factor=1.0, **over):
    d = dict(BASE)
    factor *= MASS_SCALE
    for k in ('partJointBreakForce', 'holderBreakForce'):
        d[k] = int(round(d[k] * factor, -1))
    for k in ('pushForce', 'springForce', 'flightSpringForce'):
        d[k] = round(d[k] * factor, 2)
    d.update(over)
    return d

def rrr(name_unused, pos, comp, rot=0, scale=None):
    o = {'name': 'rrr', 'position': pos, 'components': [comp]}
    if rot: o['rotation'] = [0, 0, rot]
    if scale: o['scale'] = scale
    return o

TUNING = [
    {'price': 0, 'playTime': 0, 'bonusCoinEarn': 1, 'mainColor': '#F2C14E', 'alterColor': '#C9962B',
     'doll': doll(1.0),
     'headExtras': [rrr('marker', [-0.12, 0.78, 0], {'type': 'SpriteRenderer', 'sprite': {'file': 'dolls/target_marker.svg', 'pixelsPerUnit': 100}, 'color': '#FFFFFF', 'sortingOrder': 11}, scale=[0.5, 0.5, 1])],
     'hipExtras': []},
    {'price': 500, 'playTime': 10, 'bonusCoinEarn': 5, 'mainColor': '#3A86FF', 'alterColor': '#2A5FB8',
     'doll': doll(0.8, partBreakForce=15),
     'headExtras': [rrr('band', [0, 1.22, 0], {'type': 'SpriteRenderer', 'sprite': {'shape': 'RoundedBox', 'size': [1.72, 0.3], 'cornerRadius': 0.12}, 'color': '#E63946', 'sortingOrder': 11}, rot=-6)],
     'hipExtras': []},
    {'price': 1500, 'playTime': 20, 'bonusCoinEarn': 10, 'mainColor': '#9B5DE5', 'alterColor': '#6D3BAE',
     'doll': doll(1.7, partBreakForce=18, minDamage=4),
     'headExtras': [rrr('helmet', [0, 1.05, 0], {'type': 'SpriteRenderer', 'sprite': {'shape': 'Polygon', 'points': [[-0.82, 0], [-0.7, 0.42], [-0.35, 0.7], [0.1, 0.78], [0.5, 0.66], [0.8, 0.35], [0.86, 0]]}, 'color': '#2B2D42', 'sortingOrder': 11})],
     'hipExtras': [rrr('belt', [0, 0.22, 0], {'type': 'SpriteRenderer', 'sprite': {'shape': 'RoundedBox', 'size': [1.62, 0.28], 'cornerRadius': 0.1}, 'color': '#2B2D42', 'sortingOrder': 6})]},
    {'price': 3000, 'playTime': 30, 'bonusCoinEarn': 15, 'mainColor': '#2EC4B6', 'alterColor': '#1F8A80',
     'doll': doll(0.9, partBreakForce=15),
     'headExtras': [rrr('glasses', [0.42, 1.02, 0], {'type': 'SpriteRenderer', 'sprite': {'shape': 'Ring', 'size': [0.5, 0.5], 'thickness': 0.07}, 'color': '#2B2D42', 'sortingOrder': 12})],
     'hipExtras': []},
]
