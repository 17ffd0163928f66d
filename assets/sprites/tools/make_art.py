# Writes every SVG picture and origins.txt into assets/sprites/. Run: python3 assets/sprites/tools/make_art.py
import sys, os; sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from art_lib import *

def vignette(d, w, h, cx, cy, r, op, id='vig'):
    fill = d.rad(id, cx, cy, r, [(0, '#000', 0), (0.55, '#000', 0), (0.8, '#000', op * 0.45), (1, '#000', op)], user=True)
    return el('rect', x=0., y=0., width=float(w), height=float(h), fill=fill)

# ------------------------------------------------------------------ bg_main
def bg_main():
    W, H = 400, 900
    d = Doc(W, H)
    d.add(el('rect', x=0., y=0., width=400., height=900., fill=d.rad('felt', 200, 150, 720,
        [(0, '#237a4d'), (0.3, '#16593a'), (0.62, '#0c3d26'), (1, '#041a10')], user=True)))
    d.add(eglow(200, 110, 300, 240, '#9be8b8', 0.10, d, 'toplight'))
    # faint weave
    lines = []
    for i in range(-40, 60):
        for sgn in (1, -1):
            x0 = i * 14.0; c = clip_line(x0, 0, x0 + sgn * 900, 900, 0, 0, 400, 900)
            if c: lines.append('M%s,%s L%s,%s' % tuple(f(v) for v in c))
    d.add(el('path', d=' '.join(lines), stroke='#000', stroke_width=0.5, opacity=0.05, fill='none'))
    d.add(vignette(d, W, H, 200, 400, 600, 0.6))
    # pinstripe border, brightest at the top
    pin = d.lin('pin', 0, 0, 0, 900, [(0, GOLD_HI, 0.75), (0.4, GOLD, 0.45), (1, GOLD, 0.3)], user=True)
    d.add(rrect(9, 9, 382, 882, 10, fill='none', stroke=pin, stroke_width=1.1))
    d.add(rrect(13.5, 13.5, 373, 873, 7, fill='none', stroke=pin, stroke_width=0.45))
    for (x, y, sx, sy) in ((9, 9, 1, 1), (391, 9, -1, 1), (9, 891, 1, -1), (391, 891, -1, -1)):
        cx, cy = x + sx * 14, y + sy * 14
        d.add(el('path', d='M%s,%s L%s,%s L%s,%s L%s,%s Z' % (f(cx), f(cy - 4.5), f(cx + 4.5), f(cy), f(cx), f(cy + 4.5), f(cx - 4.5), f(cy)), fill=GOLD, opacity=0.8))
        d.add(el('path', d='M%s,%s Q%s,%s %s,%s' % (f(cx + sx * 8), f(cy), f(cx + sx * 20), f(cy), f(cx + sx * 34), f(cy - sy * 0.0)), stroke=GOLD, stroke_width=0.6, fill='none', opacity=0.5))
        d.add(el('path', d='M%s,%s Q%s,%s %s,%s' % (f(cx), f(cy + sy * 8), f(cx), f(cy + sy * 20), f(cx), f(cy + sy * 34)), stroke=GOLD, stroke_width=0.6, fill='none', opacity=0.5))
    # top-centre ornament
    d.add(el('path', d='M200,4.5 L205,9 L200,13.5 L195,9 Z', fill=GOLD_HI, opacity=0.9))
    d.add(el('line', x1=150., y1=9., x2=190., y2=9., stroke=GOLD_HI, stroke_width=1.4, opacity=0.5))
    d.add(el('line', x1=210., y1=9., x2=250., y2=9., stroke=GOLD_HI, stroke_width=1.4, opacity=0.5))
    d.save('bg_main')

# ------------------------------------------------------------------ bg_splash
def bg_splash():
    W, H = 400, 900
    d = Doc(W, H)
    d.add(el('rect', x=0., y=0., width=400., height=900., fill=d.lin('diag', 0, 0, 400, 900,
        [(0, '#0a1230'), (0.45, '#0c1f3a'), (0.75, '#0b3330'), (1, '#0b3b2a')], user=True)))
    d.add(eglow(200, 170, 320, 260, '#3f6fc0', 0.16, d, 'gl1'))
    d.add(eglow(330, 760, 260, 260, '#2f9a5e', 0.10, d, 'gl2'))
    rnd = random.Random(7)
    kinds = ['spade', 'heart', 'diamond', 'club']
    k = 0
    for row in range(9):
        for col in range(4):
            x = 50 + col * 100 + (50 if row % 2 else 0) + rnd.uniform(-22, 22)
            y = 50 + row * 100 + rnd.uniform(-22, 22)
            if x > 420: continue
            s = rnd.uniform(9, 20)
            colr = '#f8f1e0' if rnd.random() < 0.6 else GOLD
            d.add(suit(kinds[k % 4], x, y, s, colr, rot=rnd.uniform(-25, 25), opacity=rnd.uniform(0.035, 0.07)))
            k += 1
    d.add(vignette(d, W, H, 200, 420, 620, 0.55))
    d.save('bg_splash')

