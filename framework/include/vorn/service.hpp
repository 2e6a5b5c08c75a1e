#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "vorn/command.hpp"
#include "vorn/json.hpp"
#include "vorn/window.hpp"

namespace vorn {

class App;

// Thrown while the application is built to end the process at once with
// this code (a second launch exits 0 this way).
struct ExitRequested {
  int code = 0;
};

// A ready-made service, reached by the page as "plugin:NAME|CMD". Every hook
// runs on the main thread unless it says otherwise.
class Service {
 public:
  explicit Service(std::string name) : name_(std::move(name)) {}
  virtual ~Service() = default;
  Service(const Service&) = delete;
  Service& operator=(const Service&) = delete;

  const std::string& name() const { return name_; }

  // In registration order while the application is built, with the service's
  // ServiceSettings entry (null when none). Throwing std::exception makes the
  // build fail; throwing ExitRequested ends the process with its code.
  virtual void initialize(App& app, const Json& settings) {
    (void)app;
    (void)settings;
  }
  // Once the loop is ready, after the configured windows exist.
  virtual void on_ready(App& app) { (void)app; }
  // A window was made, before it is first shown.
  virtual void on_window_created(App& app, Window& window) {
    (void)app;
    (void)window;
  }
  // Every navigation of every web view, the window's own and its frames';
  // all services must allow it.
  virtual bool on_navigation(App& app, Window& window, const Navigation& navigation) {
    (void)app;
    (void)window;
    (void)navigation;
    return true;
  }
  // The application is about to exit; last chance to write files.
  virtual void on_exit(App& app) { (void)app; }
  // Scripts placed into the page's main world before any page script.
  virtual std::vector<std::string> page_scripts() const { return {}; }

  // Runs the command `call.name` (the part after "|"); false when the service
  // has no such command.
  bool dispatch(CommandCall& call);

 protected:
  // A body returns the answer or throws Rejection; a JSON type error of the
  // arguments rejects with its own text.
  using Body = std::function<Json(CommandCall& call)>;
  // Runs on the main thread.
  void command(std::string name, Body body);
  // Runs on a worker thread of the application; must not touch windows.
  void async_command(std::string name, Body body);

 private:
  struct Entry {
    Body body;
    bool async;
  };
  std::string name_;
  std::map<std::string, Entry, std::less<>> commands_;
};

// `guard(app, window, navigation)` returns true to let the navigation proceed.
using NavigationHook = std::function<bool(App& app, Window& window, const Navigation& navigation)>;
// A service with only a navigation hook: no commands, no page script.
std::unique_ptr<Service> make_navigation_service(std::string name, NavigationHook hook);

}  // namespace vorn
