#!/usr/bin/env python3
"""The method's SVG pictures: the four bonfire animals (four frames of flickering fire each) and the
cauldron they stand over. Run from anywhere: writes into assets/sprites/."""
import math
import os

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
W, H = 52, 52

DEFS = """<defs>
<linearGradient id="hide" x1="0%" y1="0%" x2="0%" y2="100%">
<stop offset="0" stop-color="#fff6dc"/><stop offset="0.55" stop-color="#f1cf7a"/><stop offset="1" stop-color="#b8862e"/>
</linearGradient>
<linearGradient id="flame" x1="0%" y1="100%" x2="0%" y2="0%">
<stop offset="0" stop-color="#c0392b"/><stop offset="0.45" stop-color="#ff7a1a"/><stop offset="1" stop-color="#ffe36a"/>
</linearGradient>
<radialGradient id="glow" cx="50%" cy="70%" r="50%">
<stop offset="0" stop-color="#ffb347" stop-opacity="0.85"/><stop offset="1" stop-color="#ff7a1a" stop-opacity="0"/>
</radialGradient>
</defs>"""

STROKE = 'stroke="#4a2a0c" stroke-width="1.1" stroke-linejoin="round"'

ANIMALS = {
    "ox": f"""
<path d="M9 21 Q4 25 6 31" fill="none" stroke="#4a2a0c" stroke-width="1.6"/>
<rect x="12" y="27" width="3.4" height="11" rx="1" fill="url(#hide)" {STROKE}/>
<rect x="17.5" y="27" width="3.4" height="11" rx="1" fill="url(#hide)" {STROKE}/>
<rect x="28" y="27" width="3.4" height="11" rx="1" fill="url(#hide)" {STROKE}/>
<rect x="33" y="27" width="3.4" height="11" rx="1" fill="url(#hide)" {STROKE}/>
<ellipse cx="24" cy="23" rx="15.5" ry="9.5" fill="url(#hide)" {STROKE}/>
<path d="M34 13 Q31 5 37 4 Q35 9 38 12 Z" fill="#fff6dc" {STROKE}/>
<path d="M44 13 Q49 5 51 9 Q47 9 46 14 Z" fill="#fff6dc" {STROKE}/>
<ellipse cx="40.5" cy="18" rx="6.8" ry="6" fill="url(#hide)" {STROKE}/>
<ellipse cx="45" cy="22" rx="4" ry="3.2" fill="#e6b866" {STROKE}/>
<circle cx="41" cy="16.5" r="1.1" fill="#2b1606"/>""",
    "sheep": f"""
<rect x="14" y="28" width="2.8" height="10" rx="1" fill="#3b2a1e"/>
<rect x="19" y="28" width="2.8" height="10" rx="1" fill="#3b2a1e"/>
<rect x="28" y="28" width="2.8" height="10" rx="1" fill="#3b2a1e"/>
<rect x="33" y="28" width="2.8" height="10" rx="1" fill="#3b2a1e"/>
""" + "".join(
        f'<circle cx="{24 + 12 * math.cos(a):.1f}" cy="{22 + 7 * math.sin(a):.1f}" r="5.2" fill="url(#hide)" {STROKE}/>'
        for a in [i * math.pi / 4 for i in range(8)]) + f"""
<ellipse cx="24" cy="22" rx="12" ry="7.5" fill="url(#hide)"/>
<ellipse cx="41" cy="18" rx="5" ry="6.2" fill="#3b2a1e" {STROKE}/>
<ellipse cx="37" cy="14" rx="3.2" ry="1.6" fill="#3b2a1e" transform="rotate(-25 37 14)"/>
<circle cx="42.5" cy="16.5" r="1" fill="#fff6dc"/>""",
    "goat": f"""
<path d="M10 17 L6 11 L12 15 Z" fill="url(#hide)" {STROKE}/>
<rect x="13" y="26" width="2.8" height="12" rx="1" fill="url(#hide)" {STROKE}/>
<rect x="18" y="26" width="2.8" height="12" rx="1" fill="url(#hide)" {STROKE}/>
<rect x="28" y="26" width="2.8" height="12" rx="1" fill="url(#hide)" {STROKE}/>
<rect x="32.5" y="26" width="2.8" height="12" rx="1" fill="url(#hide)" {STROKE}/>
<ellipse cx="23" cy="21" rx="13.5" ry="8" fill="url(#hide)" {STROKE}/>
<path d="M34 18 L38 9 L44 9 L40 20 Z" fill="url(#hide)" {STROKE}/>
<path d="M39 8 Q33 -1 27 6 Q33 2 37 10 Z" fill="#fff6dc" {STROKE}/>
<ellipse cx="44" cy="11" rx="5.2" ry="4.2" fill="url(#hide)" {STROKE}/>
<path d="M45 14 L47 22 L43 15 Z" fill="#8a5a22" {STROKE}/>
<circle cx="44.5" cy="9.6" r="1" fill="#2b1606"/>""",
    "bird": f"""
<path d="M8 22 L1 17 L3 24 L0 27 L9 27 Z" fill="url(#hide)" {STROKE}/>
<path d="M21 34 L20 40 M27 34 L28 40" stroke="#4a2a0c" stroke-width="1.6"/>
<ellipse cx="22" cy="25" rx="13" ry="10" fill="url(#hide)" {STROKE}/>
<path d="M12 22 Q22 12 30 21 Q22 27 12 22 Z" fill="#e0a84a" {STROKE}/>
<circle cx="35" cy="15" r="6.5" fill="url(#hide)" {STROKE}/>
<path d="M40.5 13 L48 15.5 L40.5 18 Z" fill="#e07a1a" {STROKE}/>
<path d="M33 9 Q34 3 38 5 Q35 6 35.5 9 Z" fill="#c0392b" {STROKE}/>
<circle cx="36.5" cy="14" r="1.1" fill="#2b1606"/>""",
}