# ------------------------------------------------------------------ logo
def laurel(cx, cy, R, base, tip, n):
    o = []
    sgn = 1 if tip > base else -1
    a0, a1 = math.radians(base), math.radians(tip)
    p0 = (cx + R * math.cos(a0), cy + R * math.sin(a0)); p1 = (cx + R * math.cos(a1), cy + R * math.sin(a1))
    o.append(el('path', d='M%s,%s A%s,%s 0 0,%d %s,%s' % (f(p0[0]), f(p0[1]), f(R), f(R), 1 if sgn > 0 else 0, f(p1[0]), f(p1[1])), fill='none', stroke=GOLD, stroke_width=2.2, stroke_linecap='round', opacity=0.9))
    for i in range(n):
        t = i / (n - 1)
        a = a0 + (a1 - a0) * t
        x, y = cx + R * math.cos(a), cy + R * math.sin(a)
        th = math.degrees(a) + (180 if sgn > 0 else 0)
        sz = 17 - 8 * t
        for off in ((-34, 34) if i < n - 1 else (0,)):
            o.append(el('ellipse', cx=0., cy=-sz * 0.95, rx=sz * 0.36, ry=sz, fill='url(#gold)', stroke='#6b5216', stroke_width=0.6, opacity=0.95,
                        transform='translate(%s,%s) rotate(%s)' % (f(x), f(y), f(th + off))))
    return o

def gem(cx, cy, s, col):
    o = [el('path', d='M0,%s L%s,0 L0,%s L%s,0 Z' % (f(-s * 1.3), f(s), f(s * 1.3), f(-s)), transform='translate(%s,%s)' % (f(cx), f(cy)), fill='url(#gold)', stroke=GOLD_DK, stroke_width=0.8)]
    o.append(el('path', d='M0,%s L%s,0 L0,%s L%s,0 Z' % (f(-s * 0.85), f(s * 0.62), f(s * 0.85), f(-s * 0.62)), transform='translate(%s,%s)' % (f(cx), f(cy)), fill=col))
    o.append(el('path', d='M0,%s L%s,0 L0,0 Z' % (f(-s * 0.85), f(-s * 0.62)), transform='translate(%s,%s)' % (f(cx), f(cy)), fill='#fff', opacity=0.35))
    return o

