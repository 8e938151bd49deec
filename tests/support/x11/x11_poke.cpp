// Pokes a window of an X display as a user would, for the window tests:
//   x11_poke click TITLE X Y   moves the pointer to (X, Y) in the window and clicks the left button
//   x11_poke close TITLE       asks the window to close, as a window manager's close button does
// The window is found by its title; the display is $DISPLAY. Exit status 0 when the events were
// sent, 1 when there is no such window, 2 for bad arguments or no display.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

Window FindByTitle(Display* d, Window w, const std::string& title) {
    char* name = nullptr;
    if (XFetchName(d, w, &name) && name) {
        bool match = title == name;
        XFree(name);
        if (match) return w;
    }
    Window root = 0, parent = 0, *children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(d, w, &root, &parent, &children, &count)) return 0;
    Window found = 0;
    for (unsigned i = 0; i < count && !found; ++i) found = FindByTitle(d, children[i], title);
    if (children) XFree(children);
    return found;
}

void Button(Display* d, Window w, int type, int x, int y) {
    XEvent e{};
    e.xbutton.type = type;
    e.xbutton.display = d;
    e.xbutton.window = w;
    e.xbutton.root = DefaultRootWindow(d);
    e.xbutton.x = x;
    e.xbutton.y = y;
    e.xbutton.button = Button1;
    e.xbutton.same_screen = True;
    e.xbutton.state = type == ButtonRelease ? Button1Mask : 0;
    XSendEvent(d, w, True, type == ButtonPress ? ButtonPressMask : ButtonReleaseMask, &e);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: x11_poke click TITLE X Y | close TITLE\n");
        return 2;
    }
    Display* d = XOpenDisplay(nullptr);
    if (!d) {
        std::fprintf(stderr, "x11_poke: cannot open the display (is DISPLAY set?)\n");
        return 2;
    }
    Window w = FindByTitle(d, DefaultRootWindow(d), argv[2]);
    if (!w) {
        std::fprintf(stderr, "x11_poke: no window titled \"%s\"\n", argv[2]);
        XCloseDisplay(d);
        return 1;
    }
    const std::string action = argv[1];
    if (action == "click" && argc == 5) {
        const int x = std::atoi(argv[3]), y = std::atoi(argv[4]);
        XEvent m{};
        m.xmotion.type = MotionNotify;
        m.xmotion.display = d;
        m.xmotion.window = w;
        m.xmotion.root = DefaultRootWindow(d);
        m.xmotion.x = x;
        m.xmotion.y = y;
        m.xmotion.same_screen = True;
        XSendEvent(d, w, True, PointerMotionMask, &m);
        Button(d, w, ButtonPress, x, y);
        Button(d, w, ButtonRelease, x, y);
    } else if (action == "close" && argc == 3) {
        XEvent e{};
        e.xclient.type = ClientMessage;
        e.xclient.window = w;
        e.xclient.message_type = XInternAtom(d, "WM_PROTOCOLS", False);
        e.xclient.format = 32;
        e.xclient.data.l[0] = static_cast<long>(XInternAtom(d, "WM_DELETE_WINDOW", False));
        e.xclient.data.l[1] = CurrentTime;
        XSendEvent(d, w, False, NoEventMask, &e);
    } else {
        std::fprintf(stderr, "x11_poke: unknown action \"%s\" or wrong arguments\n", argv[1]);
        XCloseDisplay(d);
        return 2;
    }
    XFlush(d);
    XCloseDisplay(d);
    return 0;
}
