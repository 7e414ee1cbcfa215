"""Flat vector pictures for vehicle bodies, in the game's one style: a dark outline a few shades
below the fill, one soft highlight band and one shade band per shape, no textures.

A picture is a list of primitives in the body's own frame (world units, y up, origin at the body's
origin). `svg()` writes it centred on that origin, 100 pixels per unit, so a sprite with pivot
(0.5, 0.5) and pixelsPerUnit 100 lands exactly on the body."""
import math

PPU = 100
OUTLINE = 0.12  # units: about 2 to 3 px at game zoom


def shade(hex_colour, f):
    """`f` < 1 darkens, > 1 lightens (towards white)."""
    h = hex_colour.lstrip('#')
    rgb = [int(h[i:i + 2], 16) for i in (0, 2, 4)]
    if f < 1:
        rgb = [int(c * f) for c in rgb]
    else:
        rgb = [int(c + (255 - c) * (f - 1)) for c in rgb]
    return '#%02X%02X%02X' % tuple(max(0, min(255, c)) for c in rgb)


# ---- primitives (each a dict; coordinates in units) ---------------------------------------

def poly(points, colour, bands=True):
    return {'kind': 'poly', 'points': points, 'colour': colour, 'bands': bands}


def rect(x0, y0, x1, y1, colour, radius=0.0, bands=True):
    return {'kind': 'rect', 'box': (x0, y0, x1, y1), 'r': radius, 'colour': colour, 'bands': bands}


def circle(cx, cy, r, colour, bands=True):
    return {'kind': 'circle', 'c': (cx, cy), 'r': r, 'colour': colour, 'bands': bands}


def tube(points, width, colour):
    """A bar or tube along `points`, outlined, with round ends."""
    return {'kind': 'tube', 'points': points, 'w': width, 'colour': colour}


def wheel(r, tyre='#3A3D42', rim='#C9CED6', hub='#E63946', spokes=0, rim_ratio=0.62):
    """A wheel: tyre, rim and hub, with spokes when asked (bicycles)."""
    out = [circle(0, 0, r, tyre), circle(0, 0, r * rim_ratio, rim)]
    if spokes:
        for i in range(spokes):
            a = math.pi * i / spokes
            out.append(tube([(math.cos(a) * r * rim_ratio * 0.92, math.sin(a) * r * rim_ratio * 0.92),
                             (-math.cos(a) * r * rim_ratio * 0.92, -math.sin(a) * r * rim_ratio * 0.92)],
                            0.06, shade(rim, 0.7)))
        out.append(circle(0, 0, r * 0.16, hub))
    else:
        out.append(circle(0, 0, r * 0.26, hub))
        # Bolts, so a turning wheel reads as turning.
        for i in range(4):
            a = math.pi / 2 * i + 0.4
            out.append(circle(math.cos(a) * r * 0.42, math.sin(a) * r * 0.42, r * 0.06, shade(rim, 0.55), bands=False))
    return out


# ---- writing --------------------------------------------------------------------------------

def _bbox(prims):
    xs, ys = [], []
    for p in prims:
        if p['kind'] == 'poly':
            xs += [q[0] for q in p['points']]
            ys += [q[1] for q in p['points']]
        elif p['kind'] == 'rect':
            x0, y0, x1, y1 = p['box']
            xs += [x0, x1]
            ys += [y0, y1]
        elif p['kind'] == 'circle':
            xs += [p['c'][0] - p['r'], p['c'][0] + p['r']]
            ys += [p['c'][1] - p['r'], p['c'][1] + p['r']]
        else:
            xs += [q[0] - p['w'] for q in p['points']] + [q[0] + p['w'] for q in p['points']]
            ys += [q[1] - p['w'] for q in p['points']] + [q[1] + p['w'] for q in p['points']]
    return min(xs), min(ys), max(xs), max(ys)


def _px(v):
    return '%.1f' % (v * PPU)


def _path(p):
    if p['kind'] == 'poly':
        return 'M ' + ' L '.join('%s %s' % (_px(x), _px(-y)) for x, y in p['points']) + ' Z'
    if p['kind'] == 'rect':
        x0, y0, x1, y1 = p['box']
        r = min(p['r'], (x1 - x0) / 2, (y1 - y0) / 2)
        if r <= 0:
            return 'M %s %s H %s V %s H %s Z' % (_px(x0), _px(-y1), _px(x1), _px(-y0), _px(x0))
        R = _px(r)
        return ('M %s %s H %s A %s %s 0 0 1 %s %s V %s A %s %s 0 0 1 %s %s H %s A %s %s 0 0 1 %s %s V %s '
                'A %s %s 0 0 1 %s %s Z') % (
            _px(x0 + r), _px(-y1), _px(x1 - r), R, R, _px(x1), _px(-y1 + r), _px(-y0 - r), R, R, _px(x1 - r),
            _px(-y0), _px(x0 + r), R, R, _px(x0), _px(-y0 - r), _px(-y1 + r), R, R, _px(x0 + r), _px(-y1))
    cx, cy = p['c']
    r = p['r']
    return 'M %s %s A %s %s 0 1 0 %s %s A %s %s 0 1 0 %s %s Z' % (
        _px(cx - r), _px(-cy), _px(r), _px(r), _px(cx + r), _px(-cy), _px(r), _px(r), _px(cx - r), _px(-cy))


