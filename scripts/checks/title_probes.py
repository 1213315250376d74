# Probes of the real-window check: title pixels against the demo art they are drawn from, and the loudness
# of the audio SDL's disk driver wrote (48 kHz stereo float, as the kit opens its device).
# Usage: title_probes.py <screenshot.png> <title_system.png> <audio.raw>
import math, struct, sys, zlib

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
# and drawn at (40, 60); the menu panel with the start banner from (952, 1080) at (60, 388). Each point lies
# in a flat part of the art (the subtitle ribbon left of its text, the onigiri's rice, the start banner
# above its letters and in its tail), so a scaled window samples the same colour.
PROBES = [("logo", (210, 310), (170, 1330)), ("logo", (135, 150), (95, 1170)),
          ("start box", (834, 708), (1726, 1400)), ("start box", (834, 438), (1726, 1130))]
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


shot_ok = check_probes(read_png(sys.argv[1]), read_png(sys.argv[2]))
audio_ok = check_audio(sys.argv[3])
sys.exit(0 if shot_ok and audio_ok else 1)
