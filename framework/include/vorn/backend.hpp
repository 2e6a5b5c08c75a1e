#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "vorn/config.hpp"
#include "vorn/window.hpp"

namespace vorn {

// An answer of the asset protocol.
struct AssetResponse {
  int status = 200;
  std::string content_type;
  std::vector<std::uint8_t> body;
  std::vector<std::pair<std::string, std::string>> headers;  // besides the content type
};

// What the framework core gives a backend window; all called on the main thread.
struct WindowHooks {
  // The forwarder's message (a JSON string {"id","cmd","args"}); `answer`
  // takes the JSON string of the response and may be called later.
  std::function<void(Window&, const std::string& message, std::function<void(std::string)> answer)>
      on_message;
  // True lets a navigation (of the window's document or of a frame in it)
  // proceed.
  std::function<bool(Window&, const Navigation&)> on_navigation;
  std::function<void(Window&, WindowEvent&)> on_event;
  // The asset protocol for "app://HOST/PATH".
  std::function<AssetResponse(const std::string& uri)> on_asset;
  // Scripts placed into the page's main world before any page script.
  std::vector<std::string> page_scripts;
  // The isolated-world forwarder.
  std::string forwarder_script;
  // Applied before the window is first shown (window-state restore).
  std::function<void(Window&)> on_created;
};

struct TrayMenuItem {
  std::string id;
  std::string label;
  bool enabled = true;
};

struct TrayIconEvent {
  enum class Kind { Click, DoubleClick, Enter, Move, Leave };
  enum class Button { Left, Right, Middle };
  enum class State { Down, Up };
  Kind kind = Kind::Click;
  Button button = Button::Left;
  State state = State::Up;
};

struct TrayDescription {
  std::vector<TrayMenuItem> menu;
  bool menu_on_left_click = false;
  std::string tooltip;
  std::optional<Icon> icon;
  std::vector<std::uint8_t> icon_png;  // preferred when set: the tray shows the file as is
  std::function<void(const std::string& item_id)> on_menu;
  std::function<void(const TrayIconEvent&)> on_icon;
};

class TrayIcon {
 public:
  virtual ~TrayIcon() = default;
};

// A window system: the gtk backend (GTK 3 + WebKitGTK 4.1) or the headless
// one (no display; tests drive the same hooks).
class Backend {
 public:
  virtual ~Backend() = default;
  // Runs the event loop; `on_ready` is called once inside it. Returns the exit
  // code given to quit().
  virtual int run(std::function<void()> on_ready) = 0;
  virtual void quit(int code) = 0;
  // Thread-safe: runs `task` on the main thread.
  virtual void post(std::function<void()> task) = 0;
  virtual std::unique_ptr<Window> create_window(const WindowDefinition& definition,
                                                const ApplicationContext& context,
                                                WindowHooks hooks) = 0;
  virtual std::vector<Rect> monitors() const = 0;
  // Throws std::runtime_error when the tray cannot be built.
  virtual std::unique_ptr<TrayIcon> create_tray(TrayDescription description) = 0;
};

// Folders the gtk backend hands to the web view.
struct WebViewFolders {
  std::string data_dir;
  std::string cache_dir;
};

std::unique_ptr<Backend> make_gtk_backend(WebViewFolders folders);

}  // namespace vorn
