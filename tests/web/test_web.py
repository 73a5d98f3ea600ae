#!/usr/bin/python3
"""The page in a real browser: headless Chromium (SwiftShader's WebGL 2) driven over
the DevTools protocol.

  test_web.py --page build-web/kavrin [--examples build-web/examples] --desktop build
              [--shots docs/screenshots] [--save-shots DIR]

Checks that the start screen shows the desktop's cells in the desktop's places, that
P starts level 1, that the desktop's recording of a whole game won replays with every
frame matched, that a missing file is named on the page, and that no page throws an
error; prints the page's weight, its time to the first frame and the frames a second
it holds. With --examples, checks that each example's page draws where the example
draws and answers its keys or the pointer. Ends with the line 'N passed, N failed'."""

import argparse
import base64
import gzip
import json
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


def build_web_target(run, build, target, name):
    """Makes a test page on demand; the check named name says whether it was made."""
    made = subprocess.run(["cmake", "--build", build, "--target", target, "-j", "2"],
                          stdout=subprocess.PIPE, stderr=subprocess.STDOUT, universal_newlines=True)
    run.check(name, made.returncode == 0, made.stdout[-2000:] if made.returncode else "")
    return made.returncode == 0


def open_and_shoot(run, browser, server, scratch, name):
    """Opens a test page with the console emptied, checks that it draws, lets it
    tell its log, and returns its picture."""
    browser.console.clear()
    open_page(browser, server)
    run.check("the %s page draws" % name, browser.wait_for("kvPage.frames > 5", 60))
    browser.pump(1.5)  # the page tells its log once a second
    shot = os.path.join(scratch, name.replace(" ", "-") + ".png")
    shoot(browser, shot)
    return Image.open(shot).convert("RGB")


def check_console_page(run, browser, build):
    """A page drawing a console of known cells, its pixels read back."""
    if not build_web_target(run, build, CONSOLE_PAGE_TARGET, "the console cells page is made"):
        return
    server = Server(os.path.join(build, "web-tests", "console-cells"))
    scratch = tempfile.mkdtemp(prefix="kv-web-console-")
    try:
        picture = open_and_shoot(run, browser, server, scratch, "console cells")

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


# A phone held upright, in CSS pixels.
PHONE = (390, 844)
# GLFW's numbers of the keys behind Kavrin's touch buttons.
GLFW_A, GLFW_D, GLFW_SPACE = 65, 68, 32
# Level 1's hero stands at about x 453 in the picture; against the wall on his right, at 676.
WALL_ON_THE_RIGHT = 670


def wait_frames(browser, count):
    """Lets the page draw count more frames."""
    target = browser.evaluate("kvPage.frames") + count
    return browser.wait_for("kvPage.frames >= %d" % target, 60)


def shoot_canvas(browser, path):
    """The canvas alone, at the picture's own size whatever the page's scale."""
    browser.evaluate("document.getElementById('notice').style.display = 'none'")
    browser.pump(0.2)
    x, y, width, height = browser.evaluate(
        "(() => { const r = canvas.getBoundingClientRect(); return [r.left, r.top, r.width, r.height]; })()")
    data = browser.call("Page.captureScreenshot", format="png",
                        clip={"x": x, "y": y, "width": width, "height": height, "scale": PICTURE[0] / width})["data"]
    with open(path, "wb") as f:
        f.write(base64.b64decode(data))
    picture = Image.open(path).convert("RGB")
    if picture.size != PICTURE:
        picture = picture.resize(PICTURE, Image.BILINEAR)
    return picture


def hero_place(picture):
    """The middle of the hero's green pixels (the only green the level shows), or None."""
    pixels = picture.load()
    green = [(x, y) for y in range(picture.size[1]) for x in range(picture.size[0])
             if pixels[x, y][1] > 150 and pixels[x, y][0] < 100 and pixels[x, y][2] < 100]
    if not green:
        return None
    return (sum(x for x, _ in green) / len(green), sum(y for _, y in green) / len(green))


