// An X11 system tray for end-to-end tests: takes the screen's
// _NET_SYSTEM_TRAY_S<n> selection and announces it to the root window, as a
// desktop's XEmbed tray does, and prints one JSON line per icon that asks to
// dock, so a test can see when the shell's tray icon is made. It embeds
// nothing: Xvfb sessions show no tray.
#include <X11/Xlib.h>

#include <cstdio>
#include <string>

#include "stand_in.hpp"

using vorn::stand_in::print;

int main() {
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) {
    std::fprintf(stderr, "no display\n");
    return 1;
  }
  const int screen = DefaultScreen(display);
  const Window root = RootWindow(display, screen);
  const std::string name = "_NET_SYSTEM_TRAY_S" + std::to_string(screen);
  const Atom selection = XInternAtom(display, name.c_str(), False);
  const Atom opcode = XInternAtom(display, "_NET_SYSTEM_TRAY_OPCODE", False);
  const Window tray = XCreateSimpleWindow(display, root, 0, 0, 1, 1, 0, 0, 0);
  XSetSelectionOwner(display, selection, tray, CurrentTime);
  if (XGetSelectionOwner(display, selection) != tray) {
    std::fprintf(stderr, "another tray owns %s\n", name.c_str());
    return 1;
  }
  XEvent manager{};
  manager.xclient.type = ClientMessage;
  manager.xclient.window = root;
  manager.xclient.message_type = XInternAtom(display, "MANAGER", False);
  manager.xclient.format = 32;
  manager.xclient.data.l[0] = CurrentTime;
  manager.xclient.data.l[1] = static_cast<long>(selection);
  manager.xclient.data.l[2] = static_cast<long>(tray);
  XSendEvent(display, root, False, StructureNotifyMask, &manager);
  XFlush(display);
  print({{"call", "ready"}});
  for (;;) {
    XEvent event;
    XNextEvent(display, &event);
    // Opcode 0 asks to dock the window in data.l[2].
    if (event.type == ClientMessage && event.xclient.message_type == opcode &&
        event.xclient.data.l[1] == 0) {
      print({{"call", "dock"}, {"window", event.xclient.data.l[2]}});
    }
  }
}