def logo():
    W, H = 720, 1280
    cx, cy = 360, 560
    d = Doc(W, H)
    d.add(el('rect', x=0., y=0., width=720., height=1280., fill=d.rad('bgl', cx, cy, 820,
        [(0, '#20407a'), (0.28, '#132650'), (0.6, '#0a1430'), (1, '#03060e')], user=True)))
    d.add(glow(cx, cy, 420, GOLD, 0.22, d, 'halo'))
    rays = []
    for i in range(36):
        a = math.radians(i * 10); b = math.radians(i * 10 + 3.2)
        R = 600
        rays.append('M%s,%s L%s,%s L%s,%s Z' % (f(cx), f(cy), f(cx + R * math.cos(a)), f(cy + R * math.sin(a)), f(cx + R * math.cos(b)), f(cy + R * math.sin(b))))
    d.add(el('path', d=' '.join(rays), fill=d.rad('rayf', cx, cy, 600, [(0, GOLD_HI, 0.09), (0.5, GOLD_HI, 0.04), (1, GOLD_HI, 0)], user=True)))
    # laurels
    d.add(laurel(cx, cy, 296, 104, 182, 9))
    d.add(laurel(cx, cy, 296, 76, -2, 9))
    # ring
    d.add(el('circle', cx=float(cx), cy=float(cy + 10), r=262., fill='#000', opacity=0.35))
    d.add(el('circle', cx=float(cx), cy=float(cy), r=229., fill=d.rad('disc', cx, cy - 60, 300,
        [(0, '#23784c'), (0.55, '#124a2f'), (1, '#072716')], user=True)))
    d.add(el('circle', cx=float(cx), cy=float(cy), r=229., fill=d.rad('discv', cx, cy, 229, [(0, '#000', 0), (0.75, '#000', 0), (1, '#000', 0.45)], user=True)))
    ringg = d.lin('ringg', cx - 250, cy - 250, cx + 250, cy + 250, [(0, '#fbe7a1'), (0.25, GOLD), (0.5, '#8a6d1f'), (0.7, GOLD_HI), (1, '#9c7a22')], user=True)
    d.add(el('circle', cx=float(cx), cy=float(cy), r=246., fill='none', stroke=ringg, stroke_width=26.))
    d.add(el('circle', cx=float(cx), cy=float(cy), r=259., fill='none', stroke='#5c4612', stroke_width=1.2))
    d.add(el('circle', cx=float(cx), cy=float(cy), r=233., fill='none', stroke='#5c4612', stroke_width=1.2))
    for i in range(60):
        a = math.radians(i * 6)
        d.add(el('circle', cx=cx + 246 * math.cos(a), cy=cy + 246 * math.sin(a), r=3.2, fill='#fff3c4' if i % 5 == 0 else '#6b5216', opacity=0.95 if i % 5 == 0 else 0.7))
    d.add(el('circle', cx=float(cx), cy=float(cy), r=274., fill='none', stroke=GOLD, stroke_width=2., opacity=0.75))
    d.add(el('circle', cx=float(cx), cy=float(cy), r=220., fill='none', stroke=GOLD, stroke_width=1.5, opacity=0.6))
    # cards
    d.add(card(cx - 58, cy - 20, 170, 250, -15, 'spade', shadow=0.5))
    d.add(card(cx + 58, cy - 20, 170, 250, 15, 'heart', shadow=0.5))
    # chips
    d.add(chip_stack(cx - 95, cy + 170, 62, ['blue'] * 5, seed=3, shadow=0.5))
    d.add(chip_stack(cx + 95, cy + 178, 62, ['red'] * 4, seed=5, shadow=0.5, top_emblem='heart'))
    d.add(chip_stack(cx, cy + 205, 66, ['gold'] * 3, seed=9, shadow=0.55, top_emblem='diamond'))
    # gems on the ring
    d.add(gem(cx, cy - 246, 15, '#f8f1e0'))
    d.add(gem(cx - 246, cy, 13, BLUE))
    d.add(gem(cx + 246, cy, 13, RED))
    d.add(gem(cx, cy + 246, 13, '#1f8a4c'))
    for (x, y, s) in ((cx - 180, cy - 200, 22), (cx + 205, cy - 150, 14), (cx + 150, cy + 240, 12), (cx - 250, cy + 120, 10), (cx + 40, cy - 160, 12)):
        d.add(sparkle(x, y, s, 0.9))
    # divider under the emblem
    dv = d.lin('dv', cx - 200, 0, cx + 200, 0, [(0, GOLD, 0), (0.5, GOLD_HI, 0.9), (1, GOLD, 0)], user=True)
    d.add(el('rect', x=cx - 200., y=878., width=400., height=1.6, fill=dv))
    d.add(el('path', d='M%s,872 L%s,879 L%s,886 L%s,879 Z' % (f(cx), f(cx + 8), f(cx), f(cx - 8)), fill='url(#gold)'))
    d.save('spr_logo')

# ------------------------------------------------------------------ splash panels
def panel(d, w, h, content, pid):
    o = []
    o.append(rrect(5, 7, w - 8, h - 8, 16, fill='#000', opacity=0.35))
    o.append(rrect(3, 3, w - 6, h - 6, 16, fill=d.lin(pid + 'bg', 0, 0, 0, h, [(0, '#17295a'), (0.45, '#0c1838'), (1, '#0c3526')], user=True)))
    o.append(el('ellipse', cx=w / 2., cy=h * 0.78, rx=w * 0.55, ry=h * 0.3, fill=d.rad(pid + 'gl', 0.5, 0.5, 0.5, [(0, GOLD, 0.22), (1, GOLD, 0)])))
    o.extend(content)
    # calm band for the title text
    o.append(el('rect', x=3., y=38., width=w - 6., height=74., fill=d.lin(pid + 'band', 0, 38, 0, 112, [(0, '#040818', 0.62), (0.5, '#040818', 0.72), (1, '#040818', 0.62)], user=True)))
    o.append(el('rect', x=3., y=37.5, width=w - 6., height=1.2, fill=GOLD, opacity=0.7))
    o.append(el('rect', x=3., y=111.5, width=w - 6., height=1.2, fill=GOLD, opacity=0.7))
    o.append(rrect(3, 3, w - 6, h - 6, 16, fill='none', stroke=d.lin(pid + 'edge', 0, 0, w, h, [(0, '#fbe7a1'), (0.3, GOLD), (0.6, '#9c7a22'), (1, GOLD_HI)], user=True), stroke_width=3.))
    o.append(rrect(9, 9, w - 18, h - 18, 11, fill='none', stroke=GOLD, stroke_width=0.8, opacity=0.55))
    for (x, y) in ((14, 14), (w - 14, 14), (14, h - 14), (w - 14, h - 14)):
        o.append(el('circle', cx=float(x), cy=float(y), r=1.8, fill=GOLD_HI, opacity=0.8))
    return o

def splash1():
    w, h = 130, 250
    d = Doc(w, h)
    c = [glow(65, 175, 70, GOLD, 0.2, d, 'p1g'), card(65, 174, 84, 126, 0, 'spade', shadow=0.5), sparkle(100, 222, 6, 0.8), sparkle(30, 22, 6, 0.6)]
    d.add(panel(d, w, h, c, 'p1'))
    d.save('spr_splash1')