# Installs a watcher of every frame the page draws that notes the middle of the
# hero's green pixels (as hero_place finds them) in kvPage.heroPlaces.
WATCH_THE_HERO = """(() => {
  kvPage.heroPlaces = [];
  let pixels = null;
  kvPage.onFrame = (gl) => {
    const width = gl.drawingBufferWidth, height = gl.drawingBufferHeight;
    if (!pixels || pixels.length !== width * height * 4) pixels = new Uint8Array(width * height * 4);
    gl.readPixels(0, 0, width, height, gl.RGBA, gl.UNSIGNED_BYTE, pixels);
    let count = 0, sumX = 0, sumY = 0;
    for (let y = 0; y < height; y++)
      for (let x = 0; x < width; x++) {
        const i = (y * width + x) * 4;
        if (pixels[i + 1] > 150 && pixels[i] < 100 && pixels[i + 2] < 100) {
          count++; sumX += x; sumY += height - 1 - y;
        }
      }
    kvPage.heroPlaces.push(count ? [sumX / count * 700 / width, sumY / count * 1536 / height] : null);
  };
})()"""


def button_centres(browser):
    """Each touch button's label and middle, in CSS pixels."""
    return dict(browser.evaluate(
        "Array.from(document.querySelectorAll('#touch button'), (b) => {"
        " const r = b.getBoundingClientRect(); return [b.textContent, [r.left + r.width / 2, r.top + r.height / 2]]; })"))


def touch(browser, kind, *points, first=0):
    """Fingers at the points given, numbered from first in the list's order (a
    touchEnd lifts the fingers it names, or all when it names none)."""
    browser.call("Input.dispatchTouchEvent", type=kind,
                 touchPoints=[{"x": x, "y": y, "id": first + i} for i, (x, y) in enumerate(points)])


def touch_held(browser):
    return sorted(browser.evaluate("kvPage.touchControls.held()"))


def check_no_touch_controls(run, browser):
    """Without a touch screen the page is the desktop's: no buttons, the canvas the whole window."""
    state = browser.evaluate(
        "[getComputedStyle(document.getElementById('touch')).display,"
        " document.documentElement.classList.contains('touch'), canvas.style.width, canvas.style.height]")
    run.check("without a touch screen the page shows no touch buttons",
              state == ["none", False, "%dpx" % PICTURE[0], "%dpx" % PICTURE[1]], str(state))


def check_touch_layout(run, browser, held_as):
    layout = browser.evaluate(
        "(() => { const box = (e) => { const r = e.getBoundingClientRect(); return [r.left, r.top, r.right, r.bottom]; };"
        " return {canvas: box(canvas), buttons: Array.from(document.querySelectorAll('#touch button'),"
        " (b) => [b.textContent].concat(box(b))), width: innerWidth, height: innerHeight}; })()")
    left, top, right, bottom = layout["canvas"]
    labels = [b[0] for b in layout["buttons"]]
    clear = all(b[2] >= bottom or b[4] <= top or b[1] >= right or b[3] <= left for b in layout["buttons"])
    inside = all(b[1] >= 0 and b[2] >= 0 and b[3] <= layout["width"] and b[4] <= layout["height"]
                 for b in layout["buttons"])
    shape = (right - left) / (bottom - top)
    run.check("on a phone held %s the touch buttons show, clear of the picture and on the screen" % held_as,
              labels == ["◀", "▶", "P", "Q", "Jump"] and clear and inside
              and abs(shape - PICTURE[0] / PICTURE[1]) < 0.01 and (bottom - top) >= 0.8 * layout["height"],
              json.dumps(layout, ensure_ascii=False))


