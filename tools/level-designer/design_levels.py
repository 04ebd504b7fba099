#!/usr/bin/env python3
"""Writes the game's level catalogues and the mode configurations that name their levels.

    python3 tools/level-designer/design_levels.py [CONTENT_DIR]

CONTENT_DIR defaults to the repository's content/ folder. The output is deterministic: every
level comes from a generator seeded with its own name, so running this again writes the same
bytes. See README.md next to this file.
"""

import json
import os
import random
import sys

FACES = 48                      # faces of the picture atlas, face id = suit * 12 + symbol
TIME_URL = "TimeTile-0"         # the entry that makes time tiles in the collection mode
TIME_CODE = "T"
# Layout characters for the faces: anything but "0" (an empty cell) and the time tiles' code.
CODES = [c for c in "123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSUVWXYZ"]
assert len(CODES) >= FACES and TIME_CODE not in CODES

# Simulated seconds a quick player needs per tile (a press every 0.5 s, with the turns of the
# stack and the animations, as measured with the autoplay bot); the clocks of the timed modes
# are tuned from it.
QUICK_SECONDS_PER_TILE = 1.0


# --------------------------------------------------------------------------------------------
# Shapes: a shape is a list of layers (lowest first), each a set of (column, row) cells.

def rect(c0, r0, c1, r1):
    return {(c, r) for c in range(c0, c1 + 1) for r in range(r0, r1 + 1)}


def pyramid(w, d, h, step=1):
    layers = []
    for l in range(h):
        s = l * step
        if w - 1 - s < s or d - 1 - s < s:
            break
        layers.append(rect(s, s, w - 1 - s, d - 1 - s))
    return layers


def stepped_pyramid(w, d, h):
    """A pyramid whose wide bases step back two cells a layer, so that no tile lies deep under
    the next layer."""
    return pyramid(w, d, h, 1 if max(w, d) <= 5 else 2)


def walls(w, count, h):
    """Parallel walls one tile deep, two cells apart: each shows its outer face."""
    return [{(c, 3 * k) for c in range(w) for k in range(count)} for _ in range(h)]


def castle(w, d, h):
    """A low outer wall round a taller keep, a ring of its own one cell inside."""
    keep = ring(w - 4, d - 4, 1)[0]
    keep = {(c + 2, r + 2) for (c, r) in keep}
    return [ring(w, d, 1)[0] | keep] + [set(keep) for _ in range(h - 1)]


def plus(n, h):
    """Two walls one tile thick crossing round an open middle."""
    m = n // 2
    cells = ({(c, m) for c in range(n)} | {(m, r) for r in range(n)}) - {(m, m)}
    return [set(cells) for _ in range(h)]


def tower(w, d, h):
    return [rect(0, 0, w - 1, d - 1) for _ in range(h)]


def bridge(w, d, h):
    pillar = rect(0, 0, 1, d - 1) | rect(w - 2, 0, w - 1, d - 1)
    return [set(pillar) for _ in range(h - 1)] + [rect(0, 0, w - 1, d - 1)]


def ring(w, d, h, thick=1):
    outer = rect(0, 0, w - 1, d - 1)
    inner = rect(thick, thick, w - 1 - thick, d - 1 - thick) if w > 2 * thick and d > 2 * thick else set()
    return [outer - inner for _ in range(h)]


