/*
 * Restores windows to the place and state they had when the program last ended. initialize loads
 * the saved states by window label, on_window_created applies one to a new window, and on_exit
 * reads the open windows back into `saved_` and writes the file. `flags_` chooses which properties
 * are applied and which are recorded.
 */
#include "vorn/services/window_state.hpp"

#include <algorithm>
#include <limits>

#include "atomic_file.hpp"
#include "vorn/app.hpp"

namespace vorn {
namespace {

struct SavedState {
  std::uint32_t width = 0, height = 0;
  // x and y are the position at exit; prev_x and prev_y are the normal position that a maximised
  // window returns to.
  std::int32_t x = 0, y = 0, prev_x = 0, prev_y = 0;
  bool maximized = false, visible = true, decorated = true, fullscreen = false;
};

template <class T>
std::optional<T> member(const Json& object, const char* name) {
  auto it = object.find(name);
  if (it == object.end() || !it->is_number_integer()) return std::nullopt;
  // Read as 64 bits first, so that a number too large for the target type is seen and not cut off:
  // 5000000000 is no width.
  const auto v = it->get<std::int64_t>();
  if (v < std::numeric_limits<T>::min() || v > std::numeric_limits<T>::max()) return std::nullopt;
  return static_cast<T>(v);
}

std::optional<SavedState> parse_state(const Json& j) {
  if (!j.is_object()) return std::nullopt;
  SavedState s;
  auto w = member<std::uint32_t>(j, "width");
  auto h = member<std::uint32_t>(j, "height");
  auto x = member<std::int32_t>(j, "x");
  auto y = member<std::int32_t>(j, "y");
  auto px = member<std::int32_t>(j, "prev_x");
  auto py = member<std::int32_t>(j, "prev_y");
  // All six numbers are needed, or the entry is dropped; a missing or mistyped flag merely takes
  // its default.
  if (!w || !h || !x || !y || !px || !py) return std::nullopt;
  s.width = *w, s.height = *h, s.x = *x, s.y = *y, s.prev_x = *px, s.prev_y = *py;
  const auto flag = [&](const char* name, bool fallback) {
    auto it = j.find(name);
    return it != j.end() && it->is_boolean() ? it->get<bool>() : fallback;
  };
  s.maximized = flag("maximized", false);
  s.visible = flag("visible", true);
  s.decorated = flag("decorated", true);
  s.fullscreen = flag("fullscreen", false);
  return s;
}

OrderedJson to_json(const SavedState& s) {
  OrderedJson j = OrderedJson::object();
  j["width"] = s.width;
  j["height"] = s.height;
  j["x"] = s.x;
  j["y"] = s.y;
  j["prev_x"] = s.prev_x;
  j["prev_y"] = s.prev_y;
  j["maximized"] = s.maximized;
  j["visible"] = s.visible;
  j["decorated"] = s.decorated;
  j["fullscreen"] = s.fullscreen;
  return j;
}

// Moves a window rectangle so that it lies on a monitor: the one it overlaps
// most, else the first.
void clamp_onto_monitor(std::int32_t& x, std::int32_t& y, std::uint32_t w, std::uint32_t h,
                        const std::vector<Rect>& monitors) {
  if (monitors.empty()) return;
  const Rect* best = &monitors.front();
  // Starting at -1 lets the first monitor win even with an overlap of 0. Later ones must be
  // strictly better, so a tie keeps the earlier.
  std::int64_t best_area = -1;
  for (const Rect& m : monitors) {
    // Overlap along one axis: nearer end minus farther start, with gaps counted as 0. The 64-bit
    // sums keep x + w from overflowing. A window at 1800, 800 wide, and a monitor from 0 to 1920
    // share 1920 - 1800 = 120.
    const std::int64_t ix = std::max<std::int64_t>(
        0, std::min<std::int64_t>(x + std::int64_t{w}, m.x + std::int64_t{m.width}) -
               std::max<std::int64_t>(x, m.x));
    const std::int64_t iy = std::max<std::int64_t>(
        0, std::min<std::int64_t>(y + std::int64_t{h}, m.y + std::int64_t{m.height}) -
               std::max<std::int64_t>(y, m.y));
    if (ix * iy > best_area) best_area = ix * iy, best = &m;
  }
  const auto fit = [](std::int64_t pos, std::int64_t size, std::int64_t start, std::int64_t span) {
    // A window larger than the monitor is aligned to its start, which also keeps the upper bound
    // of clamp from falling below the lower. On a monitor from 0 to 1920, a width of 800 allows 0
    // to 1120, so 1800 becomes 1120.
    if (size >= span) return start;
    return std::clamp(pos, start, start + span - size);
  };
  x = static_cast<std::int32_t>(fit(x, w, best->x, best->width));
  y = static_cast<std::int32_t>(fit(y, h, best->y, best->height));
}

class WindowStateService : public Service {
 public:
  WindowStateService(std::uint32_t flags, std::string file_name)
      : Service("window-state"), flags_(flags), file_name_(std::move(file_name)) {}

