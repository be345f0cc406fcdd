"""What the checks that use Vantor as a person would have in common: Vantor is started on a virtual
X server with a temporary home (a returning user's, see returning_home), each check waits for the
line "vantor: ready" and for the effect grid, then clicks and types with xdotool and watches the
screen. Every wait polls the screen until
its condition holds or a deadline passes. At the end Vantor must quit cleanly on SIGTERM."""
import json
import os
import re
import selectors
import shutil
import signal
import struct
import subprocess
import sys
import tempfile
import time
import zlib



def scaled(seconds: float) -> float:
    """A deadline stretched for slow builds: VANTOR_CHECK_TIME_SCALE (a sanitizer build sets it)
    multiplies every wait, which still ends as soon as its condition holds."""
    return seconds * float(os.environ.get('VANTOR_CHECK_TIME_SCALE', '1'))


TIMEOUT = scaled(60.0)
READY_LINE = b'vantor: ready'
WIDTH, HEIGHT = 1280, 800


class CheckFailed(Exception):
    pass


class Shot:
    def __init__(self, xwd: bytes):
        header_size, = struct.unpack('>I', xwd[:4])
        self.width, self.height = struct.unpack('>II', xwd[16:24])
        self.stride, = struct.unpack('>I', xwd[48:52])
        colormap_entries, = struct.unpack('>I', xwd[76:80])
        self.pixels = xwd[header_size + colormap_entries * 12:]

    def rgb(self, x: int, y: int):
        i = y * self.stride + x * 4
        b, g, r = self.pixels[i:i + 3]
        return r, g, b

    def lit(self, x: int, y: int) -> bool:
        return any(self.rgb(x, y))

    def lit_fraction(self) -> float:
        points = [(x, y) for y in range(0, self.height, 16) for x in range(0, self.width, 16)]
        return sum(self.lit(x, y) for x, y in points) / len(points)

    def write_png(self, path: str):
        rows = bytearray()
        for y in range(self.height):
            rows.append(0)
            for x in range(self.width):
                rows += bytes(self.rgb(x, y))

        def chunk(kind: bytes, data: bytes) -> bytes:
            return struct.pack('>I', len(data)) + kind + data + struct.pack('>I', zlib.crc32(kind + data))

        header = struct.pack('>IIBBBBB', self.width, self.height, 8, 2, 0, 0, 0)
        with open(path, 'wb') as out:
            out.write(b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', header) + chunk(b'IDAT', zlib.compress(bytes(rows), 6))
                      + chunk(b'IEND', b''))


def screenshot():
    shot = subprocess.run(['xwd', '-root', '-silent'], capture_output=True)
    return Shot(shot.stdout) if shot.returncode == 0 and len(shot.stdout) > 100 else None


# The clear colour behind the cells is black or, during a transition, dark grey.
DARK = 45


def dark_fraction_of_column(shot: Shot, x: int) -> float:
    points = range(40, HEIGHT - 60, 10)
    return sum(max(shot.rgb(x, y)) <= DARK for y in points) / len(points)


