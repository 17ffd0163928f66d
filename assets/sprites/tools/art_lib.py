# Shared drawing helpers for the SVG art (cards, chips, suits, gold trims).
# Gradients: use percent (bounding-box) or userSpaceOnUse coordinates only; plain-number bbox gradients do not render in nanosvg.
import math, random, os
OUT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))

def f(x):
    s = ('%.2f' % x).rstrip('0').rstrip('.')
    return '0' if s in ('-0', '') else s

def attrs(**kw):
    out = []
    for k, v in kw.items():
        if v is None: continue
        k = k.rstrip('_').replace('_', '-')
        if isinstance(v, float): v = f(v)
        out.append('%s="%s"' % (k, v))
    return ' '.join(out)

def el(tag, **kw):
    return '<%s %s/>' % (tag, attrs(**kw))

def g(content, **kw):
    if isinstance(content, list): content = '\n'.join(content)
    return '<g %s>\n%s\n</g>' % (attrs(**kw), content)

GOLD = '#d4af37'; GOLD_HI = '#f5d77a'; GOLD_DK = '#8a6d1f'
IVORY = '#f8f1e0'; RED = '#c0392b'; BLUE = '#2e6fd8'
NAVY = '#0b1530'; GREEN = '#0f4a2e'

CHIPS = {
    'red':   ('#c0392b', '#8e2418', '#7a1e14', '#f4ecd8'),
    'blue':  ('#2e6fd8', '#1d4a99', '#17397a', '#f4ecd8'),
    'gold':  ('#d9b441', '#9c7a22', '#8a6a1c', '#1a2440'),
    'black': ('#2a2d33', '#15171b', '#111316', '#d4af37'),
    'green': ('#1f8a4c', '#135c31', '#0f4a27', '#f4ecd8'),
    'ivory': ('#f1e8d2', '#c9bc9a', '#d8cba8', '#c0392b'),
}

class Doc:
    def __init__(self, w, h):
        self.w, self.h = w, h
        self.defs = {}
        self.body = []
        self.common()
    def add(self, *items):
        for i in items:
            if isinstance(i, list): self.body.extend(i)
            else: self.body.append(i)
    def stops(self, st):
        o = []
        for s in st:
            off, col = s[0], s[1]
            op = s[2] if len(s) > 2 else 1
            o.append('<stop offset="%s" stop-color="%s" stop-opacity="%s"/>' % (f(off), col, f(op)))
        return '\n'.join(o)
    def lin(self, id, x1, y1, x2, y2, st, user=False):
        u = ' gradientUnits="userSpaceOnUse"' if user else ''
        c = (lambda v: f(v)) if user else (lambda v: f(v * 100) + '%')
        self.defs[id] = '<linearGradient id="%s" x1="%s" y1="%s" x2="%s" y2="%s"%s>\n%s\n</linearGradient>' % (
            id, c(x1), c(y1), c(x2), c(y2), u, self.stops(st))
        return 'url(#%s)' % id
    def rad(self, id, cx, cy, r, st, user=False):
        u = ' gradientUnits="userSpaceOnUse"' if user else ''
        c = (lambda v: f(v)) if user else (lambda v: f(v * 100) + '%')
        self.defs[id] = '<radialGradient id="%s" cx="%s" cy="%s" r="%s"%s>\n%s\n</radialGradient>' % (
            id, c(cx), c(cy), c(r), u, self.stops(st))
        return 'url(#%s)' % id
    def common(self):
        self.lin('gold', 0, 0, 0, 1, [(0, '#fbe7a1'), (0.22, GOLD_HI), (0.5, GOLD), (0.72, '#a8852a'), (0.9, '#e2c25e'), (1, GOLD_DK)])
        self.lin('goldH', 0, 0, 1, 0, [(0, '#9c7a22'), (0.25, GOLD_HI), (0.5, GOLD), (0.75, '#f0d27a'), (1, '#9c7a22')])
        self.lin('goldD', 0, 0, 1, 1, [(0, GOLD_HI), (0.45, GOLD), (0.7, '#9c7a22'), (1, '#e2c25e')])
        self.lin('ivory', 0, 0, 0, 1, [(0, '#fffbf2'), (1, '#eadfc6')])
        self.lin('gloss', 0, 0, 0, 1, [(0, '#ffffff', 0.35), (1, '#ffffff', 0)])
        for k, (face, side, dark, ins) in CHIPS.items():
            self.rad('chip_' + k, 0.4, 0.35, 0.75, [(0, lighten(face, 0.25)), (0.6, face), (1, side)])
            self.lin('side_' + k, 0, 0, 1, 0, [(0, shade(side, 0.6)), (0.35, face), (0.6, side), (1, shade(side, 0.5))])
    def svg(self):
        d = '\n'.join(self.defs.values())
        return ('<svg xmlns="http://www.w3.org/2000/svg" width="%s" height="%s" viewBox="0 0 %s %s">\n'
                '<defs>\n%s\n</defs>\n%s\n</svg>\n') % (f(self.w), f(self.h), f(self.w), f(self.h), d, '\n'.join(self.body))
    def save(self, name):
        with open(os.path.join(OUT, name + '.svg'), 'w') as fh:
            fh.write(self.svg())

