"""Where the Default Doll's hip, grip points and limbs are in each ride pose, in the doll's frame
(origin on the ground below the hip point, x forward). The vehicle layouts use it to put seats,
bars and pedals under the doll and to keep their bodies clear of its limbs."""
import json, math, os

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.join(HERE, '..', '..')
PARENT = {'Spine': 'Hip', 'Chest': 'Spine', 'Head': 'Chest', 'LeftArm': 'Chest', 'LeftHand': 'LeftArm',
          'RightArm': 'Chest', 'RightHand': 'RightArm', 'LeftLeg': 'Hip', 'LeftKnee': 'LeftLeg',
          'LeftFoot': 'LeftKnee', 'RightLeg': 'Hip', 'RightKnee': 'RightLeg', 'RightFoot': 'RightKnee'}
_layout = {c['name']: c for c in json.load(open(os.path.join(HERE, '..', 'dolls', 'layouts', 'doll0.json')))['children']}
REST = {n: _layout[n]['position'] for n in _layout}
POSES = json.load(open(os.path.join(ROOT, 'content', 'poses', 'poses.json')))['poses']
# Grip points in their part's frame (the doll templates put them at the hand tips and soles).
HOLDERS = {'LeftHand': (0, -1.3045), 'RightHand': (0, -1.3045), 'LeftFoot': (0.22, -0.38), 'RightFoot': (0.22, -0.38)}


def collider(name):
    return next(c for c in _layout[name]['components'] if c['type'].endswith('Collider'))


def pose_frame(key):
    p = POSES[key]
    hip = tuple(p['hipAt'])
    pos, rot = {'Hip': hip}, {'Hip': p['hipTurn']}
    for n in PARENT:
        par = PARENT[n]
        off = (REST[n][0] - REST[par][0], REST[n][1] - REST[par][1])
        r = math.radians(rot[par])
        pos[n] = (pos[par][0] + off[0] * math.cos(r) - off[1] * math.sin(r),
                  pos[par][1] + off[0] * math.sin(r) + off[1] * math.cos(r))
        rot[n] = rot[par] + p['angles'][n]
    return pos, rot


def to_world(pos, rot, name, local):
    r = math.radians(rot[name])
    x, y = local
    return (pos[name][0] + x * math.cos(r) - y * math.sin(r), pos[name][1] + x * math.sin(r) + y * math.cos(r))


def holders(key):
    pos, rot = pose_frame(key)
    return {n: to_world(pos, rot, n, HOLDERS[n]) for n in HOLDERS}


def outline_points(key, step=0.15):
    """Points on every doll collider's outline, for clearance checks."""
    pos, rot = pose_frame(key)
    out = []
    for n in pos:
        c = collider(n)
        cx, cy = c.get('center', [0, 0, 0])[:2]
        if c['type'] == 'BoxCollider':
            w, h = c['size'][0] / 2, c['size'][1] / 2
            pts = [(cx + w * math.cos(a) / max(abs(math.cos(a)), abs(math.sin(a))),
                    cy + h * math.sin(a) / max(abs(math.cos(a)), abs(math.sin(a)))) for a in [i * 0.2 for i in range(32)]]
        elif c['type'] == 'SphereCollider':
            pts = [(cx + c['radius'] * math.cos(i * 0.2), cy + c['radius'] * math.sin(i * 0.2)) for i in range(32)]
        else:
            r, half = c['radius'], c['height'] / 2 - c['radius']
            pts = []
            for i in range(16):
                a = math.pi * i / 15
                pts.append((cx + r * math.cos(a), cy + half + r * math.sin(a)))
                pts.append((cx + r * math.cos(a + math.pi), cy - half + r * math.sin(a + math.pi)))
            for t in range(-5, 6):
                pts += [(cx - r, cy + half * t / 5), (cx + r, cy + half * t / 5)]
        out += [(n, to_world(pos, rot, n, p)) for p in pts]
    return out