def check_touch_play(run, browser, desktop_level, scratch):
    """Kavrin played with the touch buttons: a tap on P, a walk, a jump at once."""
    button = button_centres(browser)
    start = shoot_canvas(browser, os.path.join(scratch, "phone-start.png"))
    touch(browser, "touchStart", button["P"])
    wait_frames(browser, 2)
    touch(browser, "touchEnd")
    wait_frames(browser, 45)
    level = shoot_canvas(browser, os.path.join(scratch, "phone-level-1.png"))
    after, _, _ = cell_agreement(start, level)
    alike, _, _ = cell_agreement(desktop_level, level)
    run.check("a tap on the P button starts level 1", after < 0.5 and alike >= 0.8,
              "%.1f%% of cells as the start screen's, %.1f%% as the desktop's level 1" % (100 * after, 100 * alike))

    # A short walk, so that the hero stops where he was let go, not at the wall on his right.
    before = hero_place(level)
    touch(browser, "touchStart", button["▶"])
    wait_frames(browser, 5)
    held_walking = touch_held(browser)
    touch(browser, "touchEnd")
    wait_frames(browser, 5)
    stopped = hero_place(shoot_canvas(browser, os.path.join(scratch, "phone-stopped.png")))
    wait_frames(browser, 20)
    still = hero_place(shoot_canvas(browser, os.path.join(scratch, "phone-still.png")))
    run.check("holding the ▶ button walks the hero right and letting go stops him",
              held_walking == [GLFW_D] and None not in (before, stopped, still)
              and stopped[0] > before[0] + 10 and stopped[0] < WALL_ON_THE_RIGHT and stopped == still
              and touch_held(browser) == [],
              "keys %s held; hero at %s, then %s and %s let go" % (held_walking, before, stopped, still))

    # Two fingers: walking back left while the jump charges, then the jump's finger lifted alone.
    touch(browser, "touchStart", button["◀"], button["Jump"])
    wait_frames(browser, 6)
    both = touch_held(browser)
    touch(browser, "touchEnd", button["Jump"], first=1)
    walking_only = touch_held(browser)
    # The jump's top: the hero's highest place in each of the next 30 frames,
    # read as each is drawn, however slowly the shots would come.
    browser.evaluate(WATCH_THE_HERO)
    wait_frames(browser, 30)
    watched = browser.evaluate("kvPage.onFrame = null, kvPage.heroPlaces")
    air = min((place for place in watched if place), key=lambda place: place[1], default=(0.0, 0.0))
    touch(browser, "touchEnd")
    run.check("two fingers walk and charge a jump at once; the hero jumps as the jump's finger lifts",
              both == sorted([GLFW_A, GLFW_SPACE]) and walking_only == [GLFW_A]
              and stopped is not None and air[1] < stopped[1] - 10 and air[0] < stopped[0],
              "keys %s then %s; hero at %s, then %s at the jump's top" % (both, walking_only, stopped, air))

    # Every way a key lets go without its finger lifting.
    releases = []
    touch(browser, "touchStart", button["▶"])
    touch(browser, "touchMove", (PHONE[0] / 2, 100))
    releases.append(("a finger sliding off", touch_held(browser)))
    touch(browser, "touchEnd")
    touch(browser, "touchStart", button["◀"], button["Jump"])
    touch(browser, "touchCancel")
    releases.append(("a cancelled touch", touch_held(browser)))
    touch(browser, "touchStart", button["◀"])
    browser.evaluate("window.dispatchEvent(new Event('blur'))")
    releases.append(("a lost focus", touch_held(browser)))
    touch(browser, "touchEnd")
    run.check("a finger sliding off, a cancelled touch and a lost focus let the keys go",
              all(held == [] for _, held in releases), str(releases))

    # A phone's browser starts sound only from a gesture, and takes a touch as one as it
    # ends. Twice: emscripten's own start, once on the first touch of the picture, is spent.
    contexts = browser.evaluate("kvPage.audioContexts.length")
    started = []
    for _ in range(2):
        browser.evaluate("Promise.all(kvPage.audioContexts.map((c) => c.suspend()))")
        suspended = browser.wait_for("kvPage.audioContexts.every((c) => c.state === 'suspended')", 10)
        touch(browser, "touchStart", (PHONE[0] / 2, 100))
        touch(browser, "touchEnd")
        started.append(suspended and browser.wait_for("kvPage.audioContexts.every((c) => c.state === 'running')", 10))
    run.check("the game's sound, held back, starts as a finger lifts from the screen",
              contexts >= 1 and all(started), "%s audio contexts, started %s" % (contexts, started))

    touch(browser, "touchStart", button["Q"])
    touch(browser, "touchEnd")
    run.check("the Q button ends the game", browser.wait_for("kvPage.exitStatus === 0", 30))


def turn_phone(browser, width, height):
    browser.call("Emulation.setDeviceMetricsOverride", width=width, height=height, deviceScaleFactor=1, mobile=True)
    browser.wait_for("innerWidth === %d && canvas.getBoundingClientRect().height <= %d" % (width, height), 10)


