#!/usr/bin/env python3
"""Writes the doll templates content/templates/dolls/doll0..3.json and doll_audio.json.

The part shapes, colliders, pictures and standing positions come from layouts/dollN.json (every
part listed under the root, placed in the doll's frame); the masses, springs, game tuning and
accessories from doll_tuning.py. The output nests the parts as they hang and adds the bone
pictures, grip points, launch markers and voices. Run it from anywhere:

    python3 scripts/dolls/make_dolls.py
"""
import copy, json, math, sys, os

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = sys.argv[1] if len(sys.argv) > 1 else os.path.join(HERE, '..', '..', 'content', 'templates', 'dolls')
FLAT = os.path.join(HERE, 'layouts')

PARENT = {'Hip': None, 'Spine': 'Hip', 'Chest': 'Spine', 'Head': 'Chest',
          'LeftArm': 'Chest', 'LeftHand': 'LeftArm', 'RightArm': 'Chest', 'RightHand': 'RightArm',
          'LeftLeg': 'Hip', 'LeftKnee': 'LeftLeg', 'LeftFoot': 'LeftKnee',
          'RightLeg': 'Hip', 'RightKnee': 'RightLeg', 'RightFoot': 'RightKnee'}
# Child parts in drawing-independent hierarchy order.
CHILD_ORDER = ['Spine', 'Chest', 'Head', 'LeftArm', 'LeftHand', 'RightArm', 'RightHand',
               'LeftLeg', 'LeftKnee', 'LeftFoot', 'RightLeg', 'RightKnee', 'RightFoot']

sys.path.insert(0, HERE)
from doll_tuning import *  # noqa: E402,F403


def r3(v):
    # Rounded, with -0.0 written as 0.0.
    return [round(x, 4) + 0.0 for x in v]


def collider_of(part):
    return next(c for c in part['components'] if c['type'].endswith('Collider'))


def bone_child(name, part):
    """The hidden broken-bone picture laid over the part's collider."""
    c = collider_of(part)
    centre = c.get('center', [0, 0, 0])
    if name == 'Head':
        r = c['radius']
        return {'name': 'bone', 'active': False, 'position': r3([centre[0] + 0.05, centre[1], 0]),
                'scale': r3([r * 1.5, r * 1.5, 1]),
                'components': [{'type': 'SpriteRenderer', 'sprite': {'file': 'dolls/skull.svg', 'pixelsPerUnit': 100},
                                'color': '#FFFFFF', 'sortingOrder': 20}]}
    if c['type'] == 'BoxCollider':
        w, h = c['size'][0], c['size'][1]
    else:
        w, h = 2 * c['radius'], c['height']
    rot = 90 if w > h else 0
    length, width = max(w, h), min(w, h)
    sx, sy = width * 0.55 / 0.4, length * 0.85 / 1.6
    child = {'name': 'bone', 'active': False, 'position': r3([centre[0], centre[1], 0]),
             'scale': r3([sx, sy, 1]),
             'components': [{'type': 'SpriteRenderer', 'sprite': {'file': 'dolls/bone.svg', 'pixelsPerUnit': 100},
                             'color': '#FFFFFF', 'sortingOrder': 20}]}
    if rot:
        child['rotation'] = [0, 0, 90]
    return child


def path_of(name):
    chain = []
    while name:
        chain.insert(0, name)
        name = PARENT[name]
    return '/'.join(chain)