def cross(n, h, arm=1):
    m = n // 2
    cells = {(c, r) for c in range(n) for r in range(n) if abs(c - m) < arm or abs(r - m) < arm}
    layers = [set(cells)]
    for l in range(1, h):
        layers.append({(c, r) for (c, r) in cells if abs(c - m) + abs(r - m) <= n // 2 - l})
    return [layer for layer in layers if layer]


def diamond(n, h):
    m = n // 2
    return [s for s in ({(c, r) for c in range(n) for r in range(n) if abs(c - m) + abs(r - m) <= m - l}
                        for l in range(h)) if s]


def stairs(w, d, h):
    return [{(c, r) for c in range(w) for r in range(d) if r >= l * max(1, d // h)} for l in range(h)]


def checker(w, d, h):
    return [{(c, r) for c in range(w) for r in range(d) if (c + r + l) % 2 == 0} for l in range(h)]


def twin_towers(w, d, h, gap=1):
    left = rect(0, 0, w - 1, d - 1)
    right = {(c + w + gap, r) for (c, r) in left}
    return [left | right for _ in range(h)]


def terraces(w, d, h):
    """A hillside: a wide base whose layers step back towards the rear."""
    return [rect(0, l, w - 1 - (l % 2), d - 1) for l in range(h) if l < d]


LETTERS = {
    "A": ["01110", "10001", "11111", "10001", "10001"],
    "H": ["10001", "10001", "11111", "10001", "10001"],
    "O": ["01110", "10001", "10001", "10001", "01110"],
    "T": ["11111", "00100", "00100", "00100", "00100"],
    "X": ["10001", "01010", "00100", "01010", "10001"],
    "L": ["10000", "10000", "10000", "10000", "11111"],
}


def letter(ch, depth):
    """A letter lying on its back: the glyph's rows run away from the player, `depth` layers."""
    glyph = LETTERS[ch]
    cells = {(c, r) for r, row in enumerate(reversed(glyph)) for c, v in enumerate(row) if v == "1"}
    return [set(cells) for _ in range(depth)]


SHAPES = {
    "Pyramid": lambda rng: stepped_pyramid(rng.randint(4, 7), rng.randint(4, 6), rng.randint(2, 4)),
    "Walls": lambda rng: walls(rng.randint(4, 9), 2, rng.randint(2, 4)),
    "Tower": lambda rng: tower(rng.randint(2, 3), rng.randint(2, 3), rng.randint(2, 5)),
    "Bridge": lambda rng: bridge(rng.randint(5, 9), rng.randint(1, 3), rng.randint(2, 5)),
    "Ring": lambda rng: ring(rng.randint(4, 8), rng.randint(4, 7), rng.randint(1, 3)),
    "Cross": lambda rng: cross(rng.choice([5, 7, 9]), 1, rng.randint(1, 2)),
    "Castle": lambda rng: castle(rng.randint(7, 9), rng.randint(7, 8), rng.randint(2, 4)),
    "Plus": lambda rng: plus(rng.choice([7, 9, 11]), rng.randint(2, 3)),
    "Diamond": lambda rng: diamond(rng.choice([5, 7, 9]), rng.randint(1, 3)),
    "Stairs": lambda rng: stairs(rng.randint(3, 6), rng.randint(3, 5), rng.randint(2, 4)),
    "Lattice": lambda rng: checker(rng.randint(4, 8), rng.randint(4, 7), rng.randint(1, 4)),
    "Twin Towers": lambda rng: twin_towers(2, 2, rng.randint(2, 6), rng.randint(1, 2)),
    "Terraces": lambda rng: terraces(rng.randint(4, 7), rng.randint(3, 5), rng.randint(2, 4)),
}


def count(layers):
    return sum(len(layer) for layer in layers)


# The most layers a generated stack has: taller stacks hide free tiles under their upper layers
# more often than a player (or the autoplay bot) should have to search for them.
MAX_LAYERS = 3


def make_even(layers):
    """Keeps the lowest MAX_LAYERS layers and drops the cell nearest the middle of the top layer
    when the tile count is odd."""
    layers = [set(layer) for layer in layers if layer][:MAX_LAYERS]
    if count(layers) % 2:
        top = layers[-1]
        cs = [c for c, _ in top]
        rs = [r for _, r in top]
        mc, mr = (min(cs) + max(cs)) / 2, (min(rs) + max(rs)) / 2
        top.discard(min(sorted(top), key=lambda cell: (abs(cell[0] - mc) + abs(cell[1] - mr))))
        if not top:
            layers.pop()
    return layers


# --------------------------------------------------------------------------------------------
# Faces: pairs are chosen by clearing the stack as a player would (two free tiles at a time),
# so every level can be cleared without a reshuffle.

def is_free(cell, cells):
    c, l, r = cell
    row = (c - 1, l, r) in cells and (c + 1, l, r) in cells
    column = (c, l, r - 1) in cells and (c, l, r + 1) in cells
    return not (row or column)


DIRECTIONS = ((1, 0), (-1, 0), (0, 1), (0, -1))


def stays_in_view(cell, cells):
    """Whether a tile is in view whenever it is free, however the stack is cleared around it.

    A tile shows through an open side whose air is clear: nothing within three cells that way,
    three layers up (the camera looks down at the stack at about 28 degrees, and the stack turns
    in quarter turns). A free tile has an open side along its row and one along its column, but
    which ones depends on the order of play; so a tile is kept only when it has a side that is
    open from the start with clear air, or when every side along its row (or its column) has
    clear air."""
    c, l, r = cell

    def clear(dc, dr):
        return all((c + k * dc, l + up, r + k * dr) not in cells for k in (1, 2, 3) for up in (1, 2, 3))

    if any((c + dc, l, r + dr) not in cells and clear(dc, dr) for dc, dr in DIRECTIONS):
        return True
    return (clear(1, 0) and clear(-1, 0)) or (clear(0, 1) and clear(0, -1))


def in_view(layers):
    cells = {(c, l, r) for l, layer in enumerate(layers) for (c, r) in layer}
    return all(stays_in_view(cell, cells) for cell in cells)


def solvable_pairs(layers, rng):
    cells = {(c, l, r) for l, layer in enumerate(layers) for (c, r) in layer}
    pairs = []
    while cells:
        free = sorted(cell for cell in cells if is_free(cell, cells))
        assert len(free) >= 2, "a stack with an even tile count always has two free tiles"
        a, b = rng.sample(free, 2)
        cells -= {a, b}
        pairs.append((a, b))
    return pairs


def assign_faces(layers, rng, distinct, time_pairs=0):
    """Cell -> face id (or TIME_URL). `distinct` faces are used, each on whole pairs."""
    pairs = solvable_pairs(layers, rng)
    # Time tiles carry the value 0, as face 0 does: a level with time tiles leaves face 0 out,
    # so that no pair can mix the two.
    palette = range(1, FACES) if time_pairs else range(FACES)
    faces = rng.sample(palette, min(len(palette), max(1, distinct)))
    order = list(range(len(pairs)))
    rng.shuffle(order)
    assignment = {}
    timed = set(rng.sample(range(len(pairs)), min(time_pairs, len(pairs))))
    for i, (a, b) in enumerate(pairs):
        face = TIME_URL if i in timed else faces[order[i] % len(faces)]
        assignment[a] = assignment[b] = face
    return assignment


# --------------------------------------------------------------------------------------------
# Levels and catalogues

class Level:
    def __init__(self, level_id, name, difficulty, layers, assignment, rotation=0, time_ms=0):
        self.id = str(level_id)
        self.name = name
        self.difficulty = difficulty
        self.layers = layers
        self.assignment = assignment
        self.rotation = rotation
        self.time_ms = time_ms

    def tiles(self):
        return count(self.layers)

    def time_tiles(self):
        return sum(1 for face in self.assignment.values() if face == TIME_URL)

    def xml(self):
        cols = [c for layer in self.layers for c, _ in layer]
        rows = [r for layer in self.layers for _, r in layer]
        c0, r0 = min(cols), min(rows)
        width, depth = max(cols) - c0 + 1, max(rows) - r0 + 1
        codes = {}
        for face in sorted({f for f in self.assignment.values() if f != TIME_URL}):
            codes[face] = CODES[face]
        codes[TIME_URL] = TIME_CODE
        out = [f'  <Levels Id="{self.id}" Rotation="{self.rotation}" Difficulty="{self.difficulty}" Name="{self.name}">',
               f'    <TileStructure X="{width}" Y="{depth}" Z="{len(self.layers)}">']
        for l in range(len(self.layers)):
            out.append(f'      <Layers Id="{l}">')
            for r in range(depth):
                row = "".join(codes[self.assignment[(c + c0, l, r + r0)]] if (c + c0, l, r + r0) in self.assignment
                              else "0" for c in range(width))
                out.append(f"        <Rows>{row}</Rows>")
            out.append("      </Layers>")
        out.append("    </TileStructure>")
        out.append("    <TileImages>")
        tally = {}
        for face in self.assignment.values():
            tally[face] = tally.get(face, 0) + 1
        for face in sorted(f for f in tally if f != TIME_URL):
            out.append(f'      <Tile Count="{tally[face]}" Url="{face}" Code="{codes[face]}"/>')
        if TIME_URL in tally:
            out.append(f'      <Tile Count="{tally[TIME_URL]}" Url="{TIME_URL}" Code="{TIME_CODE}" Time="{self.time_ms}"/>')
        out.append("    </TileImages>")
        out.append("  </Levels>")
        return "\n".join(out)


def from_rows(level_id, name, difficulty, layer_rows, faces, rotation=0):
    """A hand-drawn level: rows of letters, each letter standing for one face of `faces`."""
    layers, assignment = [], {}
    for l, rows in enumerate(layer_rows):
        layer = set()
        for r, row in enumerate(rows):
            for c, ch in enumerate(row):
                if ch != "0":
                    layer.add((c, r))
                    assignment[(c, l, r)] = faces[ch]
        layers.append(layer)
    return Level(level_id, name, difficulty, layers, assignment, rotation)


def catalogue_text(levels):
    body = "\n".join(level.xml() for level in levels)
    return '<?xml version="1.0" encoding="utf-8"?>\n<LevelsInfo>\n' + body + "\n</LevelsInfo>\n"


def shaped_level(seed, level_id, difficulty, lo, hi, shapes, distinct_ratio, time_pairs=0, time_ms=0):
    """A level of a shape from `shapes` with lo..hi tiles, drawn with the generator of `seed`."""
    rng = random.Random(seed)
    # Shapes in an order of this level's own, so that a catalogue mixes them; the first one
    # that has a size in range (and keeps every free tile in view) is taken.
    order = list(shapes)
    rng.shuffle(order)
    for name in order:
        found = None
        for _ in range(300):
            layers = make_even(SHAPES[name](rng))
            if layers and lo <= count(layers) <= hi and in_view(layers):
                found = layers
                break
        if found:
            layers = found
            break
    else:
        raise RuntimeError(f"no {shapes} shape of {lo}..{hi} tiles for {seed}")
    pairs = count(layers) // 2
    distinct = max(2, round(pairs * distinct_ratio))
    assignment = assign_faces(layers, rng, distinct, time_pairs)
    rotation = rng.choice([0, 0, 90, 180, 270])
    return Level(level_id, name, difficulty, layers, assignment, rotation, time_ms)


ALL_SHAPES = sorted(SHAPES)


# --------------------------------------------------------------------------------------------
# The tutorial's five lessons

def tutorial():
    f = {"a": 0, "b": 13, "c": 26, "d": 39, "e": 5, "f": 18, "g": 31, "h": 44}
    lessons = [
        # A handful of free tiles in one layer, turned to face the player (the stack starts at
        # Rotation + 45 degrees); the second row stands in the gaps of the first.
        from_rows("01_Learn_to_Match", "Learn to Match", 1, [["a0b0c0", "0c0a0b"]], f, rotation=-45),
        # Every tile in front has its partner behind a three-high wall: turn the stack.
        from_rows("02_Learn_To_Keyboard_Rotate", "Learn to Rotate", 1,
                  [["ab", "cc", "ba"], ["00", "dd", "00"], ["00", "ee", "00"]], f, rotation=-45),
        # Rows of four: the middle tiles have neighbours on both sides and wait for the ends.
        from_rows("03_Learn_Free_Tiles", "Learn Free Tiles", 1, [["abba", "0000", "cddc"]], f, rotation=-45),
    ]
    rng = random.Random("04_Practice_Free_Tiles")
    layers = pyramid(5, 4, 2)
    lessons.append(Level("04_Practice_Free_Tiles", "Practice Free Tiles", 2, layers,
                         assign_faces(layers, rng, 5), rotation=0))
    # Sixteen tiles on two layers, none next to another: every pair is free, so quick matches
    # build a speed chain.
    rng = random.Random("05_Learn_Speed_Bonus")
    layers = checker(4, 4, 2)
    lessons.append(Level("05_Learn_Speed_Bonus", "Learn Speed Bonus", 2, layers,
                         assign_faces(layers, rng, 8), rotation=0))
    return lessons


# --------------------------------------------------------------------------------------------
# Endless: grades 1..ENDLESS_GRADES, growing boards; ids 1..ENDLESS_LEVELS

ENDLESS_GRADES = 10
ENDLESS_BALANCED = 60          # level numbers drawn by grade
ENDLESS_LEVELS = 120           # level numbers beyond the balance are taken by id


def endless_grade(number):
    return min(ENDLESS_GRADES, 1 + (number - 1) // 6)


def endless_tiles(grade):
    """The tile count range of a grade: 12..19 tiles at grade 1 up to 57..73 at grade 10."""
    lo = 12 + (grade - 1) * 5
    return lo, lo + 7 + (grade - 1)


def endless():
    levels = []
    for number in range(1, ENDLESS_LEVELS + 1):
        grade = endless_grade(number)
        lo, hi = endless_tiles(grade)
        ratio = 0.5 + 0.05 * grade   # more distinct faces on bigger boards
        levels.append(shaped_level(f"endless-{number}", number, grade, lo, hi, ALL_SHAPES, min(ratio, 1.0)))
    return levels


def relaxation():
    calm = ["Pyramid", "Lattice", "Diamond", "Terraces", "Cross", "Ring", "Castle"]
    levels = []
    for number in range(1, 31):
        grade = 1 + (number - 1) // 6
        lo = 16 + (grade - 1) * 7
        levels.append(shaped_level(f"relaxation-{number}", number, grade, lo, lo + 10, calm, 0.5))
    return levels


# --------------------------------------------------------------------------------------------
# The daily pool: small and medium boards of up to three layers (the tower variant stacks a
# puzzle two or three times), ids 1..DAILY_LEVELS, DAILY_LEVELS // 4 per grade 1..4.

DAILY_LEVELS = 48
DAILY_TILES = {1: (12, 18), 2: (16, 24), 3: (20, 30), 4: (26, 36)}


def daily():
    levels = []
    per_grade = DAILY_LEVELS // len(DAILY_TILES)
    for number in range(1, DAILY_LEVELS + 1):
        grade = 1 + (number - 1) // per_grade
        lo, hi = DAILY_TILES[grade]
        levels.append(shaped_level(f"daily-{number}", number, grade, lo, hi, ALL_SHAPES, 0.6))
    return levels


# --------------------------------------------------------------------------------------------
# The collections: each a catalogue of its own, its sets' puzzles in order.

COLLECTIONS = [
    # name, shapes, puzzles per set, tile range of the first set, growth per set, time tiles
    ("Basics", ["Pyramid", "Tower", "Lattice", "Cross", "Diamond"], [4, 4, 4], (14, 24), 6, 0),
    ("Terra", ["Pyramid", "Terraces", "Stairs", "Bridge", "Twin Towers", "Castle"], [3, 4, 4, 3], (24, 34), 5, 0),
    ("Chrono", ["Tower", "Ring", "Stairs", "Bridge", "Pyramid", "Castle"], [4, 4, 4], (28, 38), 6, 1),
    ("Aurora", ["Ring", "Diamond", "Cross", "Lattice", "Castle", "Letter"], [5, 5, 5], (30, 42), 6, 0),
]
TIME_TILE_MS = 8000
AURORA_LETTERS = "AHOTXL"


def collection(name, shapes, sets, first_range, growth, time_pairs):
    levels, packs = [], []
    letter_index = 0
    for s, puzzles in enumerate(sets):
        ids = []
        for p in range(puzzles):
            lo, hi = first_range[0] + growth * s + 2 * p, first_range[1] + growth * s + 2 * p
            level_id = f"{name.lower()}_{s + 1}_{p + 1:02d}"
            seed = f"{name}-{s + 1}-{p + 1}"
            if "Letter" in shapes and p == puzzles - 1:
                # Each Aurora set ends on a raised letter.
                ch = AURORA_LETTERS[letter_index % len(AURORA_LETTERS)]
                letter_index += 1
                rng = random.Random(seed)
                layers = make_even(letter(ch, 2 + s % 2))
                level = Level(level_id, f"Letter {ch}", s + 1, layers,
                              assign_faces(layers, rng, max(2, count(layers) // 3)), rotation=-45)
            else:
                pool = [shape for shape in shapes if shape != "Letter"]
                pairs = time_pairs + (1 if time_pairs and p >= 2 else 0)
                level = shaped_level(seed, level_id, s + 1, lo, hi, pool, 0.7, pairs, TIME_TILE_MS if pairs else 0)
            levels.append(level)
            ids.append(level_id)
        packs.append(ids)
    return levels, packs


# --------------------------------------------------------------------------------------------
# Configurations

def write(path, text):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8", newline="\n") as out:
        out.write(text)


def write_json(path, data):
    write(path, json.dumps(data, indent=2) + "\n")


def pack_clock(levels):
    """Start time, time limit and star thresholds of a puzzle set.

    A quick player needs about QUICK_SECONDS_PER_TILE per tile; the clock starts with twice
    that, so a quick player finishes with over half of it left (three stars above 40 %), a
    player at a press a second with a little left, and a slower one runs out."""
    tiles = sum(level.tiles() for level in levels)
    quick = tiles * QUICK_SECONDS_PER_TILE
    start = 5 * round(2.0 * quick / 5)
    bonus = sum(level.time_tiles() * level.time_ms / 1000.0 for level in levels)
    limit = start + 5 * round(bonus / 5)
    return start, limit, [5 * round(0.2 * start / 5), 5 * round(0.4 * start / 5), limit]


def main():
    root = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else
                           os.path.join(os.path.dirname(__file__), "..", "..", "content"))
    styles_of = lambda mode: f"Styles/{mode}StyleSet"

    write(os.path.join(root, "Levels", "Tutorial.xml"), catalogue_text(tutorial()))
    write(os.path.join(root, "Levels", "Endless.xml"), catalogue_text(endless()))
    write(os.path.join(root, "Levels", "Relaxation.xml"), catalogue_text(relaxation()))

    write(os.path.join(root, "Levels", "Daily.xml"), catalogue_text(daily()))

    write_json(os.path.join(root, "Modes", "Endless.json"), {
        "type": "DashGameModeInfo",
        "StartLevel": 1,
        "TimerEnabled": True,
        "TimeLimit": 120,
        "LevelsSource": "Levels/Endless",
        "SpeedBonusDeltaTime": 3,
        "LevelsBalance": [{"MinDifficulty": endless_grade(n)} for n in range(1, ENDLESS_BALANCED + 1)],
        "TimeInABottleEnabled": True,
        "TimeInBottle": 30,
        "EnvironmentResourcesPath": "Environments/Endless",
        "StyleSetPath": styles_of("Endless"),
        "AudioClipsPath": "Audio/DashModeAudioClips",
        "SpeedBonusMilestone": 5,
        "GemTilesReplacingDuration": 10,
        "StartBonus": 45,
        "LevelsInStep": 10,
        "BonusDecrement": 2,
    })
    write_json(os.path.join(root, "Modes", "Relaxation.json"), {
        "type": "RelaxationGameModeInfo",
        "StartLevel": 1,
        "TimerEnabled": False,
        "TimeLimit": 0,
        "LevelsSource": "Levels/Relaxation",
        "SpeedBonusDeltaTime": 4,
        "LevelsBalance": [{"MinDifficulty": 1 + (n - 1) // 5} for n in range(1, 26)],
        "EnvironmentResourcesPath": "Environments/Relaxation",
        "StyleSetPath": styles_of("Relaxation"),
        "AudioClipsPath": "Audio/RelaxationModeAudioClips",
        "SpeedBonusMilestone": 6,
        "LevelsCount": 25,
        "LevelMilestone": 5,
        "GemTilesReplacingDuration": 10,
    })
    write_json(os.path.join(root, "Modes", "Tutorial.json"), {
        "type": "TutorialGameModeInfo",
        "StartLevel": 1,
        "TimerEnabled": False,
        "TimeLimit": 0,
        "LevelsSource": "Levels/Tutorial",
        "SpeedBonusDeltaTime": 3,
        "EnvironmentResourcesPath": "Environments/Tutorial",
        "StyleSetPath": styles_of("Tutorial"),
        "AudioClipsPath": "Audio/TutorialModeAudioClips",
        "RootGameInfo": "",
    })

    images = {"Basics": "collection_1", "Terra": "collection_0", "Chrono": "daily_1", "Aurora": "endless_0"}
    # A collection's games are played before the picture of its cover.
    backdrops = {"Basics": "Environments/CollectionLake", "Terra": "Environments/CollectionDusk",
                 "Chrono": "Environments/CollectionNight", "Aurora": "Environments/CollectionAurora"}
    collection_paths = []
    for name, shapes, sets, first_range, growth, time_pairs in COLLECTIONS:
        levels, packs = collection(name, shapes, sets, first_range, growth, time_pairs)
        write(os.path.join(root, "Levels", f"{name}.xml"), catalogue_text(levels))
        by_id = {level.id: level for level in levels}
        set_paths = []
        for s, ids in enumerate(packs):
            start, limit, stars = pack_clock([by_id[i] for i in ids])
            set_path = f"Collections/{name}/{name}_{s + 1}"
            set_paths.append(set_path)
            write_json(os.path.join(root, set_path + ".json"), {
                "type": "OriginsGameModeInfo",
                "StartLevel": 1,
                "TimerEnabled": True,
                "TimeLimit": limit,
                "StartTime": start,
                "StarsTimeMatrix": stars,
                "LevelIds": ids,
                "LevelsSource": f"Levels/{name}",
                "SpeedBonusDeltaTime": 3,
                "TimeInABottleEnabled": True,
                "TimeInBottle": 30,
                "EnvironmentResourcesPath": backdrops[name],
                "StyleSetPath": styles_of("Collection"),
                "AudioClipsPath": "Audio/OriginModeAudioClips",
            })
        path = f"Collections/{name}"
        collection_paths.append(path)
        write_json(os.path.join(root, path + ".json"), {
            "type": "OriginsCollection",
            "Name": name,
            "NameLocolizationKey": f"Collection_{name}",
            "CollectionImage": f"textures/backdrops/{images[name]}",
            "OriginsSet": set_paths,
            # The content builder draws each pack's picture (textures/ui/packs).
            "PackImages": [f"textures/ui/packs/{name}_{i + 1}" for i in range(len(set_paths))],
        })
    write_json(os.path.join(root, "Collections", "Collections.json"),
               {"type": "OriginsCollectionSet", "Collections": collection_paths})


if __name__ == "__main__":
    main()