def splash2():
    w, h = 258, 250
    d = Doc(w, h)
    c = []
    px, py, R = 129, 330, 170
    for a, face, bk in ((-24, 'back', 'red'), (-8, 'heart', None), (8, 'spade', None), (24, 'diamond', None)):
        ar = math.radians(a)
        c.append(card(px + R * math.sin(ar), py - R * math.cos(ar), 66, 98, a, face, back=bk or 'navy', shadow=0.5))
    c.append(chip_stack(50, 228, 28, ['red'] * 5, seed=11))
    c.append(chip_stack(208, 230, 28, ['blue'] * 4, seed=12, top_emblem='heart'))
    c.append(chip_top(129, 220, 20, 'gold', 'diamond'))
    c.append(sparkle(215, 26, 7, 0.7))
    d.add(panel(d, w, h, c, 'p2'))
    d.save('spr_splash2')

def splash3():
    w, h = 200, 250
    d = Doc(w, h)
    c = [glow(100, 150, 95, GOLD, 0.18, d, 'p3g')]
    c.append(chip_stack(58, 206, 33, ['red'] * 11, seed=21))
    c.append(chip_stack(142, 210, 33, ['blue'] * 9, seed=22, top_emblem='heart'))
    c.append(chip_stack(100, 234, 35, ['gold'] * 5, seed=23, top_emblem='diamond'))
    c.append(sparkle(165, 128, 7, 0.8))
    d.add(panel(d, w, h, c, 'p3'))
    d.save('spr_splash3')

def star(cx, cy, R, r, n=5, rot=-90):
    pts = []
    for i in range(2 * n):
        a = math.radians(rot + i * 180 / n); rr = R if i % 2 == 0 else r
        pts.append('%s,%s' % (f(cx + rr * math.cos(a)), f(cy + rr * math.sin(a))))
    return ' '.join(pts)

def splash4():
    d = Doc(120, 120)
    c = 60
    d.add(glow(c, c, 60, GOLD, 0.35, d, 's4g'))
    d.add(el('circle', cx=62., cy=63., r=52., fill='#000', opacity=0.35))
    d.add(el('polygon', points=star(c, c, 53, 48.5, 24, -90), fill=d.lin('s4e', 10, 10, 110, 110, [(0, '#fbe7a1'), (0.4, GOLD), (0.7, '#8a6d1f'), (1, GOLD_HI)], user=True), stroke='#6b5216', stroke_width=0.8))
    d.add(el('circle', cx=60., cy=60., r=44., fill=d.rad('s4c', 48, 44, 60, [(0, '#d84a3a'), (0.6, RED), (1, '#6e1b12')], user=True), stroke='#5c4612', stroke_width=1.))
    for i in range(12):
        d.add(rrect(55, 17.5, 10, 8, 1.5, fill=IVORY, transform='rotate(%d 60 60)' % (i * 30)))
    d.add(el('circle', cx=60., cy=60., r=30., fill='none', stroke=IVORY, stroke_width=1.2, opacity=0.8))
    d.add(el('circle', cx=60., cy=60., r=26., fill=d.rad('s4i', 52, 50, 34, [(0, '#1c3a7a'), (1, '#0a1430')], user=True), stroke='url(#gold)', stroke_width=2.6))
    d.add(el('polygon', points=star(60, 61, 16, 6.6), fill='url(#gold)', stroke='#8a6d1f', stroke_width=0.6))
    d.add(el('ellipse', cx=46., cy=38., rx=20., ry=9., fill='#fff', opacity=0.14, transform='rotate(-30 46 38)'))
    d.add(sparkle(88, 22, 8, 0.9))
    d.save('spr_splash4')

