/*
 * Builds the application from what the builder collected and runs it: services are initialised
 * first, then the backend is made, and run creates the windows, tells the services they are ready
 * and calls the setup handler. A page message is parsed, given a caller and a reply, and goes to a
 * service if its command has the service prefix, or else to the application's command handler.
 * Replies return to the page through the backend's post, whichever thread they come from. Spawned
 * tasks run on a worker pool that empties its queue before it is destroyed.
 */
#include "vorn/app.hpp"

#include <glib-unix.h>
#include <signal.h>
#include <unistd.h>

#include <condition_variable>
#include <cstring>
#include <deque>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <thread>

#include "asset_protocol.hpp"
#include "bridge.hpp"
#include "core_services.hpp"
#include "services/event.hpp"
#include "vorn/services/log_service.hpp"

namespace vorn {

struct Builder::Declaration {
  std::vector<std::unique_ptr<Service>> services;
  CommandHandler command_handler;
  std::vector<WindowEventHandler> window_event_handlers;
  SetupHandler setup;
};

Builder::Builder() : declaration_(std::make_unique<Declaration>()) {}
// Defaulted here and not in the header, because unique_ptr needs the complete Declaration to
// delete it.
Builder::Builder(Builder&&) noexcept = default;
Builder& Builder::operator=(Builder&&) noexcept = default;
Builder::~Builder() = default;

Builder& Builder::service(std::unique_ptr<Service> service) {
  declaration_->services.push_back(std::move(service));
  return *this;
}
Builder& Builder::command_handler(CommandHandler handler) {
  declaration_->command_handler = std::move(handler);
  return *this;
}
Builder& Builder::window_event_handler(WindowEventHandler handler) {
  declaration_->window_event_handlers.push_back(std::move(handler));
  return *this;
}
Builder& Builder::setup(SetupHandler handler) {
  declaration_->setup = std::move(handler);
  return *this;
}

namespace {

class WorkerPool {
 public:
  explicit WorkerPool(unsigned count) {
    // A count of zero still gives one thread, as submitted tasks would otherwise wait forever.
    for (unsigned i = 0; i < std::max(1u, count); ++i) {
      threads_.emplace_back([this] { work(); });
    }
  }
  ~WorkerPool() {
    {
      // Set under the lock so that a worker between its test and its wait cannot miss the wake-up.
      // The joins below wait for every task already submitted.
      std::lock_guard lock(mutex_);
      stopping_ = true;
    }
    wake_.notify_all();
    for (auto& t : threads_) t.join();
  }
  void submit(std::function<void()> task) {
    {
      std::lock_guard lock(mutex_);
      tasks_.push_back(std::move(task));
    }
    wake_.notify_one();
  }

 private:
  void work() {
    for (;;) {
      std::function<void()> task;
      {
        std::unique_lock lock(mutex_);
        wake_.wait(lock, [this] { return stopping_ || !tasks_.empty(); });
        // Tests the queue, not stopping_: a worker that is told to stop goes on until no task is
        // left.
        if (tasks_.empty()) return;
        task = std::move(tasks_.front());
        tasks_.pop_front();
      }
      // The lock is released by now, so tasks run in parallel and may submit others. An exception
      // leaving a task would terminate the process.
      task();
    }
  }
  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::function<void()>> tasks_;
  bool stopping_ = false;
  std::vector<std::thread> threads_;
};

// The kernel ends each argument with a NUL byte, so arguments may hold spaces or be empty: "app",
// NUL, "-x", NUL gives "app" and "-x".
std::vector<std::string> process_args() {
  std::vector<std::string> out;
  std::ifstream in("/proc/self/cmdline", std::ios::binary);
  std::string arg;
  while (std::getline(in, arg, '\0')) out.push_back(arg);
  return out;
}

std::string executable_path() {
  std::error_code ec;
  auto p = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::string("/proc/self/exe") : p.string();
}

std::string current_directory() {
  std::error_code ec;
  auto p = std::filesystem::current_path(ec);
  return ec ? std::string() : p.string();
}

// The slash is part of the test so that a longer host name beginning with the origin does not
// count as local.
bool is_local_origin(const std::string& url) {
  const std::string origin(kLocalOrigin);
  return url == origin || url.starts_with(origin + "/");
}

constexpr std::string_view kServicePrefix = "plugin:";

class AppImpl final : public App {
 public:
  // Members are initialised in their declared order, so context_ is ready when paths_ reads its
  // identifier.
  AppImpl(Builder::Declaration declaration, ApplicationContext context, BuildOptions options)
      : context_(std::move(context)),
        paths_(options.paths ? *options.paths : AppPaths::for_identifier(context_.identifier)),
        args_(options.args ? *options.args : process_args()),
        executable_path_(executable_path()),
        cwd_(options.working_directory ? *options.working_directory : current_directory()),
        command_handler_(std::move(declaration.command_handler)),
        window_event_handlers_(std::move(declaration.window_event_handlers)),
        setup_(std::move(declaration.setup)),
        make_backend_(std::move(options.make_backend)),
        workers_(options.worker_threads) {
    services_ = std::move(declaration.services);
    // Core services come after the declared ones. service() returns the first match, so a declared
    // service with the same name is the one found.
    for (auto& s : make_core_services()) services_.push_back(std::move(s));
    backend_ = std::move(options.backend);
  }

