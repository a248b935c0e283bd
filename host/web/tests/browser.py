"""What the browser tests share: the site on a local server that logs what it
is asked for, the headless reader's frames and sound to compare against, and
the page's test hooks (window.magazine in magazine.js)."""

import array
import base64
import functools
import http.server
import math
import os
import shutil
import struct
import subprocess
import tempfile
import threading
import time
import zlib

SITE = os.environ["MAG_WEB_SITE"]
PROGRAMS = os.environ["MAG_HOST_PROGRAMS"]  # the native build's programs
MUSIC = os.environ["MAG_HOST_MUSIC"]  # the tombrel.mo5 the page carries, for them too

WIDTH, HEIGHT = 320, 200
PROMPT = "Choose GRAVIS base port: 2?0"


class Build:
    """A reader build as the page runs it: its URL, its native program, the
    line it shows when it first waits for a key, and the keys that answer."""

    def __init__(self, name, query, program, question, keys):
        self.name, self.query, self.program, self.question, self.keys = name, query, program, question, keys


GUS = Build("gus", "", "magreader-gus", PROMPT, "2")
# Sound Blaster Pro at 250h, IRQ 5, 44100 Hz.
MIXING = Build("mixing", "?build=mixing", "magreader", "Select a SoundDevice :", "651C")
BUILDS = [GUS, MIXING]
RUNNING_AS_ROOT = hasattr(os, "geteuid") and os.geteuid() == 0


def start_chromium():
    """Debian's Chromium, headless, through chromedriver, with nothing that
    reaches out to the network by itself."""
    from selenium import webdriver
    from selenium.webdriver.chrome.service import Service
    options = webdriver.ChromeOptions()
    for argument in ["--headless", "--disable-gpu", "--disable-quic", "--no-first-run",
                     "--disable-background-networking", "--disable-component-update", "--disable-sync"]:
        options.add_argument(argument)
    if RUNNING_AS_ROOT:
        options.add_argument("--no-sandbox")
    return webdriver.Chrome(service=Service(shutil.which("chromedriver") or "/usr/bin/chromedriver"), options=options)


class Site:
    """The site folder on 127.0.0.1 at a free port, for the life of a `with`."""

    def __enter__(self):
        self.requests = []
        site = self

        class Handler(http.server.SimpleHTTPRequestHandler):
            def log_message(self, format, *args):
                site.requests.append((self.path, args[1] if len(args) > 1 else ""))

        handler = functools.partial(Handler, directory=SITE)
        self.server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
        self.url = "http://127.0.0.1:%d/" % self.server.server_address[1]
        threading.Thread(target=self.server.serve_forever, daemon=True).start()
        return self

    def __exit__(self, *exc):
        self.server.shutdown()
        self.server.server_close()


def wait_for(condition, timeout=20.0, what="the page"):
    deadline = time.monotonic() + timeout
    while True:
        value = condition()
        if value:
            return value
        if time.monotonic() > deadline:
            raise AssertionError("timed out waiting for " + what)
        time.sleep(0.02)


def screen_point_to_canvas(box, x, y):
    """The whole-pixel offset from the canvas's centre, as WebDriver takes it,
    of a point the page maps onto screen pixel (x, y): the one nearest the
    pixel's middle. WebDriver puts the centre at whole CSS pixels."""
    def offset(start, size, pixels, target):
        centre = math.floor(start + size / 2)
        middle = start + (target + 0.5) * size / pixels
        candidates = [k for k in range(-int(size), int(size) + 1)
                      if math.floor((centre + k - start) * pixels / size) == target]
        assert candidates, "no CSS pixel falls on screen pixel %d" % target
        return min(candidates, key=lambda k: abs(centre + k - middle))
    return (offset(box["x"], box["width"], WIDTH, x), offset(box["y"], box["height"], HEIGHT, y))