def check_phone(run, server, desktop_level):
    """The page on a phone held upright: touch emulated, the buttons tapped and held."""
    browser = Browser(*PHONE)
    scratch = tempfile.mkdtemp(prefix="kv-web-phone-")
    try:
        turn_phone(browser, *PHONE)
        browser.call("Emulation.setTouchEmulationEnabled", enabled=True, maxTouchPoints=5)
        open_page(browser, server)
        drawn = browser.wait_for("kvPage.frames > 30", 60)
        run.check("the page plays on a phone", drawn)
        if drawn:
            check_touch_layout(run, browser, "upright")
            turn_phone(browser, *reversed(PHONE))
            check_touch_layout(run, browser, "across")
            turn_phone(browser, *PHONE)
            check_touch_play(run, browser, desktop_level, scratch)
        errors = [e for e in browser.errors if e]
        run.check("the page on a phone threw no error", not errors, "; ".join(errors))
    finally:
        browser.close()
        shutil.rmtree(scratch, ignore_errors=True)

AUDIO_PAGE_TARGET = "kv-audio-page"
AUDIO_SOURCE_LINE = re.compile(r"audio (\w+): source (\d+) (\w+) looping (\d): (\d+) Hz, (\d+) channels, "
                               r"(\d+) bits, (\d+) bytes")
CUT_OGG_LINE = ("Unable to load music from file. (cut.ogg: it is cut short: its last page does not end "
                "the stream)")
NOT_A_SOUND_LINE = "Unable to load from file (noise.ogg: it cannot be decoded)"


def logged_lines(browser):
    """The page's log as told to the console, a line an entry."""
    lines = []
    for _, text in browser.console:
        if text.startswith("[log] "):
            lines.extend(text[len("[log] "):].splitlines())
    return lines


def wait_for_line(browser, line, seconds):
    """Waits until the page's log holds the line; False on time-out."""
    end = time.time() + seconds
    while time.time() < end:
        if line in logged_lines(browser):
            return True
        browser.pump(0.2)
    return False


def check_audio_page(run, browser, build):
    """A page playing Ogg Vorbis and WAV sounds and music, OpenAL's sources read back."""
    import audio_files
    if not build_web_target(run, build, AUDIO_PAGE_TARGET, "the audio page is made"):
        return
    server = Server(os.path.join(build, "web-tests", "audio"))
    try:
        browser.console.clear()
        open_page(browser, server)
        done = wait_for_line(browser, "audio done", 60)
        lines = logged_lines(browser)
        sources = {}
        for line in lines:
            found = AUDIO_SOURCE_LINE.search(line)
            if found:
                when, source, state, looping, rate, channels, bits, size = found.groups()
                sources.setdefault(when, {})[int(source)] = (state, int(looping), int(rate), int(channels),
                                                             int(bits), int(size))
        started = sources.get("started", {})
        # What each file holds, as OpenAL must hold it: 16-bit samples, every frame.
        expected = sorted((rate, channels, 16, frames * channels * 2)
                          for _, channels, rate, frames, _ in audio_files.SOUNDS)
        held = sorted(shape[2:] for shape in started.values())
        run.check("Ogg Vorbis and WAV sounds and music reach OpenAL whole, at their rates",
                  done and held == expected, "expected %s, OpenAL holds %s" % (expected, held))
        run.check("each sound and the music play, the music alone looping",
                  sorted((state, looping) for state, looping, *_ in started.values())
                  == [("playing", 0), ("playing", 0), ("playing", 1)], str(started))
        tune = [source for source, shape in started.items() if shape[1] == 1]
        later = sources.get("later", {})
        paused = sources.get("paused", {})
        run.check("the looping Ogg music still plays past its end, pauses and plays again",
                  len(tune) == 1 and later.get(tune[0], ("",))[0] == "playing"
                  and paused.get(tune[0], ("",))[0] == "paused"
                  and "audio paused: tune playing 0" in lines and "audio resumed: tune playing 1" in lines,
                  "later %s, paused %s" % (later, paused))
        fault = browser.evaluate("document.getElementById('fault').textContent")
        run.check("an Ogg file cut short and one that is no sound are named as on the desktop",
                  CUT_OGG_LINE in lines and NOT_A_SOUND_LINE in lines
                  and "Error: Could not load music from cut.ogg" in fault,
                  "log %s; page %r" % ([line for line in lines if "Unable" in line], fault))
    finally:
        server.close()