def grid_shown(shot: Shot) -> bool:
    # Loading draws only the centre quarter; the grid lights the corner cells too, with dark
    # gaps between the columns of cells.
    corners = shot.lit(WIDTH // 8, HEIGHT // 8) and shot.lit(WIDTH * 7 // 8, HEIGHT * 5 // 8)
    gaps = [dark_fraction_of_column(shot, x) for x in (WIDTH // 4, WIDTH // 2, WIDTH * 3 // 4)]
    return corners and all(gap > 0.8 for gap in gaps)


def effect_shown(shot: Shot) -> bool:
    # No dark gap between the grid's columns is left once the effect has grown over the whole
    # screen. The edges are not looked at: an effect may well leave them dark.
    gaps = [dark_fraction_of_column(shot, x) for x in (WIDTH // 4, WIDTH // 2, WIDTH * 3 // 4)]
    return all(gap < 0.5 for gap in gaps) and shot.lit_fraction() > 0.5


def wait_for_screen(proc, condition, deadline: float):
    while time.monotonic() < deadline and proc.poll() is None:
        shot = screenshot()
        if shot and condition(shot):
            return shot
    return None


# Longer than the 2/7 s in which a tapped cell grows to the whole screen.
TRANSITION_SECONDS = 0.5


def wait_for_effect(proc, deadline: float):
    """Polls until an effect has filled the screen and kept it filled for longer than the grid's
    transition, so that the effect scene, not the growing cell, takes what comes next."""
    since = None
    while time.monotonic() < deadline and proc.poll() is None:
        shot = screenshot()
        if not (shot and effect_shown(shot)):
            since = None
            continue
        since = since or time.monotonic()
        if time.monotonic() - since > TRANSITION_SECONDS:
            return shot
    return None


def wait_for_ready(proc, deadline: float) -> bool:
    selector = selectors.DefaultSelector()
    selector.register(proc.stdout, selectors.EVENT_READ)
    while time.monotonic() < deadline:
        if not selector.select(timeout=deadline - time.monotonic()):
            continue
        line = proc.stdout.readline()
        if not line:
            return False
        sys.stdout.write(line.decode(errors='replace'))
        sys.stdout.flush()
        if line.strip() == READY_LINE:
            return True
    return False


def read_views(dump_path: str):
    """The views of the dump Vantor writes with --dump-views; empty while there is none (or it is
    being replaced)."""
    try:
        with open(dump_path) as dump:
            return json.load(dump).get('views', [])
    except (OSError, ValueError):
        return []


def shown_view(views, label: str):
    """The shown view with that accessibility label (or title), or None."""
    return next((view for view in views if view['label'] == label and not view['hidden']), None)


def wait_for_view(proc, dump_path: str, label: str, deadline: float, enabled=True):
    """Polls the dump until a view with that label shows (and takes taps, unless `enabled` is
    False); answers it or None."""
    while time.monotonic() < deadline and proc.poll() is None:
        view = shown_view(read_views(dump_path), label)
        if view and (view['enabled'] or not enabled):
            return view
    return None


class EffectArea:
    """Where an open effect draws (the dump's "effect area", window pixels). A check's still picture
    is written at the window's size, WIDTH x HEIGHT; the effect shows it filling its area, centred
    and cut at the sides that do not fit, as a picture source is drawn. `picture_*` map a pixel or a
    region of that picture onto the screen; `part_*` map fractions of the area (for what an effect
    lays out in its own area: cells, discs, grids)."""

    def __init__(self, x: float, y: float, width: float, height: float):
        self.x, self.y, self.width, self.height = x, y, width, height
        self.scale = max(width / WIDTH, height / HEIGHT)
        self.left = x + (width - WIDTH * self.scale) / 2
        self.top = y + (height - HEIGHT * self.scale) / 2

    def picture_point(self, px: float, py: float):
        return round(self.left + px * self.scale), round(self.top + py * self.scale)

    def picture_of(self, x: float, y: float):
        """The picture's pixel that the screen's pixel (x, y) shows."""
        return (min(WIDTH - 1, max(0, int((x - self.left) / self.scale))),
                min(HEIGHT - 1, max(0, int((y - self.top) / self.scale))))

    def clip(self, left: float, top: float, width: float, height: float):
        """A region (left, top, width, height) of the screen cut to the area."""
        x0, y0 = max(left, self.x), max(top, self.y)
        x1, y1 = min(left + width, self.x + self.width), min(top + height, self.y + self.height)
        return round(x0), round(y0), max(1, round(x1 - x0)), max(1, round(y1 - y0))

    def picture_region(self, region):
        """A region (left, top, width, height) of the picture on the screen, cut to the area."""
        left, top, width, height = region
        x, y = self.picture_point(left, top)
        return self.clip(x, y, width * self.scale, height * self.scale)

    def part_point(self, fx: float, fy: float):
        return round(self.x + fx * self.width), round(self.y + fy * self.height)

    def part_region(self, fx: float, fy: float, fwidth: float, fheight: float):
        return (round(self.x + fx * self.width), round(self.y + fy * self.height),
                round(fwidth * self.width), round(fheight * self.height))


# The dump of the Vantor that use_app started last, for conditions that have no process at hand.
current_dump = None


def state_line(dump_path: str, name: str) -> str:
    """The dump's state line of that name now; empty while it says nothing (or is being replaced)."""
    try:
        with open(dump_path) as dump:
            return json.load(dump).get('state', {}).get(name, '')
    except (OSError, ValueError, TypeError):
        return ''


def effect_state(dump_path: str) -> dict:
    """The open effect's own "effect state" line as a dictionary of its key=value pairs."""
    return dict(pair.split('=', 1) for pair in state_line(dump_path, 'effect state').split() if '=' in pair)


def current_effect_area():
    """The open effect's area in that dump now, or None while it says none."""
    line = state_line(current_dump, 'effect area')
    return EffectArea(*map(float, line.split())) if line else None


def effect_area(proc, deadline: float) -> EffectArea:
    """The open effect's area from the dump Vantor writes (use_app starts it with one), once it has
    kept still for longer than a panel's slide: an opened effect's area may still be growing."""
    last, since = None, None
    while time.monotonic() < deadline and proc.poll() is None:
        line = state_line(proc.dump_path, 'effect area')
        if not line or line != last:
            last, since = line, time.monotonic()
        elif time.monotonic() - since > SETTLE_SECONDS:
            return EffectArea(*map(float, line.split()))
    raise CheckFailed('the view-tree dump never said where the effect draws')


def centre(view):
    x, y, width, height = view['frame']
    return int(x + width / 2), int(y + height / 2)


# Longer than the panels' slide (0.25 to 0.3 s).
SETTLE_SECONDS = 0.4


def click_view(proc, dump_path: str, label: str, deadline: float):
    """Clicks the middle of the shown, enabled view with that label once it is there and has kept
    its place for longer than a panel takes to slide in."""
    last, since = None, None
    while time.monotonic() < deadline and proc.poll() is None:
        view = wait_for_view(proc, dump_path, label, deadline)
        if not view:
            break
        if not last or view['frame'] != last['frame']:
            last, since = view, time.monotonic()
        elif time.monotonic() - since > SETTLE_SECONDS:
            click(*centre(view))
            return view
    raise CheckFailed(f'the control "{label}" never showed where it could be clicked')


def click(x: int, y: int):
    subprocess.run(['xdotool', 'mousemove', str(x), str(y), 'click', '1'], check=True)


def press(key: str):
    subprocess.run(['xdotool', 'key', key], check=True)


def fail(proc, name: str, message: str) -> int:
    if proc.poll() is None:
        proc.kill()
        proc.wait()
    print(f'{name}: {message}')
    return 1


def use_app(app: str, out_dir: str, env: dict, name: str, scenario, arguments=(), first_screen=None) -> int:
    """Starts Vantor with the command-line arguments and waits for its first screen: the effect grid
    unless `first_screen` is a (condition, what it shows, file name) triple for another."""
    condition, shows, file_name = first_screen or (grid_shown, 'the effect grid', 'grid.png')
    dump_path = os.path.join(env['VANTOR_HOME'], 'views.json')
    proc = subprocess.Popen([app, '--dump-views', dump_path, *arguments], env=env, stdout=subprocess.PIPE)
    # Where effect_area and current_effect_area read the effect's rectangle.
    global current_dump
    proc.dump_path = current_dump = dump_path
    proc.home = env['VANTOR_HOME']
    deadline = time.monotonic() + TIMEOUT
    if not wait_for_ready(proc, deadline):
        return fail(proc, name, 'vantor never said it was ready')
    first = wait_for_screen(proc, condition, deadline)
    if not first:
        return fail(proc, name, f'{shows} never covered the screen')
    first.write_png(os.path.join(out_dir, file_name))
    try:
        summary = scenario(proc, out_dir, deadline, first)
    except CheckFailed as failure:
        return fail(proc, name, str(failure))

    proc.send_signal(signal.SIGTERM)
    try:
        rest, _ = proc.communicate(timeout=TIMEOUT)
        sys.stdout.write(rest.decode(errors='replace'))
    except subprocess.TimeoutExpired:
        return fail(proc, name, 'vantor did not quit on SIGTERM')
    print(f'{name}: {summary}, screenshots in {out_dir}, exit code {proc.returncode}')
    return 0 if proc.returncode == 0 else 1


def built_version() -> str:
    """The version the build stamps into Vantor: the project version of the top CMakeLists.txt."""
    top = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'CMakeLists.txt')
    with open(top) as cmake:
        found = re.search(r'project\(\s*\w+\s+VERSION\s+([0-9.]+)', cmake.read())
    if not found:
        raise CheckFailed(f'no project version in {top}')
    return found.group(1)


def returning_home(prefix: str) -> str:
    """A temporary home as a user who has used Vantor before leaves it: the state the last run saved
    on quitting, with the grid at its first page and nothing open. Vantor restores it at start, so
    opening an effect starts no help tutorial over the picture, as it does for a new user."""
    home = tempfile.mkdtemp(prefix=prefix)
    controller = {'aspectRatioSetting': 0, 'scaleToFillView': True, 'MenuScrollViewX': {'$float': 0.0},
                  'stateDictionary': {'$dict': {}}}
    state = {'$archive': 'vantor', '$version': 1,
             '$top': {'version': built_version(), 'ZizivEzereViewController': {'$dict': controller}}}
    support = os.path.join(home, 'Application Support')
    os.makedirs(support)
    with open(os.path.join(support, 'restorableState.archive'), 'w') as archive:
        json.dump(state, archive)
    return home


def write_defaults(home: str, defaults: dict):
    """Settings the user chose in an earlier run, in the defaults file Vantor reads at its start."""
    folder = os.path.join(home, 'config')
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, 'defaults.json'), 'w') as out:
        json.dump(defaults, out)


def inside_display(app: str, out_dir: str, name: str, scenario, arguments=(), first_screen=None, defaults=None,
                   new_user=False, fill_home=None) -> int:
    """As use_app, in a temporary home: a returning user's unless `new_user` asks for an empty one,
    with the `defaults` the user chose before and what `fill_home(home)` puts there (pictures of
    the user's own, say)."""
    env = dict(os.environ)
    env.pop('VANTOR_HEADLESS', None)
    prefix = f'vantor-{name}-'
    env['VANTOR_HOME'] = tempfile.mkdtemp(prefix=prefix) if new_user else returning_home(prefix)
    if defaults:
        write_defaults(env['VANTOR_HOME'], defaults)
    if fill_home:
        fill_home(env['VANTOR_HOME'])
    try:
        return use_app(app, out_dir, env, name, scenario, arguments, first_screen)
    finally:
        shutil.rmtree(env['VANTOR_HOME'], ignore_errors=True)


def run_check(script: str, scenario, arguments=(), first_screen=None, new_user=False) -> int:
    """The check's command line: <vantor binary> [<output folder>]. It runs itself again inside
    a virtual X server of WIDTH × HEIGHT, starts Vantor with `arguments`, and there
    `scenario(proc, out_dir, deadline, first)` uses the first screen (the grid unless
    `first_screen` says otherwise, as use_app does) and answers a summary line or raises
    CheckFailed."""
    name = os.path.basename(script)
    app = os.path.abspath(sys.argv[1])
    out_dir = os.path.abspath(sys.argv[2]) if len(sys.argv) > 2 and sys.argv[2] != '--inside' else os.getcwd()
    if sys.argv[-1] == '--inside':
        return inside_display(app, out_dir, name, scenario, arguments, first_screen, new_user=new_user)
    os.makedirs(out_dir, exist_ok=True)
    return subprocess.call(['xvfb-run', '-a', '-s', f'-screen 0 {WIDTH}x{HEIGHT}x24',
                            sys.executable, os.path.abspath(script), app, out_dir, '--inside'])