def hx(c):
    c = c.lstrip('#'); return [int(c[i:i+2], 16) for i in (0, 2, 4)]
def tohex(v): return '#%02x%02x%02x' % tuple(max(0, min(255, int(round(x)))) for x in v)
def shade(c, k): return tohex([x * k for x in hx(c)])
def lighten(c, k): return tohex([x + (255 - x) * k for x in hx(c)])
def grey(c):
    r, gg, b = hx(c); y = 0.3 * r + 0.59 * gg + 0.11 * b
    return tohex([y, y, y])

# ---------- suits, unit size: fits in [-1,1] ----------
HEART = 'M0,0.92 C-0.22,0.7 -1,0.22 -1,-0.32 C-1,-0.76 -0.62,-1 -0.32,-1 C-0.12,-1 0,-0.86 0,-0.68 C0,-0.86 0.12,-1 0.32,-1 C0.62,-1 1,-0.76 1,-0.32 C1,0.22 0.22,0.7 0,0.92 Z'
DIAMOND = 'M0,-1 C0.22,-0.62 0.45,-0.32 0.74,0 C0.45,0.32 0.22,0.62 0,1 C-0.22,0.62 -0.45,0.32 -0.74,0 C-0.45,-0.32 -0.22,-0.62 0,-1 Z'
SPADE = ('M0,-1 C0.22,-0.72 1,-0.36 1,0.14 C1,0.52 0.68,0.72 0.38,0.7 C0.18,0.69 0.07,0.6 0.04,0.5 '
         'C0.07,0.74 0.17,0.9 0.38,1 L-0.38,1 C-0.17,0.9 -0.07,0.74 -0.04,0.5 '
         'C-0.07,0.6 -0.18,0.69 -0.38,0.7 C-0.68,0.72 -1,0.52 -1,0.14 C-1,-0.36 -0.22,-0.72 0,-1 Z')

def _club():
    C1 = (0, -0.45, 0.42); C2 = (-0.5, 0.14, 0.41); C3 = (0.5, 0.14, 0.41)
    def inter(a, b, far_from):
        (x0, y0, r0), (x1, y1, r1) = a, b
        d = math.hypot(x1 - x0, y1 - y0); aa = (r0*r0 - r1*r1 + d*d) / (2*d); h = math.sqrt(r0*r0 - aa*aa)
        xm = x0 + aa*(x1-x0)/d; ym = y0 + aa*(y1-y0)/d
        p1 = (xm + h*(y1-y0)/d, ym - h*(x1-x0)/d); p2 = (xm - h*(y1-y0)/d, ym + h*(x1-x0)/d)
        return max([p1, p2], key=lambda p: math.hypot(p[0]-far_from[0], p[1]-far_from[1]))
    cen = (0, 0)
    P12 = inter(C1, C2, cen); P13 = inter(C1, C3, cen)
    th = math.radians(150)
    SR = (C3[0] + C3[2]*math.cos(th), C3[1] + C3[2]*math.sin(th))
    SL = (-SR[0], SR[1])
    def arc(c, p, q):
        a0 = math.atan2(p[1]-c[1], p[0]-c[0]); a1 = math.atan2(q[1]-c[1], q[0]-c[0])
        da = (a1 - a0) % (2*math.pi)
        return 'A%s,%s 0 %d,1 %s,%s' % (f(c[2]), f(c[2]), 1 if da > math.pi else 0, f(q[0]), f(q[1]))
    d = 'M%s,%s ' % (f(P12[0]), f(P12[1]))
    d += arc(C1, P12, P13) + ' ' + arc(C3, P13, SR)
    d += ' C0.06,0.6 0.14,0.86 0.38,1 L-0.38,1 C-0.14,0.86 -0.06,0.6 %s,%s ' % (f(SL[0]), f(SL[1]))
    d += arc(C2, SL, P12) + ' Z'
    return d