# ------------------------------------------------------------------ disclaimer box
def disclaimer():
    W, H = 660, 80
    for k in range(4):
        d = Doc(W, H)
        p = (k + 0.5) / 4
        d.add(rrect(8, 10, 644, 64, 14, fill='#000', opacity=0.3))
        d.add(rrect(8, 8, 644, 64, 14, fill=d.lin('face', 0, 8, 0, 72, [(0, '#14244f', 0.78), (0.5, '#070d22', 0.7), (1, '#0a1a2a', 0.78)], user=True)))
        d.add(eglow(330, 40, 300, 30, GOLD, 0.07, d, 'fg'))
        st = [(0, '#9c7a22'), (max(0, p - 0.16), GOLD), (p, '#fff4c8'), (min(1, p + 0.16), GOLD), (1, '#9c7a22')]
        edge = d.lin('edge', 8, 0, 652, 0, st, user=True)
        d.add(rrect(8, 8, 644, 64, 14, fill='none', stroke=edge, stroke_width=2.6))
        st2 = [(0, GOLD_DK), (max(0, 1 - p - 0.16), GOLD), (1 - p, '#fff4c8'), (min(1, 1 - p + 0.16), GOLD), (1, GOLD_DK)]
        d.add(rrect(14, 14, 632, 52, 9, fill='none', stroke=d.lin('edge2', 14, 0, 646, 0, st2, user=True), stroke_width=1., opacity=0.85))
        for (x, s) in ((8, 1), (652, -1)):
            d.add(gem(x, 40, 6, '#c0392b' if s < 0 else BLUE))
            x0 = x + s * 20
            d.add(el('path', d='M%s,40 L%s,38.6 L%s,40 L%s,41.4 Z' % (f(x0), f(x0 + s * 40), f(x0 + s * 90), f(x0 + s * 40)), fill=GOLD, opacity=0.55))
            d.add(el('path', d='M%s,40 L%s,36 L%s,40 L%s,44 Z' % (f(x0 - s * 4), f(x0), f(x0 + s * 4), f(x0)), fill=GOLD_HI, opacity=0.8))
        d.add(el('path', d='M330,4 L335,8 L330,12 L325,8 Z', fill='url(#gold)'))
        d.add(el('path', d='M330,68 L335,72 L330,76 L325,72 Z', fill='url(#gold)'))
        tx = 40 + p * 580
        d.add(sparkle(tx, 8, 9, 1.0))
        d.add(sparkle(660 - tx, 72, 7, 0.85))
        d.save('spr_disclaimer_box_%d' % k)

# ------------------------------------------------------------------ run button
def run_app():
    W, H = 320, 96
    x, y, w, h, r = 14, 12, 292, 72, 36
    for k, I in enumerate((0.35, 0.7, 1.0, 0.7)):
        d = Doc(W, H)
        for i, grow in enumerate((11, 8, 5, 2.5)):
            d.add(rrect(x - grow, y - grow, w + 2 * grow, h + 2 * grow, r + grow, fill=GOLD_HI, opacity=0.07 * I * (1 + i * 0.5)))
        d.add(rrect(x, y + 3, w, h, r, fill='#000', opacity=0.35))
        d.add(rrect(x, y, w, h, r, fill=d.lin('face', 0, y, 0, y + h, [(0, '#48c07c'), (0.45, '#1f8a4c'), (0.8, '#0f5a30'), (1, '#0b4626')], user=True)))
        d.add(rrect(x + 10, y + 4, w - 20, 30, 15, fill=d.lin('gl', 0, y + 4, 0, y + 34, [(0, '#fff', 0.32), (1, '#fff', 0.02)], user=True)))
        d.add(rrect(x + 5, y + 5, w - 10, h - 10, r - 5, fill='none', stroke=GOLD_HI, stroke_width=1., opacity=0.45 + 0.2 * I))
        d.add(rrect(x, y, w, h, r, fill='none', stroke=d.lin('edge', 0, y, 0, y + h, [(0, '#fff0b0'), (0.3, GOLD_HI), (0.6, GOLD), (1, '#8a6d1f')], user=True), stroke_width=3.5))
        if k == 2:
            d.add(sparkle(x + 46, y + 2, 9, 1.0))
        elif k in (1, 3):
            d.add(sparkle(x + 46, y + 2, 6, 0.6))
        d.save('spr_run_app_%d' % k)

# ------------------------------------------------------------------ title plate
def hexplate(x0, y0, x1, y1, tip=26):
    ym = (y0 + y1) / 2
    return 'M%s,%s L%s,%s L%s,%s L%s,%s L%s,%s L%s,%s Z' % (f(x0 + tip), f(y0), f(x1 - tip), f(y0), f(x1), f(ym), f(x1 - tip), f(y1), f(x0 + tip), f(y1), f(x0), f(ym))

def title():
    d = Doc(560, 120)
    d.add(el('path', d=hexplate(8, 19, 552, 109), fill='#000', opacity=0.35))
    d.add(el('path', d=hexplate(8, 14, 552, 104), fill=d.lin('face', 0, 14, 0, 104, [(0, '#1a2f62'), (0.5, '#0a1430'), (1, '#0b2a22')], user=True), stroke_linejoin='round'))
    d.add(eglow(280, 38, 236, 20, '#6f9be8', 0.16, d, 'fg'))
    d.add(el('path', d=hexplate(8, 14, 552, 104), fill='none', stroke=d.lin('edge', 8, 14, 552, 104, [(0, '#9c7a22'), (0.25, GOLD_HI), (0.5, GOLD), (0.75, '#fbe7a1'), (1, '#9c7a22')], user=True), stroke_width=3.5, stroke_linejoin='round'))
    d.add(el('path', d=hexplate(18, 21, 542, 97), fill='none', stroke=GOLD, stroke_width=1.1, opacity=0.7, stroke_linejoin='round'))
    for x in (8, 552):
        d.add(el('circle', cx=float(x), cy=59., r=7., fill='url(#gold)', stroke='#6b5216', stroke_width=0.8))
        d.add(el('circle', cx=float(x), cy=59., r=3.2, fill=RED if x > 300 else BLUE))
    d.add(gem(280, 14, 7, IVORY))
    d.add(gem(280, 104, 6, IVORY))
    for s in (1, -1):
        for yy, dy in ((28, 0), (90, 0)):
            x0 = 280 + s * 20
            d.add(el('rect', x=float(min(x0, x0 + s * 150)), y=yy - 0.5, width=150., height=1., fill=d.lin('ln%d%d' % (s, yy), x0, 0, x0 + s * 150, 0, [(0, GOLD_HI, 0.6), (1, GOLD_HI, 0)], user=True)))
    d.add(sparkle(470, 14, 8, 0.9))
    d.save('spr_title')

