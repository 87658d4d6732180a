// Starts a program on the X display and waits for its window to be mapped:
// the time from exec to the window shown, to the event rather than to the
// next turn of a polling loop (xdotool's --sync polls every half second).
//
//   map_probe TITLE PROGRAM [ARG...]
//
// Prints "MS PID WINDOW" once a top-level window named TITLE is mapped, and
// leaves the program running for the caller to measure and stop. Gives up
// when the program ends first, or after 30 s, stopping it.
#include <X11/Xlib.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>

namespace {

double NowMs() {
    timespec ts;
    ::clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<double>(ts.tv_sec) * 1e3 + ts.tv_nsec / 1e6;
}

// The window's title as the toolkit sets it: _NET_WM_NAME (UTF-8), else WM_NAME.
std::string WindowName(Display* dpy, Window w) {
    Atom netName = XInternAtom(dpy, "_NET_WM_NAME", False);
    Atom utf8 = XInternAtom(dpy, "UTF8_STRING", False);
    Atom type;
    int format;
    unsigned long count, after;
    unsigned char* data = nullptr;
    std::string name;
    if (XGetWindowProperty(dpy, w, netName, 0, 1024, False, utf8, &type, &format, &count, &after, &data) == Success &&
        data) {
        name.assign(reinterpret_cast<char*>(data), count);
        XFree(data);
        if (!name.empty()) return name;
    }
    char* old = nullptr;
    if (XFetchName(dpy, w, &old) && old) {
        name = old;
        XFree(old);
    }
    return name;
}

// Errors about windows that went away between the event and the question.
int IgnoreErrors(Display*, XErrorEvent*) { return 0; }

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: map_probe TITLE PROGRAM [ARG...]\n");
        return 2;
    }
    const std::string title = argv[1];
    Display* dpy = XOpenDisplay(nullptr);
    if (!dpy) {
        std::fprintf(stderr, "map_probe: no X display\n");
        return 2;
    }
    XSetErrorHandler(IgnoreErrors);
    Window root = DefaultRootWindow(dpy);
    XSelectInput(dpy, root, SubstructureNotifyMask);
    XSync(dpy, False);

    double start = NowMs();
    pid_t pid = ::fork();
    if (pid < 0) {
        std::perror("map_probe: fork");
        return 2;
    }
    if (pid == 0) {
        ::close(ConnectionNumber(dpy));
        ::execvp(argv[2], argv + 2);
        std::fprintf(stderr, "map_probe: %s: %s\n", argv[2], std::strerror(errno));
        _exit(127);
    }

    // A window mapped before its title is set is watched until the title comes.
    Atom wmName = XInternAtom(dpy, "WM_NAME", False);
    Atom netName = XInternAtom(dpy, "_NET_WM_NAME", False);
    while (NowMs() - start < 30000) {
        while (XPending(dpy)) {
            XEvent ev;
            XNextEvent(dpy, &ev);
            Window w = 0;
            if (ev.type == MapNotify && ev.xmap.event == root) {
                w = ev.xmap.window;
                XSelectInput(dpy, w, PropertyChangeMask);
            } else if (ev.type == PropertyNotify && (ev.xproperty.atom == wmName || ev.xproperty.atom == netName)) {
                w = ev.xproperty.window;
            }
            if (w && WindowName(dpy, w) == title) {
                std::printf("%.1f %d %lu\n", NowMs() - start, static_cast<int>(pid), static_cast<unsigned long>(w));
                return 0;
            }
        }
        int status;
        if (::waitpid(pid, &status, WNOHANG) == pid) {
            std::fprintf(stderr, "map_probe: %s ended before showing \"%s\"\n", argv[2], title.c_str());
            return 1;
        }
        pollfd p{ConnectionNumber(dpy), POLLIN, 0};
        ::poll(&p, 1, 100);
    }
    std::fprintf(stderr, "map_probe: no window \"%s\" within 30 s\n", title.c_str());
    ::kill(pid, SIGTERM);
    return 1;
}
