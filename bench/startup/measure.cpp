// Starts a program, finds its window by title and watches it: first paint is
// the moment the page has drawn something other than the violet background the
// window shows before the page. Then, 15 s after that first paint, sums PSS
// over the program and every process below it (the web processes included).
// Prints "first-paint-ms pss-kb program-kb web-kb network-kb other-kb".
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <dirent.h>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

Window find_window(Display* d, Window w, const char* title) {
  char* name = nullptr;
  XWindowAttributes attrs;
  if (XGetWindowAttributes(d, w, &attrs) && attrs.map_state == IsViewable &&
      XFetchName(d, w, &name) && name != nullptr) {
    const bool match = std::strcmp(name, title) == 0;
    XFree(name);
    if (match) return w;
  }
  Window root, parent, *children = nullptr;
  unsigned n = 0;
  if (!XQueryTree(d, w, &root, &parent, &children, &n)) return 0;
  Window found = 0;
  for (unsigned i = 0; i < n && found == 0; ++i) found = find_window(d, children[i], title);
  if (children) XFree(children);
  return found;
}

std::map<int, int> parents() {
  std::map<int, int> out;
  DIR* proc = opendir("/proc");
  while (dirent* e = readdir(proc)) {
    const int pid = std::atoi(e->d_name);
    if (pid <= 0) continue;
    std::ifstream in("/proc/" + std::string(e->d_name) + "/stat");
    std::string stat;
    std::getline(in, stat);
    const auto close = stat.rfind(')');
    if (close == std::string::npos) continue;
    std::istringstream rest(stat.substr(close + 2));
    char state;
    int ppid;
    rest >> state >> ppid;
    out[pid] = ppid;
  }
  closedir(proc);
  return out;
}

long pss_kb(int pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/smaps_rollup");
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind("Pss:", 0) == 0) return std::atol(line.c_str() + 4);
  }
  return 0;
}

// The tree's PSS, in all and by kind of process: the program itself, WebKit's
// web processes, its network process, and the rest (the sandbox's helpers).
struct TreePss {
  long total = 0, program = 0, web = 0, network = 0, other = 0;
};

std::string command_line(int pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/cmdline");
  std::string argv0;
  std::getline(in, argv0, '\0');
  return argv0;
}

TreePss tree_pss_kb(int root) {
  const auto p = parents();
  TreePss sum;
  for (const auto& [pid, ppid] : p) {
    for (int up = pid; up > 1; up = p.count(up) ? p.at(up) : 0) {
      if (up == root) {
        const long kb = pss_kb(pid);
        const std::string program = command_line(pid);
        sum.total += kb;
        if (pid == root) {
          sum.program += kb;
        } else if (program.ends_with("/WebKitWebProcess")) {
          sum.web += kb;
        } else if (program.ends_with("/WebKitNetworkProcess")) {
          sum.network += kb;
        } else {
          sum.other += kb;
        }
        break;
      }
    }
  }
  return sum;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: measure <window title> <program> [args...]\n");
    return 2;
  }
  const char* title = argv[1];
  // Windows come and go while the tree is walked; their errors are expected.
  XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
  Display* d = XOpenDisplay(nullptr);
  if (!d) {
    std::fprintf(stderr, "no display\n");
    return 1;
  }
  const auto start = Clock::now();
  const pid_t child = fork();
  if (child == 0) {
    execv(argv[2], argv + 2);
    _exit(127);
  }
  Window w = 0;
  while (w == 0 && Clock::now() - start < std::chrono::seconds(30)) {
    w = find_window(d, DefaultRootWindow(d), title);
    if (w == 0) std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  if (w == 0) {
    kill(child, SIGTERM);
    std::fprintf(stderr, "no window titled %s\n", title);
    return 1;
  }
  // First paint: the first moment the page has drawn anything of its own
  // anywhere on three lines across the window (a quarter, half and three
  // quarters down), where before it the window showed only the violet web-view
  // background. The centre alone is no signal: screens such as sign-in have
  // violet there too.
  const unsigned long violet = (0x5Aul << 16) | (0x18ul << 8) | 0x80ul;
  // Whether one of the three lines holds a pixel other than `reference`, or, with none given, other
  // than the line's own first pixel.
  const auto some_line_differs = [&](std::optional<unsigned long> reference) {
    XWindowAttributes a;
    if (!XGetWindowAttributes(d, w, &a) || a.width < 8 || a.height < 8) return false;
    for (int line = 1; line <= 3; ++line) {
      XImage* img = XGetImage(d, w, 0, a.height * line / 4, a.width, 1, AllPlanes, ZPixmap);
      if (!img) return false;
      const unsigned long base = reference.value_or(XGetPixel(img, 0, 0) & 0xffffff);
      bool other = false;
      for (int x = 0; x < a.width && !other; x += 4)
        other = (XGetPixel(img, x, 0) & 0xffffff) != base;
      XDestroyImage(img);
      if (other) return true;
    }
    return false;
  };
  const auto page_drawn = [&]() { return some_line_differs(violet); };
  // The window is mapped before the web view's background is drawn: wait for the violet first.
  const auto background_up = [&]() {
    XWindowAttributes a;
    if (!XGetWindowAttributes(d, w, &a)) return false;
    XImage* img = XGetImage(d, w, a.width / 2, a.height / 2, 1, 1, AllPlanes, ZPixmap);
    if (!img) return false;
    const bool up = (XGetPixel(img, 0, 0) & 0xffffff) == violet;
    XDestroyImage(img);
    return up;
  };
  // A page drawn from its host document can reach the screen before the poll sees the
  // background. Then the first look that finds the page's content (more than one colour on a
  // line, where a window not yet drawn is one plain fill) is when it was known to be drawn: a
  // moment at or after the real first paint, never before it.
  const auto content_shown = [&]() { return some_line_differs(std::nullopt); };
  bool background = false;
  double first_paint = -1;
  while (first_paint < 0 && Clock::now() - start < std::chrono::seconds(15)) {
    if (!background) {
      background = background_up();
      if (!background && content_shown())
        first_paint = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    } else if (page_drawn()) {
      first_paint = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    }
    if (first_paint < 0) std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  // Idle PSS: what the program holds 15 s after it first showed its page, once its start-up work
  // has settled.
  const auto painted = first_paint < 0
                           ? start
                           : start + std::chrono::duration_cast<Clock::duration>(
                                         std::chrono::duration<double, std::milli>(first_paint));
  std::this_thread::sleep_until(painted + std::chrono::seconds(15));
  const TreePss pss = tree_pss_kb(child);
  kill(child, SIGTERM);
  waitpid(child, nullptr, 0);
  if (first_paint < 0) {
    // A window that showed neither its background nor a page's content (a plain fill all along)
    // leaves no moment to time from: status 3, told apart from a page that never painted.
    std::fprintf(stderr, background ? "the page never painted\n"
                                    : "the window never showed its background\n");
    return background ? 1 : 3;
  }
  std::printf("%.1f %ld %ld %ld %ld %ld\n", first_paint, pss.total, pss.program, pss.web,
              pss.network, pss.other);
  return 0;
}