  // After the services: a second launch ends before any window system starts.
  void ensure_backend() {
    // A backend passed in wins over the factory, and GTK is used when there is neither.
    if (!backend_ && make_backend_) backend_ = make_backend_();
    if (!backend_) {
      backend_ =
          make_gtk_backend(WebViewFolders{paths_.data_dir.string(), paths_.cache_dir.string()});
    }
  }

  ~AppImpl() override {
    // The windows' hooks point to this object, so windows go while the services and the backend
    // still exist. workers_, the last member, is destroyed next and joins its threads before the
    // members their tasks may use.
    windows_.clear();
    trays_.clear();
  }

  void initialize_services() {
    for (auto& service : services_) {
      auto it = context_.service_settings.find(service->name());
      // Passed for a service that has no settings, so each initialize has to accept null.
      static const Json kNull;
      service->initialize(*this, it == context_.service_settings.end() ? kNull : it->second);
    }
  }

  int run() override {
    // A session ending the process asks as an exit does, so the services
    // still write their files (the window state).
    const guint term = g_unix_signal_add(
        SIGTERM,
        [](gpointer self) -> gboolean {
          static_cast<AppImpl*>(self)->exit(0);
          // Keeps the source installed, so that g_source_remove below still finds it. GLib calls
          // this from the main loop and not inside the signal handler, so the services may do
          // ordinary work.
          return G_SOURCE_CONTINUE;
        },
        this);
    std::string setup_error;
    const int code = backend_->run([this, &setup_error] {
      try {
        for (const WindowDefinition& definition : context_.windows) {
          if (definition.create) create_window(definition);
        }
        for (auto& service : services_) service->on_ready(*this);
        if (setup_) setup_(*this);
      } catch (const std::exception& e) {
        // Kept and thrown after the loop has ended, so the error does not pass through the
        // backend. The caller of run then gets the exception, not the code 101.
        setup_error = e.what();
        backend_->quit(101);
      }
    });
    g_source_remove(term);
    if (!setup_error.empty()) throw std::runtime_error("Failed to setup app: " + setup_error);
    if (restart_) {
      // The pointers refer into args_, and execv needs the closing null. It returns only on
      // failure, and run then gives back the code as after a plain exit.
      std::vector<char*> argv;
      for (auto& a : args_) argv.push_back(a.data());
      argv.push_back(nullptr);
      // The path read at start names the installed file: after an update has
      // replaced it, /proc/self/exe would still point at the old, deleted one.
      ::execv(executable_path_.c_str(), argv.data());
    }
    return code;
  }

  void exit(int code) override {
    // A service may ask for an exit from its on_exit, and SIGTERM may repeat; the flag keeps the
    // services from being told twice.
    if (exiting_) return;
    exiting_ = true;
    for (auto& service : services_) service->on_exit(*this);
    backend_->quit(code);
  }

  void restart() override {
    // Only notes the wish: exit ends the loop, and run starts the program again afterwards.
    restart_ = true;
    exit(0);
  }

  const ApplicationContext& context() const override { return context_; }
  const AppPaths& paths() const override { return paths_; }
  const std::vector<std::string>& launch_args() const override { return args_; }
  const std::string& working_directory() const override { return cwd_; }
  Backend& backend() override { return *backend_; }

  Window* window(std::string_view label) override {
    for (auto& w : windows_) {
      if (w->label() == label) return w.get();
    }
    return nullptr;
  }
  std::vector<Window*> windows() override {
    std::vector<Window*> out;
    for (auto& w : windows_) out.push_back(w.get());
    return out;
  }
  Service* service(std::string_view name) override {
    for (auto& s : services_) {
      if (s->name() == name) return s.get();
    }
    return nullptr;
  }

  void post(std::function<void()> task) override { backend_->post(std::move(task)); }
  void spawn(std::function<void()> task) override { workers_.submit(std::move(task)); }

  void emit(std::string_view event, const Json& payload) override {
    if (auto* events = service_as<EventService>("event")) events->emit(*this, event, payload);
  }
  void emit_to(std::string_view label, std::string_view event, const Json& payload) override {
    if (label.empty()) return;
    if (auto* events = service_as<EventService>("event")) {
      events->emit(*this, event, payload, label);
    }
  }

  void log(LogLevel level, std::string_view target, std::string_view message) override {
    if (auto* log = service_as<LogService>("log")) log->write(level, target, message);
  }
  bool log_enabled(LogLevel level) const override {
    // service() is not const, so this searches by type itself. The first log service decides, and
    // without one no level is enabled.
    for (auto& s : services_) {
      if (auto* log = dynamic_cast<const LogService*>(s.get())) return log->enabled(level);
    }
    return false;
  }

  void add_tray(TrayDescription description) override {
    trays_.push_back(backend_->create_tray(std::move(description)));
  }

