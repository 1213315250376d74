# Probes of the real-window check: title pixels against the demo art they are drawn from, and the loudness
# of the audio SDL's disk driver wrote (48 kHz stereo float, as the kit opens its device).
# Usage: title_probes.py <screenshot.png> <title_system.png> <audio.raw>
#        title_probes.py --wait <pid> <title_system.png> <audio.raw>: waits (at most ten minutes) until the
#        window on $DISPLAY shows the title art at the probes and the audio written so far carries music, or
#        the process has ended; exits 0 when both were seen.
import ctypes, math, os, struct, sys, time, zlib

def read_png(path):
    data = open(path, 'rb').read()
    assert data[:8] == b'\x89PNG\r\n\x1a\n', path + ' is not a PNG'
    pos, idat, info = 8, [], None
    while pos < len(data):
        length, kind = struct.unpack('>I4s', data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b'IHDR':
            info = struct.unpack('>IIBBBBB', body)
        elif kind == b'IDAT':
            idat.append(body)
        pos += 12 + length
    width, height, depth, color, _, _, interlace = info
    assert depth == 8 and color in (2, 6) and interlace == 0, path + ': only 8-bit RGB(A) is read'
    bpp = 3 if color == 2 else 4
    raw = zlib.decompress(b''.join(idat))
    stride = width * bpp
    rows, prev = [], bytearray(stride)
    for y in range(height):
        f = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        if f == 1:
            for i in range(bpp, stride): line[i] = (line[i] + line[i - bpp]) & 255
        elif f == 2:
            line = bytearray((a + b) & 255 for a, b in zip(line, prev))
        elif f == 3:
            for i in range(stride): line[i] = (line[i] + ((line[i - bpp] if i >= bpp else 0) + prev[i]) // 2) & 255
        elif f == 4:
            for i in range(stride):
                a = line[i - bpp] if i >= bpp else 0
                b = prev[i]; c = prev[i - bpp] if i >= bpp else 0
                p = a + b - c; pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(line); prev = line
    return width, height, bpp, rows


def pixel(image, x, y):
    width, height, bpp, rows = image
    return tuple(rows[y][x * bpp:x * bpp + 3])


# (what, virtual-screen point, the point of title_system.png drawn there): the logo is cut from (0, 1080)
# and drawn at (40, 60); the menu panel with the start box from (952, 1080) at (60, 388).
PROBES = [("logo", (500, 200), (460, 1220)), ("logo", (900, 330), (860, 1350)),
          ("start box", (830, 600), (1722, 1292)), ("start box", (800, 450), (1692, 1142))]
TOLERANCE = 8
MUSIC_RMS_FLOOR = 0.005


def check_probes(shot, art):
    failures = 0
    for what, (vx, vy), (ax, ay) in PROBES:
        # The window is 16:9, so the virtual screen fills it without bars.
        sx, sy = vx * shot[0] // 1920, vy * shot[1] // 1080
        got, want = pixel(shot, sx, sy), pixel(art, ax, ay)
        ok = all(abs(g - w) <= TOLERANCE for g, w in zip(got, want))
        print("%s at (%d, %d): %s, art %s%s" % (what, vx, vy, got, want, "" if ok else "  MISMATCH"))
        failures += not ok
    return failures == 0


def check_audio(path):
    data = open(path, 'rb').read()
    count = len(data) // 4
    samples = struct.unpack('<%df' % count, data[:count * 4])
    rms = math.sqrt(sum(x * x for x in samples) / max(count, 1))
    print("audio: %.2f s, rms %.4f (floor %.4f)" % (count / 96000, rms, MUSIC_RMS_FLOOR))
    return rms > MUSIC_RMS_FLOOR


class XImage(ctypes.Structure):
    _fields_ = [("width", ctypes.c_int), ("height", ctypes.c_int), ("xoffset", ctypes.c_int),
                ("format", ctypes.c_int), ("data", ctypes.c_void_p), ("byte_order", ctypes.c_int),
                ("bitmap_unit", ctypes.c_int), ("bitmap_bit_order", ctypes.c_int), ("bitmap_pad", ctypes.c_int),
                ("depth", ctypes.c_int), ("bytes_per_line", ctypes.c_int), ("bits_per_pixel", ctypes.c_int),
                ("red_mask", ctypes.c_ulong), ("green_mask", ctypes.c_ulong), ("blue_mask", ctypes.c_ulong)]


class Screen:
    """The X server's root window, read pixel by pixel (a 24-bit Xvfb screen, 32 bits a pixel)."""
    def __init__(self):
        self.x = ctypes.CDLL("libX11.so.6")
        self.x.XOpenDisplay.restype = ctypes.c_void_p
        self.x.XOpenDisplay.argtypes = [ctypes.c_char_p]
        self.x.XDefaultRootWindow.restype = ctypes.c_ulong
        self.x.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
        self.x.XGetImage.restype = ctypes.POINTER(XImage)
        self.x.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int, ctypes.c_uint,
                                     ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
        self.x.XFree.argtypes = [ctypes.c_void_p]
        self.display = self.x.XOpenDisplay(None)
        assert self.display, "cannot open the X display"
        self.root = self.x.XDefaultRootWindow(self.display)

    def pixel(self, x, y):
        image = self.x.XGetImage(self.display, self.root, x, y, 1, 1, ctypes.c_ulong(-1).value, 2)
        value = int.from_bytes(ctypes.string_at(image.contents.data, 4), "little")
        self.x.XFree(image.contents.data)
        self.x.XFree(image)
        return ((value >> 16) & 255, (value >> 8) & 255, value & 255)


def alive(pid):
    try:
        os.kill(pid, 0)
    except OSError:
        return False
    # A finished child not yet waited for is a zombie: it has ended too.
    with open("/proc/%d/stat" % pid) as f:
        return f.read().rsplit(")", 1)[1].split()[0] != "Z"


def wait_for_title(pid, art, audio_path):
    screen, deadline = None, time.monotonic() + 600
    while time.monotonic() < deadline and alive(pid):
        try:
            screen = screen or Screen()
            art_shown = all(all(abs(g - w) <= TOLERANCE for g, w in zip(screen.pixel(vx, vy), pixel(art, ax, ay)))
                            for _, (vx, vy), (ax, ay) in PROBES)
        except AssertionError:
            art_shown = False
        size = os.path.getsize(audio_path) if os.path.exists(audio_path) else 0
        # The last half second written (48 kHz stereo float) must be music.
        tail = 48000 * 4
        music = False
        if size >= tail:
            with open(audio_path, "rb") as f:
                f.seek(size - size % 4 - tail)
                samples = struct.unpack("<%df" % (tail // 4), f.read(tail))
            music = math.sqrt(sum(x * x for x in samples) / len(samples)) > MUSIC_RMS_FLOOR
        if art_shown and music:
            print("the window shows the title art and the music plays")
            return True
        time.sleep(0.5)
    print("waited in vain for the title art and its music (process %s)" % ("running" if alive(pid) else "ended"))
    return False


if sys.argv[1] == "--wait":
    sys.exit(0 if wait_for_title(int(sys.argv[2]), read_png(sys.argv[3]), sys.argv[4]) else 1)
shot_ok = check_probes(read_png(sys.argv[1]), read_png(sys.argv[2]))
audio_ok = check_audio(sys.argv[3])
sys.exit(0 if shot_ok and audio_ok else 1)
