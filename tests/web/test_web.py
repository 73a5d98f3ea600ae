#!/usr/bin/python3
"""The page in a real browser: headless Chromium (SwiftShader's WebGL 2) driven over
the DevTools protocol.

  test_web.py --page build-web/kavrin --desktop build [--shots docs/screenshots] [--save-shots DIR]

Checks that the start screen shows the desktop's cells in the desktop's places, that
P starts level 1, that the desktop's recording of a whole game won replays with every
frame matched, that a missing file is named on the page, and that no page throws an
error; prints the page's weight, its time to the first frame and the frames a second
it holds. Ends with the line 'N passed, N failed'."""

import argparse
import gzip
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

from PIL import Image

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from browser import Browser, Server  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
SOURCE = os.path.dirname(os.path.dirname(HERE))
PICTURE = (700, 1536)
# The grid's cells in picture pixels (2048 × 1536 pixels for 320 × 96 cells).
CELL_WIDTH, CELL_HEIGHT = 6.4, 16.0
LIT = 64
# The ink, in grey levels, of a glyph in its own cell: about four whole pixels.
GLYPH_INK = 4 * 255
# Keys as the browser reports them: DOM code, key, key code.
KEY_P = ("KeyP", "p", 80)
KEY_Q = ("KeyQ", "q", 81)


