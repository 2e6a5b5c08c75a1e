#pragma once

#include <cstdint>
#include <string>

#include "vorn/json.hpp"

namespace vorn {

struct Rect {
  std::int32_t x = 0, y = 0;
  std::uint32_t width = 0, height = 0;
};

// What the window-state service saves and restores.
struct WindowGeometry {
  // The size and position of the window when neither maximised nor full
  // screen, in logical pixels; x, y is where the window is now.
  std::uint32_t width = 0, height = 0;
  std::int32_t x = 0, y = 0;
  std::int32_t prev_x = 0, prev_y = 0;
  bool maximized = false;
  bool visible = true;
  bool decorated = true;
  bool fullscreen = false;
  bool minimized = false;
};

struct WindowEvent {
  enum class Kind { CloseRequested, Destroyed, Focused, Unfocused, Resized, Moved };
  Kind kind;
  // For CloseRequested: set by a handler to keep the window open.
  bool close_prevented = false;
  void prevent_close() { close_prevented = true; }
};

// Which document of a window a navigation would replace.
enum class NavigationFrame {
  Main,  // the window's own document
  Sub,   // a frame inside it
  // Not known yet: the engine asks before the request goes out without saying
  // (WebKitGTK tells the frame only with the response) and asks again, with
  // the frame, before the document is shown.
  Unknown,
};

struct Navigation {
  std::string url;
  NavigationFrame frame = NavigationFrame::Main;
};

// A window of the running application. Requests never throw; the ones the
// shell starts itself ignore failures by design.
class Window {
 public:
  virtual ~Window() = default;
  virtual const std::string& label() const = 0;

  virtual void show() = 0;
  virtual void hide() = 0;
  virtual void unminimize() = 0;
  virtual void minimize() = 0;
  virtual void set_focus() = 0;
  virtual void maximize() = 0;
  virtual void unmaximize() = 0;
  virtual void set_fullscreen(bool on) = 0;
  virtual void set_decorated(bool on) = 0;
  virtual void set_size(std::uint32_t width, std::uint32_t height) = 0;
  virtual void set_position(std::int32_t x, std::int32_t y) = 0;
  virtual void set_title(const std::string& title) = 0;
  virtual std::string title() const = 0;
  virtual WindowGeometry geometry() const = 0;
  virtual bool is_visible() const = 0;
  virtual bool is_focused() const = 0;

  // The page's current address.
  virtual std::string url() const = 0;
  // Runs script in the page's main world (events, callbacks).
  virtual void evaluate_script(const std::string& script) = 0;
};

}  // namespace vorn
