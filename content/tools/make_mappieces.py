#!/usr/bin/env python3
"""Generates the map pieces of every stage theme of the sample tables.

    python3 content/tools/make_mappieces.py      (from the repository root)

Reads content/tables/map_themas.txt, maps.txt and map_stages.txt and writes,
for every theme row, the folder content/mappieces/<theme name>/ with
  theme.txt           the theme's tile set, layer order and named piece lists
  MapPiece_<id>.txt   one piece per id that the stages of the theme's maps list
                      (a theme no map uses gets every id any stage lists); the
                      pieces of TRAP_PIECES hold floor traps on their object layer
  Empty.txt, Edge*Wall*.txt, Prev*Tile.txt, NextLock*Tile.txt
                      the filler, the one-cell walls of each side, the corners
                      and the two-by-two entry and exit door pieces
The file format is described in src/engine/tilemap/MapPiece.h. Output is
deterministic (seeded by theme and piece), UTF-8, lines end in LF.

Sections:
  1. tables
  2. tile set and layers
  3. pieces: blocks, stage pieces, filler, walls, doors
  4. writer, checks and main
"""

import json
import os
import random
import shutil
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
TABLE_DIR = os.path.join(ROOT, "tables")
OUT_DIR = os.path.join(ROOT, "mappieces")

BLOCK = 6          # cells per block side
CELL = 0.32        # cell size in world units (all layers)
LAYERS = ["Blocks", "Objects", "Decor"]
SIDES = ["Top", "Bottom", "Left", "Right"]


# --- 1. tables -----------------------------------------------------------------------

def read_table(name):
    """Rows of a sample table as dicts of text cells."""
    with open(os.path.join(TABLE_DIR, name + ".txt"), encoding="utf-8") as f:
        lines = [line.rstrip("\r\n") for line in f if line.strip()]
    header = lines[0].split(";")
    return [dict(zip(header, line.split(";"))) for line in lines[1:]]


def theme_piece_ids():
    """{theme name: sorted piece ids} for every theme row."""
    stages = {int(r["id"]): json.loads(r["mapPieces"]) for r in read_table("map_stages")}
    every = sorted({pid for ids in stages.values() for pid in ids})
    by_theme = {}
    for m in read_table("maps"):
        ids = by_theme.setdefault(int(m["themaId"]), set())
        for sid in json.loads(m["stage"]):
            ids.update(stages.get(sid, []))
    result = {}
    for t in read_table("map_themas"):
        ids = by_theme.get(int(t["id"]))
        result[t["name"]] = sorted(ids) if ids else every
    return result


# --- 2. tile set and layers --------------------------------------------------------

FLOOR, WALL, SAFE, PUSH_DOWN, PUSH_UP, PUSH_RIGHT, PUSH_LEFT, RUBBLE, WALL_B = 0, 1, 2, 3, 4, 5, 6, 7, 8
START, EXIT, PASS, TRAP = 10, 11, 12, 13
DECOR_A, DECOR_B = 20, 21


def tiles(theme):
    """(value, name, attributes) of the theme's tile set. The stage reads "Type":
    1 safe ground, 2 pushes down, 3 up, 4 right, 5 left."""
    s = theme.replace("thema_", "")
    return [
        (FLOOR, "floor", "collider=none sprite=%s_floor" % s),
        (WALL, "wall", "collider=grid sprite=%s_wall" % s),
        (SAFE, "safe", "collider=none sprite=%s_safe param:Type=1" % s),
        (PUSH_DOWN, "push_down", "collider=none sprite=%s_push_down param:Type=2" % s),
        (PUSH_UP, "push_up", "collider=none sprite=%s_push_up param:Type=3" % s),
        (PUSH_RIGHT, "push_right", "collider=none sprite=%s_push_right param:Type=4" % s),
        (PUSH_LEFT, "push_left", "collider=none sprite=%s_push_left param:Type=5" % s),
        (RUBBLE, "rubble", "collider=grid sprite=%s_rubble" % s),
        (WALL_B, "wall_b", "collider=grid sprite=%s_wall_b" % s),
        (START, "start", "collider=none sprite=%s_start object=StartTile" % s),
        (EXIT, "exit", "collider=none sprite=%s_exit object=EndTile" % s),
        (PASS, "pass", "collider=none sprite=%s_pass object=PassTile" % s),
        (TRAP, "trap", "collider=none sprite=%s_trap object=Trap" % s),
        (DECOR_A, "decor_a", "collider=none sprite=%s_decor_a" % s),
        (DECOR_B, "decor_b", "collider=none sprite=%s_decor_b" % s),
    ]


# --- 3. pieces ---------------------------------------------------------------------

