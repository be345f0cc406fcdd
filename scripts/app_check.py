"""What the checks that use Vantor as a person would have in common: Vantor is started on a virtual
X server with a temporary home, each check waits for the line "vantor: ready" and for the effect
grid, then clicks and types with xdotool and watches the screen. Every wait polls the screen until
its condition holds or a deadline passes. At the end Vantor must quit cleanly on SIGTERM."""
import os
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
    proc = subprocess.Popen([app, *arguments], env=env, stdout=subprocess.PIPE)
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


def inside_display(app: str, out_dir: str, name: str, scenario, arguments=(), first_screen=None) -> int:
    env = dict(os.environ)
    env.pop('VANTOR_HEADLESS', None)
    env['VANTOR_HOME'] = tempfile.mkdtemp(prefix=f'vantor-{name}-')
    try:
        return use_app(app, out_dir, env, name, scenario, arguments, first_screen)
    finally:
        shutil.rmtree(env['VANTOR_HOME'], ignore_errors=True)


def run_check(script: str, scenario, arguments=(), first_screen=None) -> int:
    """The check's command line: <vantor binary> [<output folder>]. It runs itself again inside
    a virtual X server of WIDTH × HEIGHT, starts Vantor with `arguments`, and there
    `scenario(proc, out_dir, deadline, first)` uses the first screen (the grid unless
    `first_screen` says otherwise, as use_app does) and answers a summary line or raises
    CheckFailed."""
    name = os.path.basename(script)
    app = os.path.abspath(sys.argv[1])
    out_dir = os.path.abspath(sys.argv[2]) if len(sys.argv) > 2 and sys.argv[2] != '--inside' else os.getcwd()
    if sys.argv[-1] == '--inside':
        return inside_display(app, out_dir, name, scenario, arguments, first_screen)
    os.makedirs(out_dir, exist_ok=True)
    return subprocess.call(['xvfb-run', '-a', '-s', f'-screen 0 {WIDTH}x{HEIGHT}x24',
                            sys.executable, os.path.abspath(script), app, out_dir, '--inside'])