CLUB = _club()
SUITS = {'spade': SPADE, 'heart': HEART, 'diamond': DIAMOND, 'club': CLUB}

def suit(kind, cx, cy, s, fill, rot=0, **kw):
    tr = 'translate(%s,%s)' % (f(cx), f(cy))
    if rot: tr += ' rotate(%s)' % f(rot)
    tr += ' scale(%s)' % f(s)
    return el('path', d=SUITS[kind], transform=tr, fill=fill, **kw)

def sparkle(cx, cy, s, op=1.0, col='#fffbe8', glow=True):
    k = 0.14 * s
    d = ('M0,%s C%s,%s %s,%s %s,0 C%s,%s %s,%s 0,%s C-%s,%s -%s,%s -%s,0 C-%s,-%s -%s,-%s 0,-%s Z' %
         (f(-s), f(k), f(-k), f(k), f(-k), f(s), f(k), f(k), f(k), f(k), f(s), f(k), f(k), f(k), f(k), f(s), f(k), f(k), f(k), f(k), f(s)))
    out = []
    if glow:
        out.append(el('circle', cx=cx, cy=cy, r=s*0.55, fill=GOLD_HI, opacity=0.18*op))
        out.append(el('circle', cx=cx, cy=cy, r=s*0.3, fill='#fff6d0', opacity=0.3*op))
    out.append(el('path', d=d, transform='translate(%s,%s)' % (f(cx), f(cy)), fill=col, opacity=op))
    return '\n'.join(out)

def rrect(x, y, w, h, r, **kw):
    return el('rect', x=float(x), y=float(y), width=float(w), height=float(h), rx=float(r), ry=float(r), **kw)

# ---------- clip a line to a rectangle ----------
def clip_line(x0, y0, x1, y1, xmin, ymin, xmax, ymax):
    dx, dy = x1 - x0, y1 - y0; t0, t1 = 0.0, 1.0
    for p, q in ((-dx, x0 - xmin), (dx, xmax - x0), (-dy, y0 - ymin), (dy, ymax - y0)):
        if p == 0:
            if q < 0: return None
        else:
            t = q / p
            if p < 0: t0 = max(t0, t)
            else: t1 = min(t1, t)
    if t0 > t1: return None
    return (x0 + t0*dx, y0 + t0*dy, x0 + t1*dx, y0 + t1*dy)