def lit_cells(picture):
    """The cells holding a glyph, whatever its exact shape: those with the ink of
    several whole pixels. A glyph twice as tall as its cell is wide reaches into
    its neighbours, but only with the faint edges of its strokes."""
    image = picture.convert("L")
    width, height = image.size
    pixels = image.load()
    ink = {}
    for y in range(height):
        for x in range(width):
            if pixels[x, y]:
                cell = (int(x // CELL_WIDTH), int(y // CELL_HEIGHT))
                ink[cell] = ink.get(cell, 0) + pixels[x, y]
    return {cell for cell, amount in ink.items() if amount >= GLYPH_INK}


def pixel_difference(a, b):
    """How many pixels differ by more than a few levels in any channel."""
    a, b = a.convert("RGB"), b.convert("RGB")
    pa, pb = a.load(), b.load()
    return sum(1 for y in range(a.size[1]) for x in range(a.size[0])
               if max(abs(p - q) for p, q in zip(pa[x, y], pb[x, y])) > 8)


def cell_agreement(a, b):
    """The share of cells lit in either picture that are lit in both."""
    ca, cb = lit_cells(a), lit_cells(b)
    either = ca | cb
    return len(ca & cb) / len(either) if either else 1.0, len(ca), len(cb)


class Run:
    def __init__(self):
        self.passed = 0
        self.failed = 0

    def check(self, name, ok, detail=""):
        print("%s %s%s" % ("PASS" if ok else "FAIL", name, ": " + detail if detail else ""), flush=True)
        if ok:
            self.passed += 1
        else:
            self.failed += 1


def page_weight(folder):
    total = 0
    for name in sorted(os.listdir(folder)):
        with open(os.path.join(folder, name), "rb") as f:
            data = f.read()
        packed = len(gzip.compress(data, 9))
        print("  %-12s %9d bytes, %9d gzipped" % (name, len(data), packed))
        total += packed
    return total


def serve_folder(page, recording):
    """A folder with the page's files and the recording beside them."""
    folder = tempfile.mkdtemp(prefix="kv-web-page-")
    for name in os.listdir(page):
        os.symlink(os.path.abspath(os.path.join(page, name)), os.path.join(folder, name))
    if recording:
        os.symlink(os.path.abspath(recording), os.path.join(folder, "won.kvrec"))
    return folder


def open_page(browser, server, query=""):
    browser.open(server.url("index.html" + query))


def shoot(browser, path):
    """The canvas alone: the page's notice, over its bottom rows, is hidden first."""
    browser.evaluate("document.getElementById('notice').style.display = 'none'")
    browser.pump(0.2)
    browser.screenshot(path)


# The console page's cells are 16 × 40 pixels, its console's corner one cell in from the picture's.
CELL = (16, 40)
CONSOLE_PAGE_TARGET = "kv-console-cells-page"
MISSING_GLYPH_LINE = "Warning: the font has no glyph for U+1F600: it shows as U+FFFD."


def cell_box(column, row):
    """The picture pixels of the console page's cell, left, top, right, bottom (exclusive)."""
    left, top = CELL[0] * (column + 1), CELL[1] * (row + 1)
    return left, top, left + CELL[0], top + CELL[1]


def near(pixel, expected, tolerance=6):
    return all(abs(a - b) <= tolerance for a, b in zip(pixel, expected))


def pixels_of(picture, box):
    left, top, right, bottom = box
    return [picture.getpixel((x, y)) for y in range(top, bottom) for x in range(left, right)]


def check_console_page(run, browser, build):
    """A page drawing a console of known cells, its pixels read back."""
    made = subprocess.run(["cmake", "--build", build, "--target", CONSOLE_PAGE_TARGET, "-j", "2"],
                          stdout=subprocess.PIPE, stderr=subprocess.STDOUT, universal_newlines=True)
    run.check("the console cells page is made", made.returncode == 0, made.stdout[-2000:] if made.returncode else "")
    if made.returncode != 0:
        return
    server = Server(os.path.join(build, "web-tests", "console-cells"))
    scratch = tempfile.mkdtemp(prefix="kv-web-console-")
    try:
        browser.console.clear()
        open_page(browser, server)
        run.check("the console cells page draws", browser.wait_for("kvPage.frames > 5", 60))
        browser.pump(1.5)  # the page tells its log once a second
        shot = os.path.join(scratch, "console.png")
        shoot(browser, shot)
        picture = Image.open(shot).convert("RGB")

        def middle(column, row):
            left, top, right, bottom = cell_box(column, row)
            return picture.getpixel(((left + right) // 2, (top + bottom) // 2))

        def whole(column, row, expected):
            return all(near(p, expected) for p in pixels_of(picture, cell_box(column, row)))

        backgrounds = [((0, 0), (200, 40, 90)), ((1, 0), (10, 180, 120)), ((2, 0), (30, 60, 250))]
        run.check("24-bit backgrounds fill their cells exactly, edge to edge",
                  all(whole(c, r, rgb) for (c, r), rgb in backgrounds),
                  str([middle(c, r) for (c, r), _ in backgrounds]))
        run.check("a half-opaque background blends with the cell under it",
                  near(middle(3, 0), (128, 128, 228), 8), str(middle(3, 0)))
        run.check("a cell with no background leaves what is under it",
                  near(middle(4, 0), (0, 0, 0)) and near(picture.getpixel(cell_box(0, 1)[:2]), (0, 0, 0)),
                  "%s %s" % (middle(4, 0), picture.getpixel(cell_box(0, 1)[:2])))

        # The frame's top: the rows its line fills run unbroken from the corner's
        # middle to the far corner's, across the cells' edges.
        orange = (255, 140, 0)
        left, top, _, bottom = cell_box(0, 1)
        line_rows = [y for y in range(top, bottom) if near(picture.getpixel((left + CELL[0] * 3 // 2, y)), orange)]
        across = range(left + CELL[0] // 2 + 2, left + CELL[0] * 5 // 2 - 2)
        joined = bool(line_rows) and all(near(picture.getpixel((x, y)), orange) for y in line_rows for x in across)
        run.check("box-drawing lines join across cells", joined, "line rows %s" % line_rows)
        corner_down = [x for x in range(left, left + CELL[0]) if near(picture.getpixel((x, bottom - 1)), orange)]
        run.check("a corner's line runs down to its cell's bottom edge", bool(corner_down), str(corner_down))
        run.check("a full block fills its cell", whole(0, 2, (120, 220, 40)), str(middle(0, 2)))
        shade = pixels_of(picture, cell_box(1, 2))
        mean = sum(sum(p) for p in shade) / (3.0 * len(shade))
        run.check("a shade covers its cell with part of its colour", 40 <= mean <= 215, "mean %.0f" % mean)
        inked = [p for p in pixels_of(picture, cell_box(2, 2)) if p[0] > LIT and p[1] > LIT and p[2] < LIT]
        logged = [text for _, text in browser.console if MISSING_GLYPH_LINE in text]
        run.check("a glyph the font lacks shows as U+FFFD, named once in the log",
                  len(inked) > 10 and len(logged) == 1
                  and sum(text.count(MISSING_GLYPH_LINE) for text in logged) == 1,
                  "%d yellow pixels; log lines %s" % (len(inked), logged))
    finally:
        server.close()
        shutil.rmtree(scratch, ignore_errors=True)


TILESET_PAGE_TARGET = "kv-tileset-page"
TILE = (8, 16)
MISSING_TILE_LINE = "Warning: the tileset kv-test-tiles.png has no tile for U+1F600: it shows as a hollow box."
# The tileset page's cells: (column, row), scale, tile of code page 437, glyph colour, background.
TILED_CELLS = [
    ((2, 4), 1, 0x41, (255, 0, 0), (0, 0, 0)),          # 'A', a character cell
    ((3, 4), 1, 0x40, (0, 255, 0), (0, 0, 0)),          # '@'
    ((4, 4), 1, 0x23, (255, 255, 255), (0, 0, 0)),      # '#'
    ((2, 6), 1, 0x01, (255, 200, 0), (20, 40, 160)),    # U+263A, a console cell
    ((3, 6), 1, 0xB0, (255, 255, 255), (90, 0, 0)),     # U+2591
    ((3, 5), 2, 0x4B, (255, 255, 0), (0, 0, 0)),        # 'K' at twice the size
]


def build_web_target(run, build, target, name):
    made = subprocess.run(["cmake", "--build", build, "--target", target, "-j", "2"],
                          stdout=subprocess.PIPE, stderr=subprocess.STDOUT, universal_newlines=True)
    run.check(name, made.returncode == 0, made.stdout[-2000:] if made.returncode else "")
    return made.returncode == 0


def tiled_cell_mismatches(picture, tiles, cell):
    """Pixels of a cell that are not its tile's, each tile pixel a square of scale × scale."""
    (column, row), scale, tile, glyph, background = cell
    width, height = TILE[0] * scale, TILE[1] * scale
    wrong = 0
    for y in range(height):
        for x in range(width):
            on = tiles.getpixel((tile % 16 * TILE[0] + x // scale, tile // 16 * TILE[1] + y // scale)) > 127
            if picture.getpixel((column * width + x, row * height + y)) != (glyph if on else background):
                wrong += 1
    return wrong


def hollow_box(left, top):
    """The pixels of the hollow box a tile-less 8 × 16 cell shows: a sixth in from its sides."""
    inset_x, inset_y = TILE[0] // 6, TILE[1] // 6
    l, t, r, b = left + inset_x, top + inset_y, left + TILE[0] - inset_x, top + TILE[1] - inset_y
    return {(x, y) for x in range(l, r) for y in range(t, b) if x in (l, r - 1) or y in (t, b - 1)}


def check_tileset_page(run, browser, build):
    """A page drawing known cells from a tileset, read back pixel for pixel against its tiles."""
    if not build_web_target(run, build, TILESET_PAGE_TARGET, "the tileset page is made"):
        return
    page = os.path.join(build, "web-tests", "tileset")
    tiles = Image.open(os.path.join(build, "web-tests", "tileset-files", "kv-test-tiles.png")).convert("L")
    server = Server(page)
    scratch = tempfile.mkdtemp(prefix="kv-web-tileset-")
    try:
        browser.console.clear()
        open_page(browser, server)
        run.check("the tileset page draws", browser.wait_for("kvPage.frames > 5", 60))
        browser.pump(1.5)  # the page tells its log once a second
        shot = os.path.join(scratch, "tiles.png")
        shoot(browser, shot)
        picture = Image.open(shot).convert("RGB")
        wrong = {cell[0]: tiled_cell_mismatches(picture, tiles, cell) for cell in TILED_CELLS}
        run.check("cells drawn from a tileset are its tiles pixel for pixel, in colour, at scales 1 and 2",
                  not any(wrong.values()), "pixels wrong per cell %s" % wrong)
        left, top = 4 * TILE[0], 6 * TILE[1]
        box = hollow_box(left, top)
        cyan = {(x, y) for x in range(left, left + TILE[0]) for y in range(top, top + TILE[1])
                if picture.getpixel((x, y)) == (0, 255, 255)}
        logged = [text for _, text in browser.console if MISSING_TILE_LINE in text]
        run.check("a code point the tileset lacks shows a hollow box, named once in the log",
                  cyan == box and sum(text.count(MISSING_TILE_LINE) for text in logged) == 1,
                  "%d of %d box pixels, %d elsewhere; log lines %s" % (len(cyan & box), len(box), len(cyan - box), logged))
        css = browser.evaluate(
            "(() => { const s = getComputedStyle(document.getElementById('canvas')); return [s.width, s.imageRendering]; })()")
        run.check("a tileset's picture is shown at a whole scale without smoothing",
                  css == ["%dpx" % PICTURE[0], "pixelated"], str(css))

        for name, why in (("kv-text-tiles.png", "it is not an image the page can read"),
                          ("kv-odd-tiles.png", "it is 131 x 192 pixels: a tileset is 16 x 16 tiles")):
            open_page(browser, server, "?tileset=" + name)
            said = "Error! Unable to load tileset '%s'." % name
            named = browser.wait_for("document.getElementById('fault').textContent.includes(%r)" % why, 60)
            text = browser.evaluate("document.getElementById('fault').textContent")
            run.check("a bad tileset %s is named on the page with why" % name, named and said in text, repr(text))
    finally:
        server.close()
        shutil.rmtree(scratch, ignore_errors=True)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--page", default="build-web/kavrin")
    parser.add_argument("--desktop", default="build", help="the desktop build holding cross-system/kavrin-won.kvrec")
    parser.add_argument("--shots", default=os.path.join(SOURCE, "docs", "screenshots"),
                        help="the folder of the desktop's start-screen.png and level-1.png")
    parser.add_argument("--save-shots", help="a folder to write the page's web-start-screen.png and web-level-1.png in")
    args = parser.parse_args()

    run = Run()
    recording = os.path.join(args.desktop, "cross-system", "kavrin-won.kvrec")
    if not os.path.exists(recording):
        recording = None
    folder = serve_folder(args.page, recording)
    server = Server(folder)
    browser = Browser(*PICTURE)
    scratch = tempfile.mkdtemp(prefix="kv-web-shots-")
    try:
        print("Page weight:")
        weight = page_weight(args.page)
        print("  %d bytes gzipped in all" % weight)
        run.check("the page weighs at most 2 MB compressed", weight <= 2 * 1024 * 1024, "%d bytes" % weight)

        # The start screen.
        open_page(browser, server)
        shown = browser.wait_for("kvPage.frames > 30", 60)
        first = browser.evaluate("kvPage.firstFrameAt")
        run.check("the start screen is drawn", shown)
        print("Time from navigation to the first frame: %.0f ms" % (first or -1))
        frames_before = browser.evaluate("kvPage.frames")
        browser.pump(5)
        rate = (browser.evaluate("kvPage.frames") - frames_before) / 5.0
        print("Frames a second on the start screen: %.1f" % rate)
        start_shot = os.path.join(scratch, "start-screen.png")
        shoot(browser, start_shot)
        desktop_start = Image.open(os.path.join(args.shots, "start-screen.png"))
        page_start = Image.open(start_shot)
        agreement, desktop_cells, page_cells = cell_agreement(desktop_start, page_start)
        differing = pixel_difference(desktop_start, page_start)
        print("Start screen: %d lit cells on the desktop, %d in the page, %.1f%% alike; %d of %d pixels differ"
              % (desktop_cells, page_cells, 100 * agreement, differing, PICTURE[0] * PICTURE[1]))
        run.check("the start screen's cells are the desktop's, in the same places", agreement >= 0.97,
                  "%.1f%% of lit cells alike" % (100 * agreement))
        run.check("the start screen shows its frame's corners", all(
            max(page_start.convert("RGB").getpixel((x, y))) >= LIT
            for x, y in [(22, 423), (682, 423), (22, 855), (682, 855)]))

        # P starts level 1.
        browser.key(*KEY_P)
        browser.pump(2)
        level_shot = os.path.join(scratch, "level-1.png")
        shoot(browser, level_shot)
        page_level = Image.open(level_shot)
        after, _, _ = cell_agreement(page_start, page_level)
        desktop_level = Image.open(os.path.join(args.shots, "level-1.png"))
        level_agreement, desktop_level_cells, page_level_cells = cell_agreement(desktop_level, page_level)
        print("Level 1: %d lit cells on the desktop, %d in the page, %.1f%% alike; %d pixels differ"
              % (desktop_level_cells, page_level_cells, 100 * level_agreement,
                 pixel_difference(desktop_level, page_level)))
        run.check("P leaves the start screen", after < 0.5, "%.1f%% of cells as before" % (100 * after))
        run.check("level 1 shows the desktop's level 1", level_agreement >= 0.8,
                  "%.1f%% of lit cells alike (the hero moved on the desktop's)" % (100 * level_agreement))
        browser.key(*KEY_Q)
        run.check("Q ends the game and the page says so", browser.wait_for("kvPage.exitStatus === 0", 30))
        size = browser.evaluate("Module.FS.stat('/session.kvrec').size")
        run.check("the game's recording can be downloaded from the page",
                  browser.evaluate("!!document.querySelector('#status a[download=\"kavrin-session.kvrec\"]')")
                  and size > 0, "%s bytes" % size)

        # The desktop's recording of a whole game won, replayed in the page's window.
        if recording:
            with open(recording + ".line") as f:
                expected = f.read().strip()
            started = time.time()
            open_page(browser, server, "?replay=won.kvrec")
            ended = browser.wait_for("kvPage.exitStatus !== null", 400)
            seconds = time.time() - started
            frames = int(re.search(r"(\d+) frames", expected).group(1))
            said = [text for _, text in browser.console if text.startswith("replay:")]
            run.check("the desktop's whole game won replays with every frame matched",
                      ended and browser.evaluate("kvPage.exitStatus") == 0 and said == [expected],
                      "%s in %.0f s (%.1f frames a second)" % (said, seconds, frames / seconds))
        else:
            run.check("the desktop's recording of a whole game won is there to replay", False,
                      "run make test first: it leaves " + os.path.join(args.desktop, "cross-system", "kavrin-won.kvrec"))

        check_console_page(run, browser, os.path.dirname(os.path.abspath(args.page)))
        check_tileset_page(run, browser, os.path.dirname(os.path.abspath(args.page)))

        # A missing file is named on the page.
        for missing in ("kv-font.ttf", "hero.txt"):
            open_page(browser, server, "?without=" + missing)
            named = browser.wait_for("document.getElementById('fault').textContent.includes(%r)" % missing, 60)
            text = browser.evaluate("document.getElementById('fault').textContent")
            run.check("a missing %s is named on the page" % missing, named, repr(text))

        errors = [e for e in browser.errors if e]
        run.check("no page threw an error", not errors, "; ".join(errors))
        if args.save_shots:
            os.makedirs(args.save_shots, exist_ok=True)
            shutil.copy(start_shot, os.path.join(args.save_shots, "web-start-screen.png"))
            shutil.copy(level_shot, os.path.join(args.save_shots, "web-level-1.png"))
    finally:
        browser.close()
        server.close()
        shutil.rmtree(folder, ignore_errors=True)
        shutil.rmtree(scratch, ignore_errors=True)
    print("%d passed, %d failed" % (run.passed, run.failed))
    return 1 if run.failed else 0


if __name__ == "__main__":
    sys.exit(main())
