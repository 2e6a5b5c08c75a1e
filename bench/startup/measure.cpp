// Starts a program, finds its window by title and watches the middle of it:
// first paint is the moment the page's own colour appears there (the colour it
// settles on, other than the violet the window shows before the page). Then,
// once idle, sums PSS over the program and every process below it.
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
#include <sstream>
#include <string>
#include <thread>
#include <vector>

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

long tree_pss_kb(int root) {
  const auto p = parents();
  long sum = 0;
  for (const auto& [pid, ppid] : p) {
    for (int up = pid; up > 1; up = p.count(up) ? p.at(up) : 0) {
      if (up == root) {
        sum += pss_kb(pid);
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
  // Sample the window's centre until it has settled for a while.
  std::vector<std::pair<double, unsigned long>> samples;
  const unsigned long violet = (0x5Aul << 16) | (0x18ul << 8) | 0x80ul;
  while (Clock::now() - start < std::chrono::seconds(15)) {
    XWindowAttributes a;
    XGetWindowAttributes(d, w, &a);
    XImage* img = XGetImage(d, w, a.width / 2, a.height / 3, 1, 1, AllPlanes, ZPixmap);
    if (img) {
      const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
      samples.emplace_back(ms, XGetPixel(img, 0, 0) & 0xffffff);
      XDestroyImage(img);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  const unsigned long final_colour = samples.empty() ? 0 : samples.back().second;
  double first_paint = -1;
  for (auto it = samples.rbegin(); it != samples.rend() && it->second == final_colour; ++it) {
    first_paint = it->first;
  }
  const long pss = tree_pss_kb(child);
  kill(child, SIGTERM);
  waitpid(child, nullptr, 0);
  if (final_colour == violet) {
    std::fprintf(stderr, "the page never painted\n");
    return 1;
  }
  std::printf("%.1f %ld\n", first_paint, pss);
  return 0;
}