def _outline(p, n=48):
    if p['kind'] == 'poly':
        return list(p['points'])
    if p['kind'] == 'circle':
        cx, cy = p['c']
        return [(cx + p['r'] * math.cos(2 * math.pi * i / n), cy + p['r'] * math.sin(2 * math.pi * i / n)) for i in range(n)]
    x0, y0, x1, y1 = p['box']
    r = min(p['r'], (x1 - x0) / 2, (y1 - y0) / 2)
    pts = []
    for (cx, cy, a0) in ((x1 - r, y1 - r, 0), (x0 + r, y1 - r, 90), (x0 + r, y0 + r, 180), (x1 - r, y0 + r, 270)):
        for i in range(7):
            a = math.radians(a0 + 15 * i)
            pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts


def _clip(points, keep, cut):
    out = []
    for i in range(len(points)):
        a, b = points[i - 1], points[i]
        ka, kb = keep(a), keep(b)
        if kb:
            if not ka:
                out.append(cut(a, b))
            out.append(b)
        elif ka:
            out.append(cut(a, b))
    return out


def _slab(points, lo, hi):
    def at(y):
        return lambda a, b: (a[0] + (b[0] - a[0]) * (y - a[1]) / (b[1] - a[1]), y)
    pts = _clip(points, lambda q: q[1] >= lo, at(lo))
    return _clip(pts, lambda q: q[1] <= hi, at(hi)) if pts else []


def svg(prims, title):
    x0, y0, x1, y1 = _bbox(prims)
    m = OUTLINE * 2
    hw = max(abs(x0), abs(x1)) + m
    hh = max(abs(y0), abs(y1)) + m
    w, h = 2 * hw * PPU, 2 * hh * PPU
    out = ['<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="%s %s %s %s">' % (
        round(w), round(h), _px(-hw), _px(-hh), _px(2 * hw), _px(2 * hh)),
        '  <!-- %s -->' % title]
    body = []
    sw = _px(OUTLINE)
    for i, p in enumerate(prims):
        c = p['colour']
        line = shade(c, 0.55)
        if p['kind'] == 'tube':
            pts = ' '.join('%s,%s' % (_px(x), _px(-y)) for x, y in p['points'])
            body.append('  <polyline points="%s" fill="none" stroke="%s" stroke-width="%s" stroke-linecap="round" '
                        'stroke-linejoin="round"/>' % (pts, line, _px(p['w'] + OUTLINE * 2)))
            body.append('  <polyline points="%s" fill="none" stroke="%s" stroke-width="%s" stroke-linecap="round" '
                        'stroke-linejoin="round"/>' % (pts, c, _px(p['w'])))
            # The highlight runs along the upper edge of the tube.
            body.append('  <polyline points="%s" fill="none" stroke="%s" stroke-width="%s" stroke-linecap="round" '
                        'stroke-linejoin="round" transform="translate(0 %s)" opacity="0.8"/>' % (
                            pts, shade(c, 1.35), _px(p['w'] * 0.3), _px(-p['w'] * 0.22)))
            continue
        d = _path(p)
        body.append('  <path d="%s" fill="%s"/>' % (d, c))
        if p['bands']:
            # Bands are the shape cut by horizontal slabs (the picture decoder has no clipping).
            outline = _outline(p)
            bx0, by0, bx1, by1 = _bbox([p])
            hgt = by1 - by0
            for lo, hi, col in ((by1 - hgt * 0.26, by1 - hgt * 0.1, shade(c, 1.3)), (by0, by0 + hgt * 0.22, shade(c, 0.8))):
                band = _slab(outline, lo, hi)
                if len(band) >= 3:
                    body.append('  <path d="M %s Z" fill="%s"/>' % (' L '.join('%s %s' % (_px(x), _px(-y)) for x, y in band), col))
        body.append('  <path d="%s" fill="none" stroke="%s" stroke-width="%s" stroke-linejoin="round"/>' % (d, line, sw))
    return '\n'.join(out + body + ['</svg>']) + '\n'