# The examples' pages, each built against the installed kv for the browser.
EXAMPLES = ("spark", "catch", "bricks", "dungeon")
KEY_D = ("KeyD", "d", 68)


class ExamplePage:
    """An example's page open in the browser, its picture read back in picture pixels."""

    def __init__(self, browser, server, name, scratch):
        self.browser, self.name, self.scratch = browser, name, scratch
        browser.errors.clear()
        browser.console.clear()
        browser.open(server.url(name + "/index.html"))
        self.drawn = browser.wait_for("kvPage.frames > 10", 60)
        self.picture_size = tuple(browser.evaluate("(c => [c.width, c.height])(Module.canvas)") or (0, 0))
        box = browser.evaluate("(r => [r.left, r.top, r.width, r.height])(Module.canvas.getBoundingClientRect())")
        self.box = box or (0, 0, 1, 1)

    def page_point(self, x, y):
        """The page pixel over the picture pixel (x, y)."""
        left, top, width, height = self.box
        return (left + x * width / self.picture_size[0], top + y * height / self.picture_size[1])

    def picture(self):
        """What the canvas shows, scaled back to the picture's own pixels."""
        path = os.path.join(self.scratch, self.name + ".png")
        shoot(self.browser, path)
        left, top, width, height = self.box
        shot = Image.open(path).convert("RGB")
        return shot.crop((round(left), round(top), round(left + width), round(top + height))).resize(
            self.picture_size, Image.NEAREST)

    def fault(self):
        return self.browser.evaluate("document.getElementById('fault').textContent")


def pixels_where(picture, box, test):
    """The (x, y) of the pixels in box (left, top, right, bottom) whose colour passes test."""
    left, top, right, bottom = box
    pixels = picture.load()
    return [(x, y) for y in range(top, bottom) for x in range(left, right) if test(pixels[x, y])]


def middle_x(points):
    return sum(x for x, _ in points) / len(points) if points else -1


def green(p):
    return p[1] > 2 * LIT and p[0] < p[1] // 2 and p[2] < p[1] // 2


def lit(p):
    return max(p) > LIT


def check_spark(run, page):
    # The wall, a row of blue '=' 61 cells wide, is row 50 of 16-pixel rows, across the middle.
    wall = pixels_where(page.picture(), (100, 800, 600, 816), lambda p: p[2] > 2 * LIT and p[2] > 2 * p[0])
    run.check("spark's page draws its wall across the middle", len(wall) > 300, "%d blue pixels" % len(wall))
    ended = page.browser.wait_for("kvPage.exitStatus !== null", 60)
    page.browser.pump(0.5)
    told = [text for _, text in page.browser.console if "spark: ran 300 frames" in text]
    run.check("spark ends after its 300 frames, its log told to the console",
              ended and page.browser.evaluate("kvPage.exitStatus") == 0 and told,
              "status %s, log %s" % (page.browser.evaluate("kvPage.exitStatus"), told))


def check_catch(run, page):
    # The paddle, green '[=======]', rides row 90 of 16-pixel rows.
    band = (0, 1440, page.picture_size[0], 1456)
    start = middle_x(pixels_where(page.picture(), band, green))
    page.browser.key(*KEY_D, hold=0.6)
    keyed = middle_x(pixels_where(page.picture(), band, green))
    page.browser.mouse("mouseMoved", *page.page_point(60, 700))
    page.browser.pump(0.5)
    pointed = middle_x(pixels_where(page.picture(), band, green))
    run.check("catch's paddle is drawn, D moves it right and the pointer takes it left",
              start > 0 and keyed > start + 20 and 0 < pointed < 120,
              "paddle's middle at x %.0f, %.0f after D, %.0f with the pointer at x 60" % (start, keyed, pointed))
    page.browser.key(*KEY_Q)
    run.check("Q ends catch and its recording can be downloaded",
              page.browser.wait_for("kvPage.exitStatus === 0", 30) and page.browser.evaluate(
                  "!!document.querySelector('#status a[download=\"catch-session.kvrec\"]')"))