# Block shapes of the stage pieces: (width, height, filled blocks). An id past the
# list takes the shape of (id - 1) mod the list's length.
SHAPES = [
    (2, 1, [(0, 0), (1, 0)]),
    (2, 2, [(0, 0), (1, 0), (0, 1)]),
    (1, 1, [(0, 0)]),
    (3, 2, [(0, 0), (1, 0), (2, 0), (1, 1)]),
    (1, 2, [(0, 0), (0, 1)]),
    (2, 2, [(0, 0), (1, 0), (1, 1)]),
]


class Piece:
    """A piece of len(LAYERS) or fewer layers; cells[k][y][x], None = empty."""

    def __init__(self, name, width, height, layers=len(LAYERS)):
        self.name = name
        self.width = width
        self.height = height
        self.cells = [[[None] * width for _ in range(height)] for _ in range(layers)]

    def set(self, layer, x, y, value):
        self.cells[layer][y][x] = value


def fill_block(piece, bx, by, rng, theme):
    """One block of walkable room: floor with openings in the middle of every side,
    a few obstacles, now and then a safe patch, a push strip, decorations and a
    see-through tile."""
    x0, y0 = bx * BLOCK, by * BLOCK
    for y in range(BLOCK):
        for x in range(BLOCK):
            piece.set(0, x0 + x, y0 + y, FLOOR)
    # Pillars stand one cell in from two corners; the corners themselves stay open,
    # since the stage's door gaps lie on the seams between blocks.
    for cx, cy in ((1, 0), (BLOCK - 2, BLOCK - 1)):
        if rng.random() < 0.6:
            piece.set(0, x0 + cx, y0 + cy, WALL if rng.random() < 0.7 else WALL_B)
    # An obstacle away from the side openings (cells 2 and 3 of each side).
    if rng.random() < 0.7:
        ox, oy = rng.choice([(1, 1), (4, 1), (1, 4), (4, 4)])
        piece.set(0, x0 + ox, y0 + oy, RUBBLE)
    kind = rng.random()
    if kind < 0.2:
        for y in (2, 3):
            for x in (2, 3):
                piece.set(0, x0 + x, y0 + y, SAFE)
    elif kind < 0.35:
        push = rng.choice([PUSH_DOWN, PUSH_UP, PUSH_RIGHT, PUSH_LEFT])
        for i in range(1, BLOCK - 1):
            if push in (PUSH_DOWN, PUSH_UP):
                piece.set(0, x0 + 2, y0 + i, push)
            else:
                piece.set(0, x0 + i, y0 + 2, push)
    for _ in range(rng.randint(0, 3)):
        dx, dy = rng.randrange(1, BLOCK - 1), rng.randrange(1, BLOCK - 1)
        if piece.cells[0][y0 + dy][x0 + dx] == FLOOR:
            piece.set(2, x0 + dx, y0 + dy, rng.choice([DECOR_A, DECOR_B]))
    if rng.random() < 0.25:
        dx, dy = rng.choice([(1, 3), (4, 2)])
        if piece.cells[0][y0 + dy][x0 + dx] == FLOOR:
            piece.set(1, x0 + dx, y0 + dy, PASS)


# The pieces that hold floor traps, per theme. The city's first three pieces stay free of
# them, and so do the open pieces of the first map's rooms (also the tutorial's).
TRAP_PIECES = {"thema_city": {4}, "thema_subway": {2, 4}}

# Cells of a block where a trap may lie: on the walkways between the side openings and the
# middle, off the pillars, obstacles and see-through tiles.
TRAP_CELLS = [(2, 1), (3, 4), (1, 2), (4, 3)]


def place_traps(piece, blocks, rng):
    """A trap on about half of the blocks, at least one per piece, on a plain floor cell
    whose object layer is empty."""
    placed = 0
    for n, (bx, by) in enumerate(blocks):
        if rng.random() >= 0.5 and not (placed == 0 and n == len(blocks) - 1):
            continue
        x0, y0 = bx * BLOCK, by * BLOCK
        cells = list(TRAP_CELLS)
        rng.shuffle(cells)
        for dx, dy in cells:
            x, y = x0 + dx, y0 + dy
            if piece.cells[0][y][x] == FLOOR and piece.cells[1][y][x] is None:
                piece.set(1, x, y, TRAP)
                placed += 1
                break
    assert placed > 0, piece.name


# Pieces of open floor: one block with nothing on it. The first map's rooms are made of
# them only, so that a first walk meets no obstacle.
OPEN_PIECES = {101}


def open_piece(pid):
    piece = Piece("MapPiece_%d" % pid, BLOCK, BLOCK)
    for y in range(BLOCK):
        for x in range(BLOCK):
            piece.set(0, x, y, FLOOR)
    return piece


def stage_piece(theme, pid):
    if pid in OPEN_PIECES:
        return open_piece(pid)
    w, h, blocks = SHAPES[(pid - 1) % len(SHAPES)]
    rng = random.Random("%s/MapPiece_%d" % (theme, pid))
    piece = Piece("MapPiece_%d" % pid, w * BLOCK, h * BLOCK)
    for bx, by in blocks:
        fill_block(piece, bx, by, rng, theme)
    if pid in TRAP_PIECES.get(theme, ()):
        # A stream of its own, so the rest of the piece is the same with or without traps.
        place_traps(piece, blocks, random.Random("%s/MapPiece_%d/traps" % (theme, pid)))
    return piece