# ---------- cards ----------
def card(cx, cy, w, h, rot=0, face='spade', back='navy', shadow=0.35):
    """face: suit name for an ace-style face, or 'back'."""
    o = []
    r = w * 0.08
    if shadow:
        o.append(rrect(-w/2 + w*0.03, -h/2 + h*0.035, w, h, r, fill='#000', opacity=shadow*0.5))
        o.append(rrect(-w/2 + w*0.015, -h/2 + h*0.018, w, h, r, fill='#000', opacity=shadow*0.5))
    if face == 'back':
        col = {'navy': ('#1c3a7a', '#0d1d44'), 'red': ('#a3291d', '#5e130c'), 'green': ('#1d6b43', '#0b3522')}[back]
        o.append(rrect(-w/2, -h/2, w, h, r, fill=IVORY, stroke='#b89a4a', stroke_width=w*0.012))
        ix, iy, iw, ih = -w/2 + w*0.07, -h/2 + w*0.07, w - w*0.14, h - w*0.14
        o.append(rrect(ix, iy, iw, ih, r*0.6, fill=col[0]))
        step = w * 0.11
        lines = []
        n = int((iw + ih) / step) + 2
        for i in range(-n, n):
            for sgn in (1, -1):
                x0 = ix + i*step; y0 = iy
                x1 = x0 + sgn*ih; y1 = iy + ih
                c = clip_line(x0, y0, x1, y1, ix + w*0.02, iy + w*0.02, ix + iw - w*0.02, iy + ih - w*0.02)
                if c: lines.append('M%s,%s L%s,%s' % tuple(f(v) for v in c))
        o.append(el('path', d=' '.join(lines), stroke=GOLD, stroke_width=w*0.008, opacity=0.45, fill='none'))
        o.append(rrect(ix, iy, iw, ih, r*0.6, fill='none', stroke='url(#gold)', stroke_width=w*0.025))
        o.append(el('circle', cx=0., cy=0., r=w*0.2, fill=col[1], stroke='url(#gold)', stroke_width=w*0.02))
        o.append(suit('spade', 0, 0, w*0.1, 'url(#gold)'))
    else:
        colr = '#1a1d24' if face in ('spade', 'club') else RED
        o.append(rrect(-w/2, -h/2, w, h, r, fill='url(#ivory)', stroke='#b89a4a', stroke_width=w*0.012))
        o.append(rrect(-w/2 + w*0.06, -h/2 + w*0.06, w - w*0.12, h - w*0.12, r*0.6, fill='none', stroke=GOLD, stroke_width=w*0.01, opacity=0.55))
        o.append(el('ellipse', cx=0., cy=0., rx=w*0.33, ry=w*0.36, fill='none', stroke=GOLD, stroke_width=w*0.012, opacity=0.5))
        o.append(suit(face, 0, 0, w*0.24, colr))
        o.append(el('path', d=SUITS[face], transform='translate(%s,%s) scale(%s)' % (f(-w*0.07), f(-w*0.09), f(w*0.07)), fill='#ffffff', opacity=0.18))
        o.append(suit(face, -w/2 + w*0.17, -h/2 + w*0.2, w*0.075, colr))
        o.append(suit(face, w/2 - w*0.17, h/2 - w*0.2, w*0.075, colr, rot=180))
    tr = 'translate(%s,%s)' % (f(cx), f(cy)) + (' rotate(%s)' % f(rot) if rot else '')
    return g(o, transform=tr)

# ---------- chips ----------
def chip_top(cx, cy, r, kind='red', emblem='spade', shadow=0.4):
    face, side, dark, ins = CHIPS[kind]
    o = []
    if shadow:
        o.append(el('circle', cx=r*0.08, cy=r*0.12, r=r*1.02, fill='#000', opacity=shadow*0.5))
    o.append(el('circle', cx=0., cy=0., r=r, fill='url(#chip_%s)' % kind, stroke=shade(side, 0.7), stroke_width=r*0.03))
    for i in range(8):
        o.append(rrect(-r*0.17, -r*0.98, r*0.34, r*0.26, r*0.05, fill=ins, transform='rotate(%d)' % (i*45)))
    o.append(el('circle', cx=0., cy=0., r=r*0.68, fill='none', stroke=ins, stroke_width=r*0.035, opacity=0.8))
    o.append(el('circle', cx=0., cy=0., r=r*0.56, fill=dark, stroke='url(#gold)', stroke_width=r*0.06))
    if emblem:
        o.append(suit(emblem, 0, 0, r*0.28, ins if kind != 'gold' else GOLD_HI if False else ins, opacity=0.9))
    o.append(el('ellipse', cx=-r*0.28, cy=-r*0.42, rx=r*0.5, ry=r*0.22, fill='#fff', opacity=0.13, transform='rotate(-28 %s %s)' % (f(-r*0.28), f(-r*0.42))))
    return g(o, transform='translate(%s,%s)' % (f(cx), f(cy)))