# What the page's scripts read: the console panel's text, and the frame the
# canvas shows with its pixels as RGB bytes, taken in one go.
CONSOLE_TEXT = "return document.getElementById('console').textContent"
CANVAS_SHOWN = """
const canvas = document.getElementById('picture');
if (canvas.hidden) return null;
const rgba = canvas.getContext('2d').getImageData(0, 0, 320, 200).data;
let text = '';
for (let i = 0; i < rgba.length; i += 4) text += String.fromCharCode(rgba[i], rgba[i + 1], rgba[i + 2]);
return [magazine.shownFrame(), btoa(text)];
"""


def shown_frame(script_runner):
    """(frame, RGB bytes) of the canvas, or None while it is hidden."""
    shown = script_runner(CANVAS_SHOWN)
    if shown is None:
        return None
    return shown[0], base64.b64decode(shown[1])


def differing_pixels(got, expected):
    return sum(got[i:i + 3] != expected[i:i + 3] for i in range(0, WIDTH * HEIGHT * 3, 3))


def read_png_rgb(path):
    """The RGB bytes of an 8-bit RGB PNG, as the headless front end writes it."""
    with open(path, "rb") as file:
        data = file.read()
    assert data[:8] == b"\x89PNG\r\n\x1a\n", path
    at, idat, width, height = 8, b"", 0, 0
    while at < len(data):
        length, kind = struct.unpack(">I4s", data[at:at + 8])
        body = data[at + 8:at + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour = struct.unpack(">IIBB", body[:10])
            assert (depth, colour) == (8, 2), "expected 8-bit RGB"
        elif kind == b"IDAT":
            idat += body
        at += 12 + length
    raw, stride = zlib.decompress(idat), width * 3
    rows, previous = [], bytearray(stride)
    for y in range(height):
        kind, line = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            left = line[i - 3] if i >= 3 else 0
            up, up_left = previous[i], previous[i - 3] if i >= 3 else 0
            if kind == 1:
                line[i] = (line[i] + left) & 0xFF
            elif kind == 2:
                line[i] = (line[i] + up) & 0xFF
            elif kind == 3:
                line[i] = (line[i] + (left + up) // 2) & 0xFF
            elif kind == 4:
                p = left + up - up_left
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - up_left)
                line[i] = (line[i] + (left if pa <= pb and pa <= pc else up if pb <= pc else up_left)) & 0xFF
        rows.append(bytes(line))
        previous = line
    return b"".join(rows)


class HeadlessRun:
    """A build's native reader headless, answered as the build is, with a
    mouse script; its saved frames (RGB bytes by frame) and its sound
    (16-bit stereo)."""

    def __init__(self, frames, mouse_lines=(), max_frames=None, wav=False, build=GUS):
        folder = tempfile.mkdtemp(prefix="web-reference-")
        try:
            shutil.copy(MUSIC, folder)
            with open(os.path.join(folder, "mouse.txt"), "w") as script:
                script.writelines("%d %d %d %d\n" % line for line in mouse_lines)
            command = [os.path.join(PROGRAMS, build.program), "--headless", "--mouse-script", "mouse.txt",
                       "--max-frames", str(max_frames or max(frames))]
            for frame in frames:
                command += ["--save-frame", "%d:frame%d.png" % (frame, frame)]
            if wav:
                command += ["--wav", "sound.wav"]
            subprocess.run(command, cwd=folder, input=build.keys.encode(), stdout=subprocess.DEVNULL, check=True, timeout=120)
            self.frames = {frame: read_png_rgb(os.path.join(folder, "frame%d.png" % frame)) for frame in frames}
            self.sound = read_wav(os.path.join(folder, "sound.wav")) if wav else None
        finally:
            shutil.rmtree(folder)


def read_wav(path):
    """The samples of a 16-bit PCM WAV file, interleaved."""
    with open(path, "rb") as file:
        data = file.read()
    at = 12
    while at < len(data):
        kind, length = struct.unpack("<4sI", data[at:at + 8])
        if kind == b"data":
            samples = array.array("h")
            samples.frombytes(data[at + 8:at + 8 + length])
            return samples
        at += 8 + length + (length & 1)
    raise AssertionError(path + " has no data chunk")