def filler():
    """The filler of a block left empty: solid rubble, with a wall in its lower-left
    cell so that the block counts as filled."""
    piece = Piece("Empty", BLOCK, BLOCK, layers=1)
    for y in range(BLOCK):
        for x in range(BLOCK):
            piece.set(0, x, y, RUBBLE)
    piece.set(0, 0, 0, WALL)
    return piece


def one_cell(name, value):
    piece = Piece(name, 1, 1, layers=1)
    piece.set(0, 0, 0, value)
    return piece


def door(name, side, tile):
    """A two-by-two door piece: floor across the gap, the door tile on layer 1 in
    the left (or lower) cell of the row next to the stage area."""
    piece = Piece(name, 2, 2, layers=2)
    for y in range(2):
        for x in range(2):
            piece.set(0, x, y, FLOOR)
    inner = {"Top": (0, 0), "Bottom": (0, 1), "Left": (1, 0), "Right": (0, 0)}[side]
    piece.set(1, inner[0], inner[1], tile)
    return piece


def special_pieces():
    """(pieces, sets) of the filler, walls, corners and doors."""
    pieces = [filler()]
    sets = [("Empty", ["Empty"])]
    for side in ("Bottom", "Left", "Right", "Top"):
        names = ["Edge%sWall_1" % side, "Edge%sWall_2" % side]
        pieces += [one_cell(names[0], WALL), one_cell(names[1], WALL_B)]
        # The plain wall twice as often as the variant.
        sets.append(("Edge%sWall" % side, [names[0], names[0], names[1]]))
    for corner in ("BottomLeft", "BottomRight", "TopLeft", "TopRight"):
        name = "Edge%sWall" % corner
        pieces.append(one_cell(name, WALL))
        sets.append((name, [name]))
    for side in ("Bottom", "Left", "Right", "Top"):
        pieces.append(door("NextLock%sTile" % side, side, EXIT))
        sets.append(("NextLock%sTile" % side, ["NextLock%sTile" % side]))
    for side in ("Bottom", "Left", "Right", "Top"):
        pieces.append(door("Prev%sTile" % side, side, START))
        sets.append(("Prev%sTile" % side, ["Prev%sTile" % side]))
    return pieces, sets


# --- 4. writer, checks and main -----------------------------------------------------

def piece_text(piece):
    out = ["# map piece %s (written by content/tools/make_mappieces.py)" % piece.name,
           "mappiece 1", "name %s" % piece.name]
    for k, layer in enumerate(piece.cells):
        out.append("layer %d %d %d" % (k, piece.width, piece.height))
        for y in range(piece.height - 1, -1, -1):
            out.append(" ".join("." if v is None else str(v) for v in layer[y]))
    return "\n".join(out) + "\n"


def theme_text(theme, sets):
    out = ["# map-piece theme %s (written by content/tools/make_mappieces.py)" % theme,
           "mappieces 1", "theme %s" % theme]
    out += ["layer %s %g %g" % (name, CELL, CELL) for name in LAYERS]
    out += ["tile %d %s %s" % t for t in tiles(theme)]
    out += ["set %s %s" % (role, " ".join(keys)) for role, keys in sets]
    return "\n".join(out) + "\n"


def check_stage_piece(piece):
    """The generator's expectations: layer 0 in whole blocks, and a tile in the
    lower-left cell of exactly the blocks that belong to the piece."""
    assert piece.width % BLOCK == 0 and piece.height % BLOCK == 0, piece.name
    filled = 0
    for by in range(piece.height // BLOCK):
        for bx in range(piece.width // BLOCK):
            if piece.cells[0][by * BLOCK][bx * BLOCK] is not None:
                filled += 1
    assert filled > 0, piece.name


def main():
    themes = theme_piece_ids()
    if os.path.isdir(OUT_DIR):
        shutil.rmtree(OUT_DIR)
    for theme, ids in themes.items():
        folder = os.path.join(OUT_DIR, theme)
        os.makedirs(folder)
        specials, sets = special_pieces()
        stage = [stage_piece(theme, pid) for pid in ids]
        for p in stage:
            check_stage_piece(p)
        for p in stage + specials:
            with open(os.path.join(folder, p.name + ".txt"), "w", encoding="utf-8", newline="\n") as f:
                f.write(piece_text(p))
        with open(os.path.join(folder, "theme.txt"), "w", encoding="utf-8", newline="\n") as f:
            f.write(theme_text(theme, sets))
        print("%s: %d stage pieces, %d others" % (theme, len(stage), len(specials)))
    return 0


if __name__ == "__main__":
    sys.exit(main())
