#include "vorn/headless.hpp"

#include <stdexcept>

namespace vorn {

HeadlessWindow::HeadlessWindow(const WindowDefinition& definition, WindowHooks hooks,
                               HeadlessBackend& owner)
    : label_(definition.label),
      title_(definition.title),
      url_(std::string("app://localhost/") +
           (definition.url == "index.html" ? "" : definition.url)),
      hooks_(std::move(hooks)),
      owner_(owner) {
  geometry_.width = static_cast<std::uint32_t>(definition.width);
  geometry_.height = static_cast<std::uint32_t>(definition.height);
  geometry_.x = static_cast<std::int32_t>(definition.x.value_or(0));
  geometry_.y = static_cast<std::int32_t>(definition.y.value_or(0));
  geometry_.prev_x = geometry_.x;
  geometry_.prev_y = geometry_.y;
  geometry_.decorated = definition.decorations;
  geometry_.visible = false;
  if (hooks_.on_created) hooks_.on_created(*this);
  if (definition.visible) geometry_.visible = true;
  if (definition.maximized) geometry_.maximized = true;
  if (definition.fullscreen) geometry_.fullscreen = true;
  focused_ = definition.visible && definition.focus;
}

void HeadlessWindow::set_size(std::uint32_t width, std::uint32_t height) {
  geometry_.width = width;
  geometry_.height = height;
}

void HeadlessWindow::set_position(std::int32_t x, std::int32_t y) {
  geometry_.x = x;
  geometry_.y = y;
  if (!geometry_.maximized && !geometry_.fullscreen) {
    geometry_.prev_x = x;
    geometry_.prev_y = y;
  }
}

void HeadlessWindow::page_message(const std::string& message,
                                  std::function<void(std::string)> on_answer) {
  hooks_.on_message(*this, message, std::move(on_answer));
}

Json HeadlessWindow::invoke(const std::string& cmd, const Json& args) {
  const int id = next_id_++;
  std::optional<std::string> answer;
  page_message(Json{{"id", id}, {"cmd", cmd}, {"args", args}}.dump(),
               [&answer](std::string text) { answer = std::move(text); });
  owner_.pump_until([&] { return answer.has_value(); });
  return Json::parse(*answer);
}

bool HeadlessWindow::navigate(const std::string& url, NavigationFrame frame) {
  const bool allowed = hooks_.on_navigation(*this, Navigation{url, frame});
  // Only the window's own document changes its address.
  if (allowed && frame == NavigationFrame::Main) url_ = url;
  return allowed;
}

AssetResponse HeadlessWindow::request(const std::string& uri) { return hooks_.on_asset(uri); }

bool HeadlessWindow::request_close() {
  WindowEvent event{WindowEvent::Kind::CloseRequested};
  hooks_.on_event(*this, event);
  if (event.close_prevented) return false;
  closed_ = true;
  geometry_.visible = false;
  WindowEvent destroyed{WindowEvent::Kind::Destroyed};
  hooks_.on_event(*this, destroyed);
  return true;
}

int HeadlessBackend::run(std::function<void()> on_ready) {
  on_ready();
  while (!exit_code_) run_one(true);
  const int code = *exit_code_;
  return code;
}

void HeadlessBackend::quit(int code) {
  std::lock_guard lock(mutex_);
  if (!exit_code_) exit_code_ = code;
  wake_.notify_all();
}

void HeadlessBackend::post(std::function<void()> task) {
  {
    std::lock_guard lock(mutex_);
    tasks_.push_back(std::move(task));
  }
  wake_.notify_all();
}

bool HeadlessBackend::run_one(bool wait) {
  std::function<void()> task;
  {
    std::unique_lock lock(mutex_);
    if (wait) wake_.wait(lock, [this] { return exit_code_.has_value() || !tasks_.empty(); });
    if (tasks_.empty()) return false;
    task = std::move(tasks_.front());
    tasks_.pop_front();
  }
  task();
  return true;
}

void HeadlessBackend::pump_until(const std::function<bool()>& done) {
  while (!done()) {
    std::unique_lock lock(mutex_);
    if (!wake_.wait_for(lock, std::chrono::seconds(10), [this] { return !tasks_.empty(); })) {
      throw std::runtime_error("headless loop: nothing arrived within 10 s");
    }
    lock.unlock();
    run_one(false);
  }
}

void HeadlessBackend::pump() {
  while (run_one(false)) {
  }
}

std::unique_ptr<Window> HeadlessBackend::create_window(const WindowDefinition& definition,
                                                       const ApplicationContext& context,
                                                       WindowHooks hooks) {
  (void)context;
  auto window = std::make_unique<HeadlessWindow>(definition, std::move(hooks), *this);
  windows_.push_back(window.get());
  return window;
}

namespace {
class HeadlessTray : public TrayIcon {};
}  // namespace

std::unique_ptr<TrayIcon> HeadlessBackend::create_tray(TrayDescription description) {
  trays_.push_back(std::move(description));
  return std::make_unique<HeadlessTray>();
}

}  // namespace vorn