def flames(frame):
    """Tongues of fire round the animal's feet; heights change from frame to frame."""
    out = [f'<ellipse cx="26" cy="40" rx="{22 + 2 * (frame % 2)}" ry="{12 + frame}" fill="url(#glow)"/>']
    base = [(6, 0), (14, 1), (22, 2), (30, 3), (38, 0), (46, 1)]
    heights = [[9, 13, 10, 15, 11, 8], [12, 9, 15, 10, 13, 10], [10, 14, 11, 13, 9, 12], [13, 10, 13, 11, 15, 9]][frame]
    for (x, k), h in zip(base, heights):
        sway = [-1.5, 1, 2, -1][(frame + k) % 4]
        top = 50 - h
        out.append(
            f'<path d="M{x - 5} 50 Q{x - 4} {top + h * 0.45:.1f} {x + sway:.1f} {top} '
            f'Q{x + 4} {top + h * 0.45:.1f} {x + 5} 50 Z" fill="url(#flame)" opacity="0.92"/>')
        out.append(
            f'<path d="M{x - 2.2} 50 Q{x - 1.6} {top + h * 0.7:.1f} {x + sway * 0.6:.1f} {top + h * 0.4:.1f} '
            f'Q{x + 1.8} {top + h * 0.7:.1f} {x + 2.2} 50 Z" fill="#fff3b0" opacity="0.85"/>')
    return "\n".join(out)


def animal(name, frame):
    body = ANIMALS[name]
    # The animal stands over the fire: flames behind its legs, a few tongues in front.
    fire = flames(frame)
    front = "\n".join(fire.split("\n")[-4:])
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{W}" height="{H}" viewBox="0 0 {W} {H}">\n'
            f"{DEFS}\n{fire}\n<g transform=\"translate(0 4)\">{body}</g>\n{front}\n</svg>\n")


CAULDRON = """<svg xmlns="http://www.w3.org/2000/svg" width="88" height="44" viewBox="0 0 88 44">
<defs>
<linearGradient id="iron" x1="0%" y1="0%" x2="0%" y2="100%">
<stop offset="0" stop-color="#4b4f58"/><stop offset="0.5" stop-color="#25282e"/><stop offset="1" stop-color="#121317"/>
</linearGradient>
<linearGradient id="rim" x1="0%" y1="0%" x2="0%" y2="100%">
<stop offset="0" stop-color="#fbe7a1"/><stop offset="0.5" stop-color="#d4af37"/><stop offset="1" stop-color="#8a6d1f"/>
</linearGradient>
<radialGradient id="coal" cx="50%" cy="50%" r="50%">
<stop offset="0" stop-color="#ffd36a"/><stop offset="0.6" stop-color="#ff6a1a"/><stop offset="1" stop-color="#7a1e0e"/>
</radialGradient>
</defs>
<path d="M16 36 L11 43 L17 43 L21 37 Z M72 36 L77 43 L71 43 L67 37 Z" fill="#1b1c20"/>
<path d="M8 8 Q8 40 44 40 Q80 40 80 8 Z" fill="url(#iron)" stroke="#0b0c0e" stroke-width="1"/>
<path d="M16 14 Q20 30 36 33" fill="none" stroke="#7d828c" stroke-width="1.6" opacity="0.6"/>
<ellipse cx="44" cy="8" rx="38" ry="6" fill="url(#coal)"/>
<ellipse cx="44" cy="8" rx="39" ry="6.5" fill="none" stroke="url(#rim)" stroke-width="3"/>
<circle cx="6" cy="14" r="3" fill="none" stroke="url(#rim)" stroke-width="1.6"/>
<circle cx="82" cy="14" r="3" fill="none" stroke="url(#rim)" stroke-width="1.6"/>
</svg>
"""

if __name__ == "__main__":
    for name in ANIMALS:
        for f in range(4):
            with open(os.path.join(OUT, f"spr_fire_{name}_{f}.svg"), "w") as fh:
                fh.write(animal(name, f))
    with open(os.path.join(OUT, "spr_fire_cauldron.svg"), "w") as fh:
        fh.write(CAULDRON)


def ring(colour, dark):
    return ('<svg xmlns="http://www.w3.org/2000/svg" width="14" height="14" viewBox="0 0 14 14">\n'
            f'<circle cx="7" cy="7" r="4.9" fill="#ffffff" fill-opacity="0.55" stroke="{dark}" stroke-width="2.9"/>\n'
            f'<circle cx="7" cy="7" r="4.9" fill="none" stroke="{colour}" stroke-width="2.1"/>\n'
            '</svg>\n')


TIE = ('<svg xmlns="http://www.w3.org/2000/svg" width="14" height="14" viewBox="0 0 14 14">\n'
       '<path d="M2 12 L12 2" stroke="#0f4a29" stroke-width="3" stroke-linecap="round"/>\n'
       '<path d="M2 12 L12 2" stroke="#2ecc71" stroke-width="1.9" stroke-linecap="round"/>\n'
       '</svg>\n')


def write_board_icons():
    with open(os.path.join(OUT, "spr_board_player.svg"), "w") as fh:
        fh.write(ring("#2e6fd8", "#143a78"))
    with open(os.path.join(OUT, "spr_board_banker.svg"), "w") as fh:
        fh.write(ring("#c0392b", "#6a1a12"))
    # Six frames, one to six ties in a row; the count is drawn over frames 1 to 5 in code.
    for f in range(6):
        with open(os.path.join(OUT, f"spr_board_tie_{f}.svg"), "w") as fh:
            fh.write(TIE)


if __name__ == "__main__":
    write_board_icons()