def title_icon():
    d = Dod = Doc(300, 120)
    d.add(eglow(150, 64, 140, 56, GOLD, 0.16, d, 'tg'))
    d.add(card(130, 58, 56, 82, -16, 'spade', shadow=0.45))
    d.add(card(170, 58, 56, 82, 16, 'heart', shadow=0.45))
    d.add(chip_top(86, 86, 22, 'blue', 'club'))
    d.add(chip_top(214, 86, 22, 'red', 'diamond'))
    d.add(chip_top(150, 98, 16, 'gold', 'spade'))
    d.add(sparkle(52, 40, 7, 0.8))
    d.add(sparkle(250, 34, 6, 0.7))
    d.save('spr_title_icon')

# ------------------------------------------------------------------ menu entries
ACCENT = {'tracker': '#1d3468', 'practice': '#155a39', 'casino': '#5c1b16', 'sim': '#1b4180',
          'eights': '#6b4e0a', 'junket': '#3e215f', 'ultra': '#0f4c5a'}

def icon(kind, cx, cy):
    o = []
    if kind == 'tracker':
        o.append(rrect(cx - 15, cy - 18, 30, 38, 3, fill='url(#ivory)', stroke='#b89a4a', stroke_width=0.8))
        o.append(rrect(cx - 7, cy - 21, 14, 6, 2, fill='url(#gold)', stroke='#6b5216', stroke_width=0.5))
        pat = ['RRBB', 'RBBR', 'RBRR', 'BBRB']
        for i, colm in enumerate(pat):
            for j, ch in enumerate(colm):
                o.append(el('circle', cx=cx - 9 + i * 6., cy=cy - 9 + j * 7.5, r=2.5, fill='none', stroke=RED if ch == 'R' else BLUE, stroke_width=1.3))
        o.append(el('line', x1=cx - 12., y1=cy - 13., x2=cx + 12., y2=cy - 13., stroke='#b89a4a', stroke_width=0.5))
    elif kind == 'practice':
        for rr, col in ((19, IVORY), (14.5, RED), (10, IVORY), (5.5, RED), (2, IVORY)):
            o.append(el('circle', cx=float(cx), cy=float(cy + 1), r=float(rr), fill=col))
        o.append(el('circle', cx=float(cx), cy=float(cy + 1), r=19., fill='none', stroke='url(#gold)', stroke_width=1.5))
        o.append(el('line', x1=cx + 1., y1=cy + 0., x2=cx + 18., y2=cy - 17., stroke='url(#gold)', stroke_width=2.2, stroke_linecap='round'))
        o.append(el('path', d='M%s,%s l6,-1 l-5,-3 z M%s,%s l1,6 l3,-5 z' % (f(cx + 16), f(cy - 15), f(cx + 16), f(cy - 15)), fill=GOLD_HI))
    elif kind == 'casino':
        o.append(el('ellipse', cx=float(cx), cy=cy + 9., rx=22., ry=10., fill='#000', opacity=0.35))
        o.append(el('path', d='M%s,%s A22,13 0 0,0 %s,%s Z' % (f(cx - 22), f(cy + 4), f(cx + 22), f(cy + 4)), fill='#1f8a4c', stroke='url(#gold)', stroke_width=1.6))
        o.append(el('rect', x=cx - 22., y=cy + 3., width=44., height=2.2, fill='url(#gold)'))
        o.append(card(cx - 6, cy - 7, 14, 20, -12, 'heart', shadow=0.3))
        o.append(card(cx + 6, cy - 7, 14, 20, 10, 'spade', shadow=0.3))
        o.append(chip_stack(cx + 13, cy + 11, 6, ['red'] * 2, seed=1, shadow=0.3, top_emblem=None))
        o.append(chip_stack(cx - 13, cy + 11, 6, ['blue'] * 3, seed=2, shadow=0.3, top_emblem=None))
    elif kind == 'sim':
        o.append(card(cx - 7, cy - 2, 20, 29, -16, 'back', shadow=0.3))
        o.append(card(cx + 1, cy - 4, 20, 29, 4, 'diamond', shadow=0.3))
        o.append(el('circle', cx=cx + 9., cy=cy + 8., r=11., fill='url(#gold)', stroke='#6b5216', stroke_width=0.7))
        o.append(el('polygon', points='%s,%s %s,%s %s,%s' % (f(cx + 5.5), f(cy + 2), f(cx + 5.5), f(cy + 14), f(cx + 15), f(cy + 8)), fill='#0b1530'))
    elif kind == 'eights':
        o.append(chip_top(cx, cy + 9.5, 12.5, 'blue', None, shadow=0.35))
        o.append(chip_top(cx, cy - 10, 11, 'red', None, shadow=0.35))
    elif kind == 'junket':
        crown = 'M%s,%s L%s,%s L%s,%s L%s,%s L%s,%s L%s,%s L%s,%s Z' % (
            f(cx - 17), f(cy + 10), f(cx - 19), f(cy - 8), f(cx - 8), f(cy + 0), f(cx), f(cy - 13), f(cx + 8), f(cy + 0), f(cx + 19), f(cy - 8), f(cx + 17), f(cy + 10))
        o.append(el('path', d=crown, fill='url(#gold)', stroke='#6b5216', stroke_width=0.8, stroke_linejoin='round'))
        o.append(rrect(cx - 18, cy + 10, 36, 6, 1.5, fill='url(#gold)', stroke='#6b5216', stroke_width=0.8))
        for (x, y, col) in ((cx - 19, cy - 9, IVORY), (cx, cy - 14, IVORY), (cx + 19, cy - 9, IVORY)):
            o.append(el('circle', cx=float(x), cy=float(y), r=2.6, fill=col))
        o.append(el('circle', cx=float(cx), cy=cy + 13., r=2.2, fill=RED))
        o.append(el('circle', cx=cx - 10., cy=cy + 13., r=1.8, fill=BLUE))
        o.append(el('circle', cx=cx + 10., cy=cy + 13., r=1.8, fill=BLUE))
        o.append(el('polygon', points=star(cx, cy + 2, 5, 2.1), fill=IVORY, opacity=0.9))
    elif kind == 'ultra':
        o.append(card(cx - 8, cy, 18, 26, -18, 'club', shadow=0.3))
        o.append(card(cx + 8, cy, 18, 26, 18, 'heart', shadow=0.3))
        bolt = 'M%s,%s L%s,%s L%s,%s L%s,%s L%s,%s L%s,%s Z' % (
            f(cx + 4), f(cy - 20), f(cx - 8), f(cy + 3), f(cx - 1), f(cy + 3), f(cx - 5), f(cy + 21), f(cx + 9), f(cy - 4), f(cx + 2), f(cy - 4))
        o.append(el('path', d=bolt, fill='#000', opacity=0.35, transform='translate(1.5,2)'))
        o.append(el('path', d=bolt, fill='url(#gold)', stroke='#fff4c8', stroke_width=0.9, stroke_linejoin='round'))
    return o