 private:
  void create_window(const WindowDefinition& definition) {
    WindowHooks hooks;
    hooks.on_message = [this](Window& window, const std::string& message,
                              std::function<void(std::string)> answer) {
      handle_message(window, message, std::move(answer));
    };
    hooks.on_navigation = [this](Window& window, const Navigation& navigation) {
      // The first service to refuse stops the navigation, and the later ones are not asked.
      for (auto& service : services_) {
        if (!service->on_navigation(*this, window, navigation)) return false;
      }
      return true;
    };
    hooks.on_event = [this](Window& window, WindowEvent& event) {
      // Handlers run before the event service forgets the window, so its listeners are still
      // registered while they work.
      for (auto& handler : window_event_handlers_) handler(*this, window, event);
      if (event.kind == WindowEvent::Kind::Destroyed) {
        if (auto* events = service_as<EventService>("event")) events->forget_window(window.label());
      }
    };
    hooks.on_asset = [this](const std::string& uri) {
      return serve_asset(context_.assets, uri, context_.content_security_policy);
    };
    hooks.page_scripts.push_back(bridge_page_script(definition.label));
    for (auto& service : services_) {
      for (auto& script : service->page_scripts()) hooks.page_scripts.push_back(script);
    }
    hooks.forwarder_script = bridge_forwarder_script();
    hooks.on_created = [this](Window& window) {
      for (auto& service : services_) service->on_window_created(*this, window);
    };
    // The window is found by label only after this line has finished. A hook that runs during
    // creation has to use the reference it is given.
    windows_.push_back(backend_->create_window(definition, context_, std::move(hooks)));
  }

  void handle_message(Window& window, const std::string& message,
                      std::function<void(std::string)> answer) {
    Json id;
    std::string error;
    auto request = parse_bridge_request(message, id, error);
    if (!request) {
      answer(bridge_answer(id, false, error));
      return;
    }
    CommandCall call;
    // The caller's data come from the window and not from the message, so a page cannot give
    // another label or origin for itself. Both labels are the window's.
    call.caller.window_label = window.label();
    call.caller.webview_label = window.label();
    call.caller.origin_url = window.url();
    call.caller.local_origin = is_local_origin(call.caller.origin_url);
    call.args = std::move(request->args);
    call.app = this;
    // Answers may come from worker threads; the page hears them on the main one.
    call.reply = Reply([this, id, answer = std::move(answer)](bool ok, Json value) {
      std::string text = bridge_answer(id, ok, value);
      backend_->post([answer, text = std::move(text)] { answer(text); });
    });
    const std::string& cmd = request->cmd;
    if (cmd.starts_with(kServicePrefix)) {
      dispatch_service(cmd, call);
      return;
    }
    call.name = cmd;
    bool handled = false;
    try {
      // A handler that was not set counts as one that did not know the command.
      handled = command_handler_ && command_handler_(call);
    } catch (const Rejection& e) {
      call.reply.reject(e.what());
      return;
    } catch (const std::exception& e) {
      call.reply.reject(e.what());
      return;
    }
    if (!handled) call.reply.reject("Command " + cmd + " not found");
  }

  // For "plugin:updater|check" the service is "updater" and the command "check". The permission is
  // tested on the whole key before the lookup, so a caller without it gets the same answer whether
  // or not the command exists. A key without a bar is answered as not found.
  void dispatch_service(const std::string& key, CommandCall& call) {
    if (!context_.permissions.allows(key, call.caller.window_label, call.caller.webview_label,
                                     call.caller.local_origin)) {
      call.reply.reject("Command " + key + " not allowed by ACL");
      return;
    }
    const std::string_view rest = std::string_view(key).substr(kServicePrefix.size());
    const std::size_t bar = rest.find('|');
    Service* target = bar == std::string_view::npos ? nullptr : service(rest.substr(0, bar));
    if (target != nullptr) {
      call.name = std::string(rest.substr(bar + 1));
      if (target->dispatch(call)) return;
    }
    call.reply.reject("Command " + key + " not found");
  }

  ApplicationContext context_;
  AppPaths paths_;
  std::vector<std::string> args_;
  std::string executable_path_;
  std::string cwd_;
  CommandHandler command_handler_;
  std::vector<WindowEventHandler> window_event_handlers_;
  SetupHandler setup_;
  std::vector<std::unique_ptr<Service>> services_;
  std::unique_ptr<Backend> backend_;
  std::vector<std::unique_ptr<Window>> windows_;
  std::vector<std::unique_ptr<TrayIcon>> trays_;
  bool exiting_ = false;
  bool restart_ = false;
  std::function<std::unique_ptr<Backend>()> make_backend_;
  WorkerPool workers_;
};

}  // namespace

std::unique_ptr<App> Builder::build(ApplicationContext context, BuildOptions options) {
  auto app =
      std::make_unique<AppImpl>(std::move(*declaration_), std::move(context), std::move(options));
  // A fresh declaration keeps the builder usable after its content was moved out.
  declaration_ = std::make_unique<Declaration>();
  // During this call backend() and post work only if the options brought a backend, as the default
  // one is made on the next line.
  app->initialize_services();
  app->ensure_backend();
  return app;
}

}  // namespace vorn
