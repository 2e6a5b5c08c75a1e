#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "vorn/backend.hpp"
#include "vorn/command.hpp"
#include "vorn/config.hpp"
#include "vorn/log.hpp"
#include "vorn/service.hpp"
#include "vorn/window.hpp"

namespace vorn {

// The page's local origin: the asset protocol's scheme and its only host.
inline constexpr std::string_view kAppScheme = "app";
inline constexpr std::string_view kLocalHost = "localhost";
inline constexpr std::string_view kLocalOrigin = "app://localhost";

using WindowEventHandler = std::function<void(App& app, Window& window, WindowEvent& event)>;
// Runs once when the loop is ready; throwing std::exception is the set-up error.
using SetupHandler = std::function<void(App& app)>;

// Per-user folders named after the application identifier.
struct AppPaths {
  std::filesystem::path data_dir;     // $XDG_DATA_HOME/<id>
  std::filesystem::path config_dir;   // $XDG_CONFIG_HOME/<id>
  std::filesystem::path cache_dir;    // $XDG_CACHE_HOME/<id>
  std::filesystem::path log_dir;      // $XDG_DATA_HOME/<id>/logs
  std::filesystem::path runtime_dir;  // $XDG_RUNTIME_DIR/<id>, else /tmp/<id>-<uid>
  static AppPaths for_identifier(std::string_view identifier);
  // Everything under one folder (tests).
  static AppPaths under(const std::filesystem::path& root);
};

struct BuildOptions {
  std::unique_ptr<Backend> backend;  // null: made by make_backend
  // Called after the services are initialised when `backend` is null; unset:
  // the gtk backend.
  std::function<std::unique_ptr<Backend>()> make_backend;
  std::optional<std::vector<std::string>> args;  // null: this process's arguments
  std::optional<std::string> working_directory;  // null: the current one
  std::optional<AppPaths> paths;                 // null: from the identifier
  unsigned worker_threads = 4;
};

class App;

// The application declaration: ordered services, one command handler, window
// event handlers and one set-up callback.
class Builder {
 public:
  Builder();
  Builder(Builder&&) noexcept;
  Builder& operator=(Builder&&) noexcept;
  ~Builder();

  Builder& service(std::unique_ptr<Service> service);
  Builder& command_handler(CommandHandler handler);
  Builder& window_event_handler(WindowEventHandler handler);
  Builder& setup(SetupHandler handler);

  // Creates the runtime, adds the core services and initialises every service
  // in registration order. Throws std::exception on failure and ExitRequested
  // when a service ends the process (a second launch).
  std::unique_ptr<App> build(ApplicationContext context, BuildOptions options = {});

  struct Declaration;

 private:
  std::unique_ptr<Declaration> declaration_;
};

// The running application. Use it on the main thread unless a member says
// otherwise.
class App {
 public:
  virtual ~App() = default;

  // The event loop: makes the configured windows, calls set-up, and returns
  // the exit code once exit() was asked. Throws std::runtime_error
  // ("Failed to setup app: ...") when a window or set-up fails.
  virtual int run() = 0;
  // Tells the services (the window state is written) and ends the loop.
  virtual void exit(int code) = 0;
  // exit(0), then the program starts again with the same arguments.
  virtual void restart() = 0;

  virtual const ApplicationContext& context() const = 0;
  virtual const AppPaths& paths() const = 0;
  // This process's arguments (program path first) and working directory.
  virtual const std::vector<std::string>& launch_args() const = 0;
  virtual const std::string& working_directory() const = 0;
  virtual Backend& backend() = 0;

  virtual Window* window(std::string_view label) = 0;
  virtual std::vector<Window*> windows() = 0;
  virtual Service* service(std::string_view name) = 0;
  template <class T>
  T* service_as(std::string_view name) {
    return dynamic_cast<T*>(service(name));
  }

  // Thread-safe.
  virtual void post(std::function<void()> task) = 0;
  // Thread-safe: runs `task` on a worker thread.
  virtual void spawn(std::function<void()> task) = 0;

  // Events to the page's listeners ("plugin:event|listen"), main thread.
  virtual void emit(std::string_view event, const Json& payload) = 0;
  virtual void emit_to(std::string_view window_label, std::string_view event,
                       const Json& payload) = 0;

  // A record through the "log" service; nothing when it is absent or the
  // level is filtered.
  virtual void log(LogLevel level, std::string_view target, std::string_view message) = 0;
  virtual bool log_enabled(LogLevel level) const = 0;

  // The tray belongs to the application once built. Throws on failure.
  virtual void add_tray(TrayDescription description) = 0;
};

}  // namespace vorn
