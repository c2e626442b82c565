#!/usr/bin/env python3
"""Draws the three dining tables (assets/art/table.svg, table_red.svg,
boss_table.svg): a checked cloth over a deep tabletop seen from a little
above, so that the dishes and the juicer stand on it, with the cloth's front
hanging down and the legs' feet below it. The table is wider than the
picture: its back edge spans the whole width, so no wall shows beside it at
any height, and its sides run out past the picture towards the front (the
picture is drawn at the canvas's full width, so they never show). Run from
anywhere: python3 tools/make_tables.py
"""
import os

W, H = 1080, 640
BACK_Y, FRONT_Y, HEM_Y = 30, 556, 596      # the top's back and front edges, the hem
BACK_L, BACK_R = 0, W                      # the back edge spans the picture
SPREAD = 90                                # the front edge is wider by this on each side: it is nearer
FRONT_L, FRONT_R = -SPREAD, W + SPREAD
COLS, ROWS = 12, 7
OUTLINE = "#3B2314"

TABLES = {
    "table": ("dining table with a checked cloth",
              dict(leg="#93552A", light="#FFFFFF", mid="#FBCFC7", check="#F4877A", shade="#E9DCD2")),
    "table_red": ("dining table in anger, all red",
                  dict(leg="#7A1510", light="#FFD5CC", mid="#E07A6E", check="#B31A10", shade="#E8B3A8")),
    "boss_table": ("boss table: a dark cloth over a stone slab",
                   dict(leg="#2A2530", light="#5A4A6E", mid="#45375A", check="#2E2240", shade="#3A2E4A")),
}


def lerp(a, b, t):
    return a + (b - a) * t


def row_edges():
    # Rows nearer the front are taller, as they are nearer the eye.
    weights = [1 + 0.12 * i for i in range(ROWS)]
    total = sum(weights)
    ys, y = [BACK_Y], BACK_Y
    for w in weights:
        y += (FRONT_Y - BACK_Y) * w / total
        ys.append(y)
    return ys


def x_at(col, y):
    # Column lines run from the back edge to the front edge.
    t = (y - BACK_Y) / (FRONT_Y - BACK_Y)
    left, right = lerp(BACK_L, FRONT_L, t), lerp(BACK_R, FRONT_R, t)
    return lerp(left, right, col / COLS)


def front_x(col):
    # Where a column meets the front edge; the hanging front continues it straight down.
    return lerp(FRONT_L, FRONT_R, col / COLS)


def cell_colour(r, c, p):
    a, b = r % 2, c % 2
    return p["check"] if a and b else p["mid"] if a or b else p["light"]


def scallops():
    # The hem's bottom edge, one scallop per column.
    d = f"L{FRONT_R} {HEM_Y}"
    for i in range(COLS, 0, -1):
        x0, x1 = front_x(i), front_x(i - 1)
        d += f" Q{(x0 + x1) / 2:.1f} {HEM_Y + 22} {x1:.1f} {HEM_Y}"
    return d


def svg(comment, p):
    # Only shapes, fills and gradients: the game's SVG reader draws no clip paths.
    out = [f'<svg xmlns="http://www.w3.org/2000/svg" width="{W}" height="{H}" viewBox="0 0 {W} {H}">',
           f"  <!-- {comment}; made by tools/make_tables.py -->"]
    top = f"M{BACK_L} {BACK_Y} L{BACK_R} {BACK_Y} L{FRONT_R} {FRONT_Y} L{FRONT_L} {FRONT_Y} Z"
    cloth = f"M{BACK_L} {BACK_Y} L{BACK_R} {BACK_Y} L{FRONT_R} {FRONT_Y} {scallops()} L{FRONT_L} {FRONT_Y} Z"
    out.append("  <defs>")
    out.append('    <linearGradient id="depth" x1="0" y1="0" x2="0" y2="1">')
    out.append('      <stop offset="0" stop-color="#000000" stop-opacity="0.18"/>')
    out.append('      <stop offset="0.35" stop-color="#000000" stop-opacity="0"/>')
    out.append("    </linearGradient>")
    out.append("  </defs>")
    # The legs' feet below the cloth.
    for x in (96, 914):
        out.append(f'  <rect x="{x}" y="{HEM_Y - 20}" width="70" height="{H - HEM_Y + 16}" rx="6" '
                   f'fill="{p["leg"]}" stroke="{OUTLINE}" stroke-width="8"/>')
    out.append(f'  <path d="{cloth}" fill="{p["light"]}"/>')
    ys = row_edges()
    for r in range(ROWS):
        for c in range(COLS):
            colour = cell_colour(r, c, p)
            if colour == p["light"]:
                continue
            y0, y1 = ys[r], ys[r + 1]
            pts = [(x_at(c, y0), y0), (x_at(c + 1, y0), y0), (x_at(c + 1, y1), y1), (x_at(c, y1), y1)]
            out.append('  <path d="M' + " L".join(f"{x:.1f} {y:.1f}" for x, y in pts) + f' Z" fill="{colour}"/>')
    # The hanging front: straight squares under the front edge's columns, the
    # last row running on into each column's scallop.
    hem_rows = [FRONT_Y, (FRONT_Y + HEM_Y) / 2, HEM_Y]
    for r in range(2):
        for c in range(COLS):
            colour = cell_colour(r + ROWS, c, p)
            if colour == p["light"]:
                continue
            x0, x1 = front_x(c), front_x(c + 1)
            y0, y1 = hem_rows[r], hem_rows[r + 1]
            d = f"M{x0:.1f} {y0:.1f} L{x1:.1f} {y0:.1f} L{x1:.1f} {y1:.1f}"
            d += f" Q{(x0 + x1) / 2:.1f} {y1 + 22 if r == 1 else y1:.1f} {x0:.1f} {y1:.1f} Z"
            out.append(f'  <path d="{d}" fill="{colour}"/>')
    hem = f"M{FRONT_L} {FRONT_Y} L{FRONT_R} {FRONT_Y} {scallops()} Z"
    out.append(f'  <path d="{hem}" fill="#000000" opacity="0.12"/>')
    out.append(f'  <path d="{top}" fill="url(#depth)"/>')
    out.append(f'  <path d="{cloth}" fill="none" stroke="{OUTLINE}" stroke-width="8" stroke-linejoin="round"/>')
    out.append(f'  <path d="M4 {FRONT_Y} L{W - 4} {FRONT_Y}" stroke="{p["shade"]}" stroke-width="6" opacity="0.9"/>')
    out.append(f'  <path d="M{BACK_L + 40} {BACK_Y + 14} L{BACK_R - 40} {BACK_Y + 14}" stroke="#FFFFFF" '
               'stroke-width="8" stroke-linecap="round" opacity="0.35"/>')
    out.append("</svg>")
    return "\n".join(out) + "\n"


def main():
    art = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets", "art")
    for name, (comment, palette) in TABLES.items():
        with open(os.path.join(art, name + ".svg"), "w") as f:
            f.write(svg(comment, palette))


if __name__ == "__main__":
    main()