def menu(kind, frames):
    W, H = 600, 84
    x, y, w, h, r = 6, 5, 588, 72, 22
    acc = ACCENT[kind]
    for k in range(frames):
        d = Doc(W, H)
        d.add(rrect(x, y + 3, w, h, r, fill='#000', opacity=0.35))
        d.add(rrect(x, y, w, h, r, fill=d.lin('face', 0, y, 0, y + h, [(0, lighten(acc, 0.12)), (0.5, acc), (1, shade(acc, 0.45))], user=True)))
        d.add(rrect(x, y, w, h, r, fill=d.lin('side', x, 0, x + w, 0, [(0, '#000', 0.0), (0.3, '#000', 0.18), (0.7, '#000', 0.18), (1, '#000', 0.0)], user=True)))
        d.add(rrect(x + 8, y + 3, w - 16, 28, 14, fill=d.lin('gl', 0, y + 3, 0, y + 31, [(0, '#fff', 0.16), (1, '#fff', 0.0)], user=True)))
        if frames > 1:
            xc = 72 + k * (456 / (frames - 1))
            band = '%s,%s %s,%s %s,%s %s,%s' % (f(xc - 24 + 14), f(y + 4), f(xc + 24 + 14), f(y + 4), f(xc + 24 - 14), f(y + h - 4), f(xc - 24 - 14), f(y + h - 4))
            d.add(el('polygon', points=band, fill=d.lin('sh', xc - 38, 0, xc + 38, 0, [(0, '#fff', 0), (0.5, '#fff6d8', 0.2), (1, '#fff', 0)], user=True)))
        d.add(rrect(x + 4, y + 4, w - 8, h - 8, r - 4, fill='none', stroke=GOLD, stroke_width=0.8, opacity=0.45))
        d.add(rrect(x, y, w, h, r, fill='none', stroke=d.lin('edge', 0, y, 0, y + h, [(0, '#fbe7a1'), (0.35, GOLD), (0.7, '#9c7a22'), (1, '#e2c25e')], user=True), stroke_width=2.6))
        # medallion
        mx, my = 52, 41
        d.add(el('circle', cx=float(mx), cy=my + 2., r=30., fill='#000', opacity=0.3))
        d.add(el('circle', cx=float(mx), cy=float(my), r=29., fill=d.rad('med', mx - 6, my - 8, 36, [(0, lighten(acc, 0.25)), (1, shade(acc, 0.35))], user=True), stroke='url(#gold)', stroke_width=2.2))
        d.add(el('circle', cx=float(mx), cy=float(my), r=25.5, fill='none', stroke=GOLD_HI, stroke_width=0.6, opacity=0.5))
        d.add(icon(kind, mx, my))
        # right-hand chevron
        d.add(el('polyline', points='556,29 568,41 556,53', fill='none', stroke='url(#gold)', stroke_width=3.2, stroke_linecap='round', stroke_linejoin='round'))
        d.add(el('circle', cx=540., cy=41., r=1.8, fill=GOLD, opacity=0.7))
        if frames > 1:
            d.add(sparkle(xc + 14, y + 0.5, 8, 0.95))
            name = 'spr_menu_%s_%d' % (kind, k)
        else:
            name = 'spr_menu_%s' % kind
        d.save(name)

