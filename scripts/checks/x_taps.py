# Taps through the X server's XTEST extension, as a touchpad or a quick finger makes them: the left button,
# then the Z key, pressed and released in one request batch, so the window receives both at once.
# Usage: x_taps.py <taps>   on $DISPLAY, with the pointer moved to the middle of the screen first
import ctypes, sys, time

taps = int(sys.argv[1])
x11 = ctypes.CDLL("libX11.so.6")
xtst = ctypes.CDLL("libXtst.so.6")
x11.XOpenDisplay.restype = ctypes.c_void_p
x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
x11.XFlush.argtypes = [ctypes.c_void_p]
x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
x11.XStringToKeysym.restype = ctypes.c_ulong
x11.XStringToKeysym.argtypes = [ctypes.c_char_p]
x11.XKeysymToKeycode.restype = ctypes.c_ubyte
x11.XKeysymToKeycode.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
xtst.XTestFakeMotionEvent.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int, ctypes.c_int, ctypes.c_ulong]
xtst.XTestFakeButtonEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]
xtst.XTestFakeKeyEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]

display = x11.XOpenDisplay(None)
if not display:
    sys.exit("x_taps: no X display")
# The window stands centred on the screen; without a window manager, the keys go to the window under the pointer.
xtst.XTestFakeMotionEvent(display, -1, 960, 540, 0)
x11.XFlush(display)
time.sleep(0.3)
z = x11.XKeysymToKeycode(display, x11.XStringToKeysym(b"z"))
for press in [lambda down: xtst.XTestFakeButtonEvent(display, 1, down, 0),
              lambda down: xtst.XTestFakeKeyEvent(display, z, down, 0)]:
    for _ in range(taps):
        press(1)
        press(0)
        x11.XFlush(display)
        time.sleep(0.3)
x11.XCloseDisplay(display)
