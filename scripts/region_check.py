"""What the checks of an effect's controls and gestures in the window have in common: each case
starts Vantor on a virtual X server with a still picture as the source (`--source-picture`) and one
effect open (`--open-effect`), waits until the screen holds still, and then plays its steps: a click,
a double click, a drag, a ctrl + wheel pinch or an alt + drag spread with xdotool. After each step it
polls the screen until every region of the step shows what it must, compared with the screen just
before the step (or the case's first screen, or a colour):

  same     the region is as it was, within noise: the step must not touch it;
  changed  a share of the region changed: more than three tenths unless the case says (a line
           across a thin region changes less of it);
  colour   the region's mean colour is the given one;
  back     the region is as it was on the case's first screen;
  has      a share of the region's pixels is near the given colour (a line drawn in it);
  rescaled the region's rows cross a tenth more or fewer edges than before, one at least (a
           pattern's scale changed);
  tall-as-before  the picture repeats down the region's middle column at the same distance as
           before, within 4 pixels (tiles as tall as they were);
  emptier  more of the region shows the black behind the look than before (dots pushed away);
  as-full  as much of it as before shows black, within noise (dots that move but stay);
  bands    the count of times the red falls back along the region's middle row (the copies a
           nesting warp shows of the coordinate picture) differs from the count before;
  bands-back  that count is the case's first one again;
  a function  called with (what, region, before, first, shot): a check of the case's own, which
           answers whether the region holds and what it shows.

So each step asserts its outcome where the control acts and that the rest stayed as it was; a step
whose regions never all hold by the deadline fails the case with what they showed last. Screenshots
of every step are written as PNG to the output folder."""
import math
import os
import struct
import subprocess
import tempfile
import time
import zlib

import app_check as check

W, H = check.WIDTH, check.HEIGHT

# A pixel counts as changed when a channel moved by more than this.
CHANGE = 24
# Regions are sampled on a grid of this step (screen pixels).
SAMPLE_STEP = 4


# --- the pictures the cases show, at the window's size; the effect shows them filling its area

def write_png(path: str, colour_at):
    rows = bytearray()
    for y in range(H):
        rows.append(0)
        for x in range(W):
            rows += bytes(colour_at(x, y))

    def chunk(kind: bytes, data: bytes) -> bytes:
        return struct.pack('>I', len(data)) + kind + data + struct.pack('>I', zlib.crc32(kind + data))

    header = struct.pack('>IIBBBBB', W, H, 8, 2, 0, 0, 0)
    with open(path, 'wb') as out:
        out.write(b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', header) + chunk(b'IDAT', zlib.compress(bytes(rows), 6))
                  + chunk(b'IEND', b''))


def landscape(x: int, y: int):
    """Something like a photograph: a sky over a field, a sun round (1000, 180) and a house from
    (244, 360) to (556, 620), the tool tests' landscape drawn four times its size across, without
    its grain (which edge-finding looks would draw as lines all over a picture this size)."""
    u, v = x / 4, y * 180 / H
    if math.hypot(u - 250, v - 40) < 22:
        return 255, 230, 120
    if 60 < u < 140 and 80 < v < 140:
        return 170, 60, 40
    if v < 100:
        return 90 + int(v), 140 + int(v), 230
    return 50 + int(u) // 8, 150 - int(v - 100), 40


# Six bars of clear hues side by side.
BARS = [(220, 40, 40), (230, 210, 40), (40, 190, 60), (40, 200, 210), (50, 60, 220), (200, 50, 200)]
BAR_WIDTH = W // len(BARS)


