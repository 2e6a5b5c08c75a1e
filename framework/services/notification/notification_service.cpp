/*
 * Shows desktop notifications for web pages. A page script swaps window.Notification for an object
 * that sends its work over IPC to the commands here, and those drive libnotify. Permission is
 * worked out afresh from whether a notification server answers, so nothing is stored and no prompt
 * appears. Shown notifications are filed by the id the page picked, which later serves to close
 * them. One mutex covers both libnotify's lazy start and that map, because the commands run
 * asynchronously.
 */
#include "notification_service.hpp"

#include <libnotify/notify.h>

#include <map>
#include <mutex>

#include "vorn/app.hpp"

namespace vorn {
namespace {

// The IPC object is looked up at each call, so the script may run before it exists. The first
// permission query starts inside a promise, which turns a missing object into a swallowed
// rejection instead of a script error; until an answer comes, permission reads "default". The
// random ids stay below 2147483647 and so fit the int keys of the service's map.
constexpr const char* kNotificationScript = R"JS((function () {
  var permission = "default";
  function ipc() { return window.__VORN_IPC__; }
  function VornNotification(title, options) {
    options = options || {};
    this.title = String(title);
    this.body = options.body || "";
    this.tag = options.tag || "";
    this.onclick = null;
    this.onclose = null;
    this.onerror = null;
    this.onshow = null;
    var id = Math.floor(Math.random() * 2147483647);
    this.__id = id;
    ipc().invoke("plugin:notification|notify", {
      options: { id: id, title: this.title, body: this.body, icon: options.icon }
    }).catch(function () {});
  }
  VornNotification.prototype.close = function () {
    ipc().invoke("plugin:notification|remove_active", { notifications: [{ id: this.__id }] })
      .catch(function () {});
  };
  VornNotification.prototype.addEventListener = function () {};
  VornNotification.prototype.removeEventListener = function () {};
  Object.defineProperty(VornNotification, "permission", { get: function () { return permission; } });
  VornNotification.requestPermission = function (callback) {
    return ipc().invoke("plugin:notification|request_permission").then(function (state) {
      permission = state;
      if (typeof callback === "function") callback(state);
      return state;
    });
  };
  Object.defineProperty(window, "Notification", { value: VornNotification, configurable: true, writable: true });
  Promise.resolve().then(function () {
    return ipc().invoke("plugin:notification|is_permission_granted");
  }).then(function (granted) { permission = granted ? "granted" : "denied"; }, function () {});
})();)JS";

// A missing key and a value of another type both give empty text, so a body of 5 shows a
// notification without a body instead of rejecting the call.
std::string option_text(const Json& options, const char* key) {
  auto it = options.find(key);
  return it != options.end() && it->is_string() ? it->get<std::string>() : std::string();
}

class NotificationService : public Service {
 public:
  NotificationService() : Service("notification") {
    // The server's presence is a D-Bus round trip: keep it off the main thread.
    async_command("is_permission_granted", [this](CommandCall&) -> Json { return has_server(); });
    // Requesting permission runs the same query as the two state commands below; the user is not
    // asked.
    async_command("request_permission", [this](CommandCall&) -> Json { return state(); });
    async_command("permission_state", [this](CommandCall&) -> Json { return state(); });
    async_command("check_permissions", [this](CommandCall&) -> Json { return state(); });
    async_command("notify", [this](CommandCall& call) -> Json {
      notify(args::required(call, "options"), call);
      return nullptr;
    });
    async_command("remove_active", [this](CommandCall& call) -> Json {
      remove(args::required(call, "notifications"), call);
      return nullptr;
    });
    // The ids come from the map, not from the server: an id stays listed until remove drops it.
    async_command("get_active", [this](CommandCall&) -> Json {
      std::lock_guard lock(mutex_);
      Json out = Json::array();
      for (const auto& [id, shown] : active_) out.push_back({{"id", id}});
      return out;
    });
  }

  // The map holds one reference per entry, released here before libnotify shuts down. The shutdown
  // is conditional because libnotify starts on first use and may not have started at all.
  ~NotificationService() override {
    for (auto& [id, shown] : active_) g_object_unref(shown);
    if (notify_is_initted()) notify_uninit();
  }

  // The name reaches libnotify at its first start in ensure_init, so it has to be set before a
  // command runs.
  void initialize(App& app, const Json&) override { app_name_ = app.context().product_name; }

  std::vector<std::string> page_scripts() const override { return {kNotificationScript}; }

 private:
  // Call with mutex_ held, so that two commands cannot start libnotify at once. A failed start is
  // tried again on the next call.
  bool ensure_init() {
    if (!notify_is_initted()) notify_init(app_name_.c_str());
    return notify_is_initted();
  }

  bool has_server() {
    std::lock_guard lock(mutex_);
    if (!ensure_init()) return false;
    // The four strings belong to the caller even though just the return value matters here. They
    // start as null and g_free accepts null, so the same cleanup serves success and failure.
    char *name = nullptr, *vendor = nullptr, *version = nullptr, *spec = nullptr;
    const bool ok = notify_get_server_info(&name, &vendor, &version, &spec);
    g_free(name);
    g_free(vendor);
    g_free(version);
    g_free(spec);
    return ok;
  }

  std::string state() { return has_server() ? "granted" : "denied"; }

  void notify(const Json& options, const CommandCall& call) {
    if (!options.is_object()) {
      throw invalid_args("options", call.name, args::type_mismatch(options, "a map"));
    }
    const auto title = option_text(options, "title");
    const auto body = option_text(options, "body");
    // A notification without an id is filed under 0.
    const auto id = options.value("id", 0);
    std::lock_guard lock(mutex_);
    if (!ensure_init()) throw Rejection("notifications are unavailable");
    NotifyNotification* shown =
        notify_notification_new(title.c_str(), body.empty() ? nullptr : body.c_str(), nullptr);
    GError* error = nullptr;
    if (!notify_notification_show(shown, &error)) {
      // The message lives inside the error, so it is copied before g_clear_error frees it. On this
      // path the new object is released and the map keeps what it had.
      const std::string text = error ? error->message : "the notification could not be shown";
      g_clear_error(&error);
      g_object_unref(shown);
      throw Rejection(text);
    }
    // Reusing an id overwrites the pointer below, so the old reference must go first or it would
    // leak.
    if (auto old = active_.find(id); old != active_.end()) g_object_unref(old->second);
    active_[id] = shown;
  }

  void remove(const Json& list, const CommandCall& call) {
    if (!list.is_array())
      throw invalid_args("notifications", call.name, args::type_mismatch(list, "a sequence"));
    std::lock_guard lock(mutex_);
    for (const auto& item : list) {
      // Items may be objects or bare numbers: {"id": 7} and 7 name the same notification. Items
      // without an integer id and ids not in the map are skipped, so the rest of the list is still
      // handled.
      const Json id = item.is_object() ? item.value("id", Json()) : item;
      if (!id.is_number_integer()) continue;
      auto it = active_.find(id.get<int>());
      if (it == active_.end()) continue;
      // Closing needs a live object, so it comes before the unref. Its error is ignored and the
      // entry goes either way.
      notify_notification_close(it->second, nullptr);
      g_object_unref(it->second);
      active_.erase(it);
    }
  }

  std::string app_name_ = "Vorn";
  std::mutex mutex_;
  // Owns one reference to each notification shown; read and changed under mutex_ while commands
  // can run.
  std::map<int, NotifyNotification*> active_;
};

}  // namespace

std::unique_ptr<Service> make_notification_service() {
  return std::make_unique<NotificationService>();
}

}  // namespace vorn
