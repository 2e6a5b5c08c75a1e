#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "vorn/backend.hpp"

namespace vorn {

// A window with no display. Tests act as the page and the user through it.
class HeadlessWindow : public Window {
 public:
  HeadlessWindow(const WindowDefinition& definition, WindowHooks hooks,
                 class HeadlessBackend& owner);

  const std::string& label() const override { return label_; }
  void show() override { geometry_.visible = true; }
  void hide() override { geometry_.visible = false; }
  void unminimize() override { geometry_.minimized = false; }
  void minimize() override { geometry_.minimized = true; }
  void set_focus() override { focused_ = true; }
  void maximize() override { geometry_.maximized = true; }
  void unmaximize() override { geometry_.maximized = false; }
  void set_fullscreen(bool on) override { geometry_.fullscreen = on; }
  void set_decorated(bool on) override { geometry_.decorated = on; }
  void set_size(std::uint32_t width, std::uint32_t height) override;
  void set_position(std::int32_t x, std::int32_t y) override;
  void set_title(const std::string& title) override { title_ = title; }
  std::string title() const override { return title_; }
  WindowGeometry geometry() const override { return geometry_; }
  bool is_visible() const override { return geometry_.visible; }
  bool is_focused() const override { return focused_; }
  std::string url() const override { return url_; }
  void evaluate_script(const std::string& script) override { scripts_.push_back(script); }

  // The page at `url` sends a forwarder message; `on_answer` gets the answer
  // string (maybe later, from the loop).
  void page_message(const std::string& message, std::function<void(std::string)> on_answer);
  // Sends {"id","cmd","args"} and pumps the loop until answered.
  Json invoke(const std::string& cmd, const Json& args = Json::object());
  // As if the page (or, with `Sub`, a frame in it) navigated; answers whether
  // it may proceed.
  bool navigate(const std::string& url, NavigationFrame frame = NavigationFrame::Main);
  // A request of the page to the asset protocol.
  AssetResponse request(const std::string& uri);
  // The user closes the window; answers true when it closed.
  bool request_close();
  void set_url(std::string url) { url_ = std::move(url); }
  const std::vector<std::string>& evaluated_scripts() const { return scripts_; }
  const WindowHooks& hooks() const { return hooks_; }

 private:
  std::string label_;
  std::string title_;
  std::string url_;
  WindowGeometry geometry_;
  bool focused_ = false;
  bool closed_ = false;
  WindowHooks hooks_;
  std::vector<std::string> scripts_;
  int next_id_ = 1;
  HeadlessBackend& owner_;
};

class HeadlessBackend : public Backend {
 public:
  int run(std::function<void()> on_ready) override;
  void quit(int code) override;
  void post(std::function<void()> task) override;
  std::unique_ptr<Window> create_window(const WindowDefinition& definition,
                                        const ApplicationContext& context,
                                        WindowHooks hooks) override;
  std::vector<Rect> monitors() const override { return monitors_; }
  std::unique_ptr<TrayIcon> create_tray(TrayDescription description) override;

  void set_monitors(std::vector<Rect> monitors) { monitors_ = std::move(monitors); }
  // Runs posted tasks on the calling (main) thread until `done` holds.
  void pump_until(const std::function<bool()>& done);
  // Runs the tasks posted so far.
  void pump();
  const std::vector<TrayDescription>& trays() const { return trays_; }
  const std::vector<HeadlessWindow*>& created_windows() const { return windows_; }

 private:
  bool run_one(bool wait);
  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::function<void()>> tasks_;
  std::optional<int> exit_code_;
  std::vector<Rect> monitors_{Rect{0, 0, 1920, 1080}};
  std::vector<TrayDescription> trays_;
  std::vector<HeadlessWindow*> windows_;
};

}  // namespace vorn