def bars(x: int, y: int):
    return BARS[min(x // BAR_WIDTH, len(BARS) - 1)]


def bar_region(index: int, top: int = 200, height: int = 480):
    """The middle of a bar, clear of its edges and of the tip a look shows at the top at first."""
    return (index * BAR_WIDTH + 30, top, BAR_WIDTH - 60, height)


def coordinates(x: int, y: int):
    """Red counts the columns and green the rows, so that a warp shows where it took each pixel from."""
    return x * 255 // (W - 1), y * 255 // (H - 1), 128


PICTURES = {'landscape': landscape, 'bars': bars, 'coordinates': coordinates}


# --- the strip of variants and controls along the bottom of a landscape screen

ITEM_WIDTH, ITEM_HEIGHT, ITEM_STEP, FIRST_ITEM_X, STRIP_BOTTOM = 60, 40, 76, 8, 5
# Above the strip: the part of the screen that shows only the effect.
PICTURE_BOTTOM = H - STRIP_BOTTOM - ITEM_HEIGHT - 10


def item_centre(item: int, left_side_count: int = 10000):
    """Items up to `left_side_count` run from the left end, the rest from the right end inwards."""
    if item < left_side_count:
        x = FIRST_ITEM_X + ITEM_STEP * item
    else:
        x = W - ITEM_STEP * (item - left_side_count + 1) + FIRST_ITEM_X
    return x + ITEM_WIDTH // 2, H - STRIP_BOTTOM - ITEM_HEIGHT // 2


# --- what the cases do

def xdotool(*words):
    subprocess.run(['xdotool', *map(str, words)], check=True)


# Where the open effect draws, read from the dump once the case's first screen shows: the cases'
# points and regions are the picture's, and land where the effect shows that picture.
area = None


def on_screen(x, y):
    return area.picture_point(x, y) if area else (x, y)


def click_screen(x, y, count=1):
    # Two clicks closer together than the multi-tap time (350 ms) are one double tap.
    xdotool('mousemove', x, y, 'click', '--repeat', count, '--delay', 120, 1)


def click(x, y, count=1):
    """A click on the picture's pixel (x, y)."""
    click_screen(*on_screen(x, y), count)


def click_item(item: int, left_side_count: int = 10000):
    click_screen(*item_centre(item, left_side_count))


def drag(x1, y1, x2, y2, steps=12, alt=False):
    """The button pressed at the picture's x1 y1, moved in `steps` even steps to x2 y2 and let go
    there; with alt held, the window adds a second finger mirrored round the screen's centre (a
    spread)."""
    words = ['keydown', 'alt'] if alt else []
    words += ['mousemove', *on_screen(x1, y1), 'mousedown', 1]
    for i in range(1, steps + 1):
        words += ['mousemove', *on_screen(x1 + (x2 - x1) * i / steps, y1 + (y2 - y1) * i / steps)]
    words += ['mouseup', 1] + (['keyup', 'alt'] if alt else [])
    xdotool(*words)


def wheel_pinch(x, y, notches):
    """ctrl + wheel over the picture's x y: each notch up spreads by a tenth."""
    xdotool('mousemove', *on_screen(x, y), 'keydown', 'ctrl', 'click', '--repeat', notches, '--delay', 30, 4,
            'keyup', 'ctrl')


# --- comparing screens

def samples(region):
    """A grid over the region; a thin region is sampled at every pixel across, so a line in it counts."""
    left, top, width, height = region
    across_x = 1 if width <= 16 else SAMPLE_STEP
    across_y = 1 if height <= 16 else SAMPLE_STEP
    return [(x, y) for y in range(top, top + height, across_y) for x in range(left, left + width, across_x)]


def difference(a, b, region):
    """The mean change of the channels and the share of the pixels that changed."""
    points = samples(region)
    total, changed = 0, 0
    for x, y in points:
        deltas = [abs(p - q) for p, q in zip(a.rgb(x, y), b.rgb(x, y))]
        total += sum(deltas)
        changed += max(deltas) > CHANGE
    return total / (3 * len(points)), changed / len(points)


def mean_colour(shot, region):
    points = samples(region)
    sums = [0, 0, 0]
    for x, y in points:
        for c, value in enumerate(shot.rgb(x, y)):
            sums[c] += value
    return tuple(round(s / len(points)) for s in sums)


def near(a, b, distance=48):
    return all(abs(p - q) <= distance for p, q in zip(a, b))


def edges_crossed(shot, region):
    """How often neighbouring pixels along the region's rows differ clearly."""
    left, top, width, height = region
    count = 0
    for y in range(top, top + height, SAMPLE_STEP):
        last = shot.rgb(left, y)
        for x in range(left + 1, left + width):
            pixel = shot.rgb(x, y)
            count += not near(pixel, last, CHANGE)
            last = pixel
    return count


def repeat_down(shot, region):
    """The distance at which the region's middle column looks most like itself shifted down."""
    left, top, width, height = region
    column = [shot.rgb(left + width // 2, y) for y in range(top, top + height)]

    def unlike(lag):
        pairs = list(zip(column, column[lag:]))
        return sum(sum(abs(p - q) for p, q in zip(a, b)) for a, b in pairs) / len(pairs)

    return min(range(20, height // 2), key=unlike)


def black_share(shot, region):
    points = samples(region)
    return sum(max(shot.rgb(x, y)) < 30 for x, y in points) / len(points)


def falls_back(shot, region):
    left, top, width, height = region
    y = top + height // 2
    reds = [shot.rgb(x, y)[0] for x in range(left, left + width)]
    return sum(a - b > 16 for a, b in zip(reds, reds[1:]))


def holds(expectation, before, first, shot):
    """Whether the region shows what it must; also what it shows, for the message."""
    what, region, kind = expectation[:3]
    if area:
        region = area.picture_region(region)
    if callable(kind):
        return kind(what, region, before, first, shot)
    if kind == 'colour':
        wanted = expectation[3]
        shown = mean_colour(shot, region)
        return near(shown, wanted, 16), f'{what} shows {shown} (wanted {wanted})'
    if kind == 'has':
        wanted, least = expectation[3], expectation[4]
        points = samples(region)
        share = sum(near(shot.rgb(x, y), wanted) for x, y in points) / len(points)
        return share >= least, f'{what}: {share:.0%} near {wanted}'
    if kind == 'rescaled':
        was, now = edges_crossed(before, region), edges_crossed(shot, region)
        return abs(now - was) >= max(1, 0.1 * was), f'{what} crosses {now} edges, {was} before'
    if kind == 'tall-as-before':
        was, now = repeat_down(before, region), repeat_down(shot, region)
        return abs(now - was) <= 4, f'{what} repeats every {now} pixels down, {was} before'
    if kind in ('emptier', 'as-full'):
        was, now = black_share(before, region), black_share(shot, region)
        if kind == 'emptier':
            return now > was + 0.1, f'{what}: {now:.0%} black, {was:.0%} before'
        return abs(now - was) < 0.05, f'{what}: {now:.0%} black, {was:.0%} before'
    if kind in ('bands', 'bands-back'):
        was, now = falls_back(before if kind == 'bands' else first, region), falls_back(shot, region)
        if kind == 'bands':
            return now != was, f'{what}: {now} copies edges, {was} before'
        return now == was, f'{what}: {now} copies edges, {was} at first'
    mean, share = difference(before if kind != 'back' else first, shot, region)
    if kind == 'changed':
        # A line across a thin region changes a part of it only.
        least = expectation[3] if len(expectation) > 3 else 0.3
        return share > least, f'{what}: {share:.0%} changed'
    return mean < 3 and share < 0.02, f'{what}: mean change {mean:.1f}, {share:.0%} changed'


# How long the screen must hold still before a step: longer than the strip takes to come in and a
# slow settling look takes to come to rest.
STILL_SECONDS = 1.0


def wait_until_still(proc, deadline, region=(0, 0, W, PICTURE_BOTTOM)):
    """Polls until every screen for STILL_SECONDS has been the same as the first of them, within
    noise."""
    reference, since = None, None
    while time.monotonic() < deadline and proc.poll() is None:
        shot = check.screenshot()
        if not shot:
            continue
        mean, share = difference(reference, shot, region) if reference else (255, 1)
        if mean >= 1 or share >= 0.005:
            reference, since = shot, time.monotonic()
        elif time.monotonic() - since >= STILL_SECONDS:
            return shot
    raise check.CheckFailed('the screen never held still')


def dark_effect_shown(shot) -> bool:
    """For a look that leaves much of the screen black: the grid has gone and something shows."""
    return not check.grid_shown(shot) and shot.lit_fraction() > 0.2


# A look that never rests is taken once it has filled the screen, with as much black showing
# between its parts all along, for longer than the grid's transition and the strip's coming in take
# (dots that fly in first cover the picture bit by bit).
SETTLED_SECONDS = 1.5


def wait_until_settled(proc, deadline, region=(0, 0, W, PICTURE_BOTTOM)):
    since, black = None, None
    while time.monotonic() < deadline and proc.poll() is None:
        shot = check.screenshot()
        if not (shot and (check.effect_shown(shot) or dark_effect_shown(shot))):
            since = None
            continue
        now = black_share(shot, region)
        if since is None or abs(now - black) > 0.03:
            since, black = time.monotonic(), now
        elif time.monotonic() - since > SETTLED_SECONDS:
            return shot
    raise check.CheckFailed('the effect never filled the screen and settled')


def play(case, proc, out_dir, deadline):
    """The case's `still` says when the screen must hold still: before every step (True, the
    default), before the first only ('first': the steps set it moving), or never (False: the look
    never rests, and its regions compare what holds while it moves)."""
    global area
    name, steps, still = case['name'], case['steps'], case.get('still', True)
    area = check.effect_area(proc, deadline)
    if callable(steps):
        # Steps whose places depend on where the effect draws are made once that is known.
        steps = steps()
    first = before = wait_until_still(proc, deadline) if still else wait_until_settled(proc, deadline)
    first.write_png(os.path.join(out_dir, f'{name}-0.png'))
    for number, (what, action, expectations) in enumerate(steps, 1):
        action()
        said = []
        shot = None
        while time.monotonic() < deadline and proc.poll() is None:
            shot = check.screenshot()
            if not shot:
                continue
            results = [holds(e, before, first, shot) for e in expectations]
            said = [text for ok, text in results]
            if all(ok for ok, _ in results):
                break
        else:
            if shot:
                shot.write_png(os.path.join(out_dir, f'{name}-{number}-failed.png'))
            raise check.CheckFailed(f'{what}: ' + '; '.join(said))
        shot.write_png(os.path.join(out_dir, f'{name}-{number}.png'))
        print(f'{name}: {what}: ' + '; '.join(said), flush=True)
        if number < len(steps):
            before = wait_until_still(proc, deadline) if still is True else shot
    return f'{name}: {len(steps)} steps'


def run_cases(cases, app: str, out_dir: str) -> int:
    with tempfile.TemporaryDirectory(prefix='vantor-region-check-') as folder:
        return run_cases_in(cases, app, out_dir, folder)


def run_cases_in(cases, app: str, out_dir: str, folder: str) -> int:
    written = {}
    failures = 0
    for case in cases:
        picture = case['picture']
        if picture not in written:
            written[picture] = os.path.join(folder, f'{picture}.png')
            write_png(written[picture], PICTURES[picture])

        def scenario(proc, out, deadline, _first, case=case):
            return play(case, proc, out, deadline)

        failures += check.inside_display(
            app, out_dir, case['name'], scenario,
            arguments=['--source-picture', written[picture], '--open-effect', case['effect']],
            first_screen=(case.get('opened', check.effect_shown), f"{case['effect']} full screen",
                          f"{case['name']}-opened.png"))
    return 1 if failures else 0


def main(script: str, argv, cases) -> int:
    """The command line of a check: <vantor binary> [<output folder>] [<case name>...]; it runs
    itself again inside a virtual X server and there plays the cases (all, or the named ones)."""
    app = os.path.abspath(argv[1])
    rest = [a for a in argv[2:] if a != '--inside']
    out_dir = os.path.abspath(rest[0]) if rest else os.getcwd()
    chosen = rest[1:]
    if argv[-1] == '--inside':
        return run_cases([c for c in cases if not chosen or c['name'] in chosen], app, out_dir)
    os.makedirs(out_dir, exist_ok=True)
    return subprocess.call(['xvfb-run', '-a', '-s', f'-screen 0 {W}x{H}x24', 'python3', os.path.abspath(script),
                            app, out_dir, *chosen, '--inside'])