def chip_stack(cx, base_y, r, kinds, seed=1, shadow=0.4, top_emblem='spade'):
    rnd = random.Random(seed)
    ry = r * 0.34; t = r * 0.2
    o = []
    if shadow:
        o.append(el('ellipse', cx=cx + r*0.15, cy=base_y + ry*0.35, rx=r*1.22, ry=ry*1.35, fill='#000', opacity=shadow*0.5))
        o.append(el('ellipse', cx=cx + r*0.08, cy=base_y + ry*0.2, rx=r*1.08, ry=ry*1.15, fill='#000', opacity=shadow*0.6))
    def ey(x, c, yc):
        u = max(0.0, 1 - ((x - c) / r) ** 2)
        return yc + ry * math.sqrt(u)
    n = len(kinds)
    for i, kind in enumerate(kinds):
        face, side, dark, ins = CHIPS[kind]
        c = cx + rnd.uniform(-0.035, 0.035) * r
        yb = base_y - i * t; yt = yb - t
        d = 'M%s,%s L%s,%s A%s,%s 0 0,0 %s,%s L%s,%s A%s,%s 0 0,1 %s,%s Z' % (
            f(c - r), f(yt), f(c - r), f(yb), f(r), f(ry), f(c + r), f(yb), f(c + r), f(yt), f(r), f(ry), f(c - r), f(yt))
        o.append(el('path', d=d, fill='url(#side_%s)' % kind, stroke=shade(side, 0.55), stroke_width=r*0.012))
        ph = rnd.uniform(-10, 10)
        for th in (-66 + ph, -24 + ph, 18 + ph, 60 + ph):
            if abs(th) > 80: continue
            x = c + r * math.sin(math.radians(th)); hw = r * 0.1 * math.cos(math.radians(th))
            pts = [(x - hw, ey(x - hw, c, yt)), (x + hw, ey(x + hw, c, yt)), (x + hw, ey(x + hw, c, yb)), (x - hw, ey(x - hw, c, yb))]
            # shrink vertically a bit
            pts = [(px, py + (t*0.12 if k < 2 else -t*0.12)) for k, (px, py) in enumerate(pts)]
            o.append(el('polygon', points=' '.join('%s,%s' % (f(px), f(py)) for px, py in pts), fill=ins, opacity=0.92))
        if i == n - 1:
            o.append(el('ellipse', cx=c, cy=yt, rx=r, ry=ry, fill='url(#chip_%s)' % kind, stroke=shade(side, 0.7), stroke_width=r*0.015))
            for k in range(8):
                a = math.radians(k * 45 + 22.5)
                o.append(el('ellipse', cx=c + r*0.84*math.cos(a), cy=yt + ry*0.84*math.sin(a), rx=r*0.11, ry=ry*0.1, fill=ins, opacity=0.95))
            o.append(el('ellipse', cx=c, cy=yt, rx=r*0.66, ry=ry*0.66, fill='none', stroke=ins, stroke_width=r*0.025, opacity=0.8))
            o.append(el('ellipse', cx=c, cy=yt, rx=r*0.52, ry=ry*0.52, fill=dark, stroke='url(#gold)', stroke_width=r*0.04))
            if top_emblem:
                o.append(el('path', d=SUITS[top_emblem], transform='translate(%s,%s) scale(%s,%s)' % (f(c), f(yt), f(r*0.24), f(ry*0.24)), fill=ins, opacity=0.9))
            o.append(el('ellipse', cx=c - r*0.3, cy=yt - ry*0.35, rx=r*0.42, ry=ry*0.25, fill='#fff', opacity=0.14))
    return '\n'.join(o)

def glow(cx, cy, r, col, op, doc, id):
    fill = doc.rad(id, cx, cy, r, [(0, col, op), (0.45, col, op*0.45), (1, col, 0)], user=True)
    return el('circle', cx=float(cx), cy=float(cy), r=float(r), fill=fill)

def eglow(cx, cy, rx, ry, col, op, doc, id):
    fill = doc.rad(id, 0.5, 0.5, 0.5, [(0, col, op), (0.5, col, op*0.4), (1, col, 0)])
    return el('ellipse', cx=float(cx), cy=float(cy), rx=float(rx), ry=float(ry), fill=fill)