# ------------------------------------------------------------------ back button
def back():
    for k in range(3):
        d = Doc(80, 80)
        dy = 2 if k == 1 else 0
        dis = k == 2
        gc = (lambda c: grey(c)) if dis else (lambda c: c)
        c, cy = 40, 39 + dy
        goldg = d.lin('bg', 0, cy - 34, 0, cy + 34, [(0, gc('#fbe7a1')), (0.4, gc(GOLD)), (0.75, gc('#9c7a22')), (1, gc('#e2c25e'))], user=True)
        op = 0.55 if dis else 1
        items = []
        items.append(el('circle', cx=c + 1., cy=cy + (1.5 if k == 1 else 3.), r=34., fill='#000', opacity=0.35))
        face = [(0, gc('#2a4a8a')), (0.6, gc('#13244d')), (1, gc('#0a1430'))] if k != 1 else [(0, gc('#1c3366')), (0.6, gc('#0e1b3c')), (1, gc('#070e22'))]
        items.append(el('circle', cx=float(c), cy=float(cy), r=34., fill=d.rad('bf', c - 8, cy - 12, 46, face, user=True)))
        items.append(el('circle', cx=float(c), cy=float(cy), r=32.5, fill='none', stroke=goldg, stroke_width=3.2))
        items.append(el('circle', cx=float(c), cy=float(cy), r=28., fill='none', stroke=gc(GOLD_HI), stroke_width=0.7, opacity=0.5))
        if k != 1:
            items.append(el('ellipse', cx=float(c), cy=cy - 16., rx=21., ry=10., fill='#fff', opacity=0.12))
        s = 0.92 if k == 1 else 1.0
        house = 'M0,-15 L16,0 L11,0 L11,14 L3.5,14 L3.5,5 L-3.5,5 L-3.5,14 L-11,14 L-11,0 L-16,0 Z'
        tr = 'translate(%s,%s) scale(%s)' % (f(c), f(cy - 1), f(s))
        items.append(el('path', d=house, transform='translate(%s,%s) scale(%s)' % (f(c + 1), f(cy + 1), f(s)), fill='#000', opacity=0.35))
        items.append(el('path', d=house, transform=tr, fill=gc(IVORY), stroke=gc(GOLD), stroke_width=1.0, stroke_linejoin='round'))
        items.append(el('rect', x=7., y=-13., width=3.5, height=7., transform=tr, fill=gc(IVORY), stroke=gc(GOLD), stroke_width=0.8))
        d.add(g(items, opacity=op) if dis else items)
        d.save('spr_button_back_%d' % k)

if __name__ == '__main__':
    bg_main(); bg_splash(); logo(); splash1(); splash2(); splash3(); splash4()
    disclaimer(); run_app(); title(); title_icon()
    menu('tracker', 1); menu('practice', 1); menu('casino', 1); menu('sim', 1)
    menu('eights', 8); menu('junket', 8); menu('ultra', 8)
    back()
    with open(os.path.join(OUT, 'origins.txt'), 'w') as fh:
        fh.write('# name x y  |  name center\n')
        fh.write('spr_logo center\nspr_splash4 center\nspr_disclaimer_box center\nspr_run_app center\nspr_title 280 0\n')
        for m in ('tracker', 'practice', 'casino', 'sim', 'eights', 'junket', 'ultra'):
            fh.write('spr_menu_%s 300 0\n' % m)