def build(index):
    flat = json.load(open(os.path.join(FLAT, 'doll%d.json' % index)))
    t = TUNING[index]
    parts = {c['name']: copy.deepcopy(c) for c in flat['children']}
    world = {n: p['position'] for n, p in parts.items()}
    nested = {}
    for name in ['Hip'] + CHILD_ORDER:
        p = parts[name]
        parent = PARENT[name]
        if parent:
            p['position'] = r3([world[name][i] - world[parent][i] for i in range(3)])
        kids = p.get('children', [])
        sprite = kids[0]
        if name == 'Hip':
            joint = {'name': 'Joint'}
            bleed = {'name': 'BleedPoint', 'position': [0, -0.1, 0]}
            extra = []
        elif name == 'Head':
            joint = copy.deepcopy(kids[1])  # the neck, drawn in the head's order now
            joint['components'][0]['sprite']['plain'] = True
            bleed = {'name': 'BleedPoint'}
            eye = copy.deepcopy(kids[3])
            eye['name'] = 'rrr'  # keeps its own colour and order
            extra = [eye] + t['headExtras']
        else:
            joint = kids[1]
            bleed = {'name': 'BleedPoint'}
            extra = []
        # A torn child bleeds from its parent's bleeding point, so parts with children bleed
        # where those hang.
        below = [n for n in CHILD_ORDER if PARENT[n] == name]
        if below and name != 'Hip':
            # The spine's and chest's children hang at their top, the limbs' at their far end.
            far = max((world[n] for n in below), key=lambda w: w[1]) if name in ('Spine', 'Chest') else world[below[0]]
            bleed['position'] = r3([far[0] - world[name][0], far[1] - world[name][1], 0])
        new_kids = [sprite, joint, bleed, bone_child(name, p)] + extra
        if name == 'Hip':
            new_kids += t['hipExtras']
        if name.endswith('Hand'):
            c = collider_of(p)
            tip = c['center'][1] - c['height'] / 2 + c['radius'] * 0.9
            new_kids.append({'name': 'Holder', 'position': r3([0, tip, 0])})
        if name.endswith('Foot'):
            c = collider_of(p)
            new_kids.append({'name': 'Holder', 'position': r3([c['center'][0], c['center'][1] - c['size'][1] / 2, 0])})
        p['children'] = new_kids
        for comp in p['components']:
            if comp['type'] == 'HingeJoint':
                comp['connectedBody'] = path_of(parent)
                # The springs aim at 0 (straight); a hinge whose limit sits exactly there chatters
                # against it, so elbows and knees may overstretch a few degrees.
                if name.endswith('Knee'):
                    comp['limits']['max'] = KNEE_OVERSTRETCH
                if name.endswith('Hand'):
                    comp['limits']['min'] = -ELBOW_OVERSTRETCH
                comp['spring'] = {'spring': round(TEMPLATE_SPRING * MASS_SCALE * MASS_FACTOR[index], 3),
                                  'damper': round(TEMPLATE_DAMPER * MASS_SCALE * MASS_FACTOR[index], 3)}
            if comp['type'] == 'Rigidbody':
                kind = name.replace('Left', '').replace('Right', '')
                comp['mass'] = round(PART_MASS[kind] * MASS_SCALE * MASS_FACTOR[index], 3)
                # Posed by the animation until the launch makes the bodies dynamic.
                comp['isKinematic'] = True
                comp['angularDrag'] = ANGULAR_DRAG
        nested[name] = p
    for name in reversed(CHILD_ORDER):
        nested[PARENT[name]]['children'].append(nested[name])
    # Children were appended in reverse order; put them back in hierarchy order.
    for name, p in nested.items():
        kids = p['children']
        own = [k for k in kids if k['name'] not in PARENT]
        sub = [k for k in kids if k['name'] in PARENT]
        sub.sort(key=lambda k: CHILD_ORDER.index(k['name']))
        p['children'] = own + sub

    hip_y = world['Hip'][1]
    push_start = [-1.75, round(hip_y, 4), 0]
    root = {
        'name': flat['name'],
        'components': [
            dict({'type': 'Doll',
                  'id': index, 'price': t['price'], 'playTime': t['playTime'],
                  'itemName': flat['name'], 'bonusCoinEarn': t['bonusCoinEarn'], 'isEventItem': False,
                  'mainColor': t['mainColor'], 'alterColor': t['alterColor'],
                  'pushStart': 'PushStart', 'pushEnd': 'PushEnd',
                  'Holders': [HOLDER_PATHS[n] for n in ('LeftHand', 'RightHand', 'LeftFoot', 'RightFoot')],
                  'scream': 'Scream', 'ouch': 'Ouch',
                  'groundLayer': GROUND_LAYER_MASK,
                  'bloodPrefab': 'effects/blood', 'bloodTearPrefab': 'effects/blood_tear',
                  'dollAudioPrefab': 'dolls/doll_audio', 'ouchClip': 'Ouch', 'screamClip': 'Scream',
                  'allowSound': True}, **t['doll']),
            {'type': 'DollAnima'},
        ],
        'children': [
            nested['Hip'],
            {'name': 'PushStart', 'position': push_start, 'scale': [1.2, 1.2, 1],
             'components': [{'type': 'SpriteRenderer', 'sprite': {'file': 'dolls/push_arrow.svg', 'pixelsPerUnit': 100},
                             'color': '#FFFFFF', 'sortingOrder': -2}]},
            {'name': 'PushEnd', 'position': r3([push_start[0] + PUSH_DIRECTION[0], push_start[1] + PUSH_DIRECTION[1], 0])},
            {'name': 'Scream', 'components': [{'type': 'AudioSource', 'loop': True, 'volume': 0.7}]},
            {'name': 'Ouch', 'components': [{'type': 'AudioSource', 'volume': 0.8}]},
        ],
    }
    return root


HOLDER_PATHS = {
    'LeftHand': 'Hip/Spine/Chest/LeftArm/LeftHand/Holder',
    'RightHand': 'Hip/Spine/Chest/RightArm/RightHand/Holder',
    'LeftFoot': 'Hip/LeftLeg/LeftKnee/LeftFoot/Holder',
    'RightFoot': 'Hip/RightLeg/RightKnee/RightFoot/Holder',
}


def dump(obj, path):
    with open(path, 'w') as f:
        json.dump(obj, f, indent=2)
        f.write('\n')


for i in range(4):
    dump(build(i), os.path.join(OUT, 'doll%d.json' % i))

dump({'name': 'DollAudio', 'children': [
    {'name': 'Hit', 'components': [{'type': 'AudioSource', 'clip': 'Hit', 'volume': 0.6}]},
    {'name': 'BoneBreak', 'components': [{'type': 'AudioSource', 'clip': 'BoneCrack', 'volume': 0.9}]},
]}, os.path.join(OUT, 'doll_audio.json'))