def check_bricks(run, page):
    width = page.picture_size[0]
    picture = page.picture()
    # Five rows of bricks below the scores; the paddle on the row 2 above the bottom (18-pixel rows).
    bricks = pixels_where(picture, (0, 90, width, 180), lit)
    # The page shows the picture scaled down: the pointer is still where it points.
    band = (0, 504, width, 522)
    followed = []
    for x in (300, width - 300):
        page.browser.mouse("mouseMoved", *page.page_point(x, 300))
        page.browser.pump(0.5)
        followed.append((x, middle_x(pixels_where(page.picture(), band, lit))))
    run.check("bricks draws its bricks with its own font", len(bricks) > 5000, "%d lit pixels" % len(bricks))
    run.check("bricks' paddle follows the pointer, centred under it", all(abs(x - at) < 24 for x, at in followed),
              "pointer at x, paddle's middle: %s" % followed)


def check_dungeon(run, page):
    # The labels' paper turns from violet-grey to brown under the pointer.
    def brown(p):
        return abs(p[0] - 90) <= 8 and abs(p[1] - 60) <= 8 and abs(p[2] - 20) <= 8

    # Rest, Fight and Quit are centred on (6, 19.5), (16, 19.5) and (26, 19.5) in 14 × 28-pixel cells.
    labels = (0, 18 * 28, 30 * 14, page.picture_size[1])
    before = pixels_where(page.picture(), labels, brown)
    page.browser.mouse("mouseMoved", *page.page_point(6 * 14, 19.5 * 28))
    page.browser.pump(0.5)
    under = pixels_where(page.picture(), labels, brown)
    run.check("the dungeon's label lights up under the pointer", not before and len(under) > 200,
              "%d brown pixels before, %d with the pointer on Rest" % (len(before), len(under)))
    page.browser.click(*page.page_point(26 * 14, 19.5 * 28))
    run.check("a click on the dungeon's Quit ends it", page.browser.wait_for("kvPage.exitStatus === 0", 30),
              "status %s" % page.browser.evaluate("kvPage.exitStatus"))


def check_examples(run, browser, examples):
    """Each example's page draws where the example draws, answers it keys or the
    pointer, throws no error and names no fault."""
    server = Server(examples)
    scratch = tempfile.mkdtemp(prefix="kv-web-examples-")
    checks = {"spark": check_spark, "catch": check_catch, "bricks": check_bricks, "dungeon": check_dungeon}
    try:
        for name in EXAMPLES:
            print("%s's page weight:" % name)
            print("  %d bytes gzipped in all" % page_weight(os.path.join(examples, name)))
            page = ExamplePage(browser, server, name, scratch)
            run.check("%s's page draws its first frames" % name, page.drawn,
                      "first frame at %s ms" % browser.evaluate("kvPage.firstFrameAt"))
            if page.drawn:
                checks[name](run, page)
            fault = page.fault()
            errors = [e for e in browser.errors if e]
            run.check("%s's page throws no error and names no fault" % name, not errors and not fault,
                      "; ".join(errors) + repr(fault))
    finally:
        server.close()
        shutil.rmtree(scratch, ignore_errors=True)


TILESET_PAGE_TARGET = "kv-tileset-page"
TILE = (8, 16)
POINTER_IN_TILES = "Cells of 8 x 16 pixels: the pointer at (20.5, 70.5) is in cell (2, 4)."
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
        picture = open_and_shoot(run, browser, server, scratch, "tileset")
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
        pointed = [text for _, text in browser.console if POINTER_IN_TILES in text]
        run.check("the pointer counts cells as the tiles are drawn", len(pointed) == 1, str(pointed))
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
    parser.add_argument("--examples", help="the folder of the examples' pages (build-web/examples)")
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
        check_no_touch_controls(run, browser)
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
        check_phone(run, server, desktop_level)
        check_audio_page(run, browser, os.path.dirname(os.path.abspath(args.page)))
        check_tileset_page(run, browser, os.path.dirname(os.path.abspath(args.page)))

        # A missing file is named on the page.
        for missing in ("kv-font.ttf", "hero.txt"):
            open_page(browser, server, "?without=" + missing)
            named = browser.wait_for("document.getElementById('fault').textContent.includes(%r)" % missing, 60)
            text = browser.evaluate("document.getElementById('fault').textContent")
            run.check("a missing %s is named on the page" % missing, named, repr(text))

        errors = [e for e in browser.errors if e]
        run.check("no page threw an error", not errors, "; ".join(errors))
        if args.examples:
            check_examples(run, browser, args.examples)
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