  void initialize(App& app, const Json& settings) override {
    (void)settings;
    file_ = app.paths().config_dir / file_name_;
    auto text = read_text_file(file_);
    if (!text) return;
    Json j = Json::parse(*text, nullptr, false);
    if (!j.is_object()) return;
    for (auto& [label, value] : j.items()) {
      if (auto s = parse_state(value)) saved_[label] = *s;
    }
  }

  void on_window_created(App& app, Window& window) override {
    auto it = saved_.find(window.label());
    if (it == saved_.end()) return;
    SavedState s = it->second;
    if ((flags_ & kStateDecorations) != 0) window.set_decorated(s.decorated);
    // A zero size is not applied; it is what an entry holds when the size was never recorded.
    if ((flags_ & kStateSize) != 0 && s.width > 0 && s.height > 0) {
      window.set_size(s.width, s.height);
    }
    if ((flags_ & kStatePosition) != 0) {
      const WindowGeometry now = window.geometry();
      // The clamp needs the size the window is going to have: the saved one where it applies, else
      // the present one.
      const std::uint32_t w = (flags_ & kStateSize) != 0 && s.width > 0 ? s.width : now.width;
      const std::uint32_t h = (flags_ & kStateSize) != 0 && s.height > 0 ? s.height : now.height;
      // A maximised window comes back at its normal place first.
      std::int32_t x = s.maximized ? s.prev_x : s.x;
      std::int32_t y = s.maximized ? s.prev_y : s.y;
      clamp_onto_monitor(x, y, w, h, app.backend().monitors());
      window.set_position(x, y);
    }
    // Maximised after size and position are set, so that those describe the normal window it
    // returns to.
    if ((flags_ & kStateMaximized) != 0 && s.maximized) window.maximize();
    if ((flags_ & kStateFullscreen) != 0 && s.fullscreen) window.set_fullscreen(true);
    // A saved "hidden" is never applied: a window that comes back invisible
    // could not be reached again.
    if ((flags_ & kStateVisible) != 0 && s.visible) window.show();
  }

  void on_exit(App& app) override {
    for (Window* window : app.windows()) {
      const WindowGeometry g = window->geometry();
      // Creates a default entry for a label not seen before. Properties without a flag keep what
      // was loaded, and labels with no open window are written back as loaded.
      SavedState& s = saved_[window->label()];
      if ((flags_ & kStateSize) != 0) s.width = g.width, s.height = g.height;
      if ((flags_ & kStatePosition) != 0) {
        s.x = g.x, s.y = g.y, s.prev_x = g.prev_x, s.prev_y = g.prev_y;
      }
      if ((flags_ & kStateMaximized) != 0) s.maximized = g.maximized;
      if ((flags_ & kStateVisible) != 0) s.visible = g.visible;
      if ((flags_ & kStateDecorations) != 0) s.decorated = g.decorated;
      if ((flags_ & kStateFullscreen) != 0) s.fullscreen = g.fullscreen;
    }
    OrderedJson out = OrderedJson::object();
    for (const auto& [label, s] : saved_) out[label] = to_json(s);
    try {
      write_file_atomically(file_, out.dump());
    } catch (const std::exception& e) {
      // Logged and not thrown, so a failed write does not disturb the exit.
      app.log(LogLevel::Error, "window-state", e.what());
    }
  }

 private:
  std::uint32_t flags_;
  std::string file_name_;
  std::filesystem::path file_;
  std::map<std::string, SavedState> saved_;
};

}  // namespace

std::unique_ptr<Service> make_window_state_service(std::uint32_t flags, std::string file_name) {
  return std::make_unique<WindowStateService>(flags, std::move(file_name));
}

}  // namespace vorn
