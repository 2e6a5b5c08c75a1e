/*
 * Shows the application's windows with GTK and WebKit and runs the main loop they live on. The
 * backend makes one web context, together with the first window, and answers requests for the
 * application's scheme from the asset hook. Each window turns GTK and WebKit signals into calls of
 * its hooks: page messages, navigation decisions and window events. Signals carry the raw object
 * pointer as user data, so handlers and timers have to be removed before the object they point to
 * goes away.
 */
#include "gtk/gtk_backend.hpp"

#include <malloc.h>
#include <webkit2/webkit2.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <stdexcept>

#include "vorn/app.hpp"

namespace vorn {
namespace {

// The forwarder script and the message handler must be registered under this same world name, or
// the forwarder finds no handler and returns at once.
constexpr const char* kBridgeWorld = "vorn-bridge";
// The name is also spelled out in the forwarder script, as messageHandlers.vorn, and in the signal
// detail the window constructor connects to; all three have to agree.
constexpr const char* kHandlerName = "vorn";

// The document is opened at the origin's root, which the lookup rule answers
// with it, so the page's router starts at "/" rather than "/index.html".
std::string local_url(const std::string& path) {
  // Both index.html and /index.html leave an empty path and so give the origin plus "/", while
  // //a/b.html gives the origin plus /a/b.html.
  std::string p = path;
  while (!p.empty() && p.front() == '/') p.erase(0, 1);
  if (p == "index.html") p.clear();
  return std::string(kLocalOrigin) + "/" + p;
}

class GtkBackendImpl;

// The object can outlive its widgets: when the user closes the window, GTK destroys them and
// on_destroy clears the pointers, while the object stays until its owner drops it. That is why the
// public methods test window_ or view_ first.
class GtkWindowImpl final : public Window {
 public:
  GtkWindowImpl(GtkBackendImpl& backend, WebKitWebContext* context,
                const WindowDefinition& definition, const ApplicationContext& app_context,
                WindowHooks hooks);
  ~GtkWindowImpl() override {
    // Handlers go before the widget does. Otherwise gtk_widget_destroy would run on_destroy and
    // call the hooks from inside the destructor. Dropping the object therefore sends no Destroyed
    // event.
    g_signal_handlers_disconnect_by_data(content_manager_, this);
    if (window_ != nullptr) {
      g_signal_handlers_disconnect_by_data(window_, this);
      g_signal_handlers_disconnect_by_data(view_, this);
      gtk_widget_destroy(window_);
    }
    // This is the reference the constructor got from webkit_user_content_manager_new; the view
    // holds its own.
    g_object_unref(content_manager_);
  }

  const std::string& label() const override { return label_; }
  void show() override {
    if (window_ != nullptr) gtk_widget_show_all(window_);
  }
  void hide() override {
    if (window_ != nullptr) gtk_widget_hide(window_);
  }
  void unminimize() override {
    if (window_ != nullptr) gtk_window_deiconify(gtk());
  }
  void minimize() override {
    if (window_ != nullptr) gtk_window_iconify(gtk());
  }
  void set_focus() override {
    if (window_ != nullptr) gtk_window_present(gtk());
  }
  void maximize() override {
    if (window_ != nullptr) gtk_window_maximize(gtk());
    // Set ahead of the window-state event, so that a configure event arriving first does not
    // record the maximized size as the normal one. on_state later writes what the window manager
    // really did.
    maximized_ = true;
  }
  void unmaximize() override {
    if (window_ != nullptr) gtk_window_unmaximize(gtk());
    maximized_ = false;
  }
  void set_fullscreen(bool on) override {
    if (window_ == nullptr) return;
    on ? gtk_window_fullscreen(gtk()) : gtk_window_unfullscreen(gtk());
    // Set early for the same reason as in maximize.
    fullscreen_ = on;
  }
  void set_decorated(bool on) override {
    if (window_ != nullptr) gtk_window_set_decorated(gtk(), on);
  }
  void set_size(std::uint32_t width, std::uint32_t height) override {
    // GTK accepts only positive sizes here, so a zero in either direction leaves the window as it
    // is.
    if (window_ == nullptr || width == 0 || height == 0) return;
    normal_width_ = width;
    normal_height_ = height;
    gtk_window_resize(gtk(), static_cast<gint>(width), static_cast<gint>(height));
  }
  void set_position(std::int32_t x, std::int32_t y) override {
    if (window_ == nullptr) return;
    normal_x_ = x;
    normal_y_ = y;
    gtk_window_move(gtk(), x, y);
  }
  void set_title(const std::string& title) override {
    if (window_ != nullptr) gtk_window_set_title(gtk(), title.c_str());
  }
  std::string title() const override {
    const char* t = window_ != nullptr ? gtk_window_get_title(GTK_WINDOW(window_)) : nullptr;
    return t != nullptr ? t : "";
  }
  // Width, height and the previous position describe the normal state, while x and y are the
  // current ones. A window of 800 by 600 at 100,50 that is then maximized still reports 800 by 600
  // and 100,50 as its previous position, with x and y where it stands now. Once the widget is
  // gone, x and y fall back to the normal position and visible is false.
  WindowGeometry geometry() const override {
    WindowGeometry g;
    g.width = normal_width_;
    g.height = normal_height_;
    g.prev_x = normal_x_;
    g.prev_y = normal_y_;
    g.x = normal_x_;
    g.y = normal_y_;
    if (window_ != nullptr) {
      gint x = 0, y = 0;
      gtk_window_get_position(GTK_WINDOW(window_), &x, &y);
      g.x = x;
      g.y = y;
      g.visible = gtk_widget_get_visible(window_);
      g.decorated = gtk_window_get_decorated(GTK_WINDOW(window_));
    } else {
      g.visible = false;
    }
    g.maximized = maximized_;
    g.fullscreen = fullscreen_;
    g.minimized = minimized_;
    return g;
  }
  bool is_visible() const override { return window_ != nullptr && gtk_widget_get_visible(window_); }
  bool is_focused() const override {
    return window_ != nullptr && gtk_window_is_active(GTK_WINDOW(window_));
  }
  std::string url() const override {
    const char* u = view_ != nullptr ? webkit_web_view_get_uri(view_) : nullptr;
    return u != nullptr ? u : "";
  }
  void evaluate_script(const std::string& script) override {
    if (view_ == nullptr) return;
    // The null world name selects the page's own world, where the bridge object lives. With no
    // completion callback the call does not wait, and the script's result or error is dropped.
    webkit_web_view_evaluate_javascript(view_, script.c_str(), static_cast<gssize>(script.size()),
                                        nullptr, nullptr, nullptr, nullptr, nullptr);
  }

  void load(const std::string& url) { webkit_web_view_load_uri(view_, url.c_str()); }
  void present(bool visible, bool focus) {
    // A window defined as not visible keeps its loaded page hidden until show is called.
    if (!visible) return;
    gtk_widget_show_all(window_);
    if (focus) gtk_window_present(gtk());
  }

 private:
  GtkWindow* gtk() const { return GTK_WINDOW(window_); }

  // The hook gets the event by reference and can set close_prevented on it. TRUE then stops GTK's
  // default action; with FALSE GTK destroys the window, which leads on to on_destroy.
  static gboolean on_delete(GtkWidget*, GdkEvent*, gpointer self_ptr) {
    auto* self = static_cast<GtkWindowImpl*>(self_ptr);
    WindowEvent event{WindowEvent::Kind::CloseRequested};
    self->hooks_.on_event(*self, event);
    return event.close_prevented ? TRUE : FALSE;
  }
  static void on_destroy(GtkWidget*, gpointer self_ptr) {
    auto* self = static_cast<GtkWindowImpl*>(self_ptr);
    // Both pointers are cleared before the hook runs, so a hook that calls back into this window
    // meets the null checks instead of dead widgets.
    self->window_ = nullptr;
    self->view_ = nullptr;
    WindowEvent event{WindowEvent::Kind::Destroyed};
    self->hooks_.on_event(*self, event);
  }
  static gboolean on_configure(GtkWidget* widget, GdkEventConfigure*, gpointer self_ptr) {
    auto* self = static_cast<GtkWindowImpl*>(self_ptr);
    // Move and resize events also arrive while the window is maximized or fullscreen. Skipping
    // those keeps the last normal geometry, the one geometry reports.
    if (!self->maximized_ && !self->fullscreen_ && !self->minimized_) {
      gint w = 0, h = 0, x = 0, y = 0;
      gtk_window_get_size(GTK_WINDOW(widget), &w, &h);
      gtk_window_get_position(GTK_WINDOW(widget), &x, &y);
      self->normal_width_ = static_cast<std::uint32_t>(w);
      self->normal_height_ = static_cast<std::uint32_t>(h);
      self->normal_x_ = x;
      self->normal_y_ = y;
    }
    return FALSE;
  }
  // Covers changes made through the window manager as well as those asked for by the methods
  // above. It is the only place that sets minimized_, as minimize just sends the request.
  static gboolean on_state(GtkWidget*, GdkEventWindowState* event, gpointer self_ptr) {
    auto* self = static_cast<GtkWindowImpl*>(self_ptr);
    self->maximized_ = (event->new_window_state & GDK_WINDOW_STATE_MAXIMIZED) != 0;
    self->fullscreen_ = (event->new_window_state & GDK_WINDOW_STATE_FULLSCREEN) != 0;
    self->minimized_ = (event->new_window_state & GDK_WINDOW_STATE_ICONIFIED) != 0;
    return FALSE;
  }
  // Connected to both focus-in and focus-out; the in field of the event tells them apart.
  static gboolean on_focus(GtkWidget*, GdkEventFocus* event, gpointer self_ptr) {
    auto* self = static_cast<GtkWindowImpl*>(self_ptr);
    WindowEvent e{event->in ? WindowEvent::Kind::Focused : WindowEvent::Kind::Unfocused};
    self->hooks_.on_event(*self, e);
    return FALSE;
  }
  // TRUE tells WebKit that the decision was made here, FALSE leaves it to the default handling.
  // Navigation and new-window actions are always decided here, responses only when they are
  // refused, and other decision types not at all.
  static gboolean on_decide_policy(WebKitWebView*, WebKitPolicyDecision* decision,
                                   WebKitPolicyDecisionType type, gpointer self_ptr) {
    auto* self = static_cast<GtkWindowImpl*>(self_ptr);
    if (type == WEBKIT_POLICY_DECISION_TYPE_RESPONSE) {
      return self->decide_response(WEBKIT_RESPONSE_POLICY_DECISION(decision));
    }
    if (type != WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION &&
        type != WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION) {
      return FALSE;
    }
    auto* action = webkit_navigation_policy_decision_get_navigation_action(
        WEBKIT_NAVIGATION_POLICY_DECISION(decision));
    WebKitURIRequest* request = webkit_navigation_action_get_request(action);
    const char* uri = webkit_uri_request_get_uri(request);
    // A new window opens in this one. A navigation action does not say which
    // frame it is for; the response does, and is judged again then.
    const auto frame = type == WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION
                           ? NavigationFrame::Main
                           : NavigationFrame::Unknown;
    // A missing address reaches the guard as an empty string.
    const bool allowed = self->hooks_.on_navigation(*self, {uri != nullptr ? uri : "", frame});
    if (type == WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION) {
      // One window only: what the guard lets through opens in this one; links
      // meant for outside go through the shell service.
      webkit_policy_decision_ignore(decision);
      if (allowed) webkit_web_view_load_uri(self->view_, uri);
      return TRUE;
    }
    if (allowed) {
      webkit_policy_decision_use(decision);
    } else {
      webkit_policy_decision_ignore(decision);
    }
    return TRUE;
  }
  // The response of a frame's document (WebKit asks for no other): the frame
  // is known now, and the address is the one after any redirect. What passes
  // is left to WebKit's own choice (show or download).
  gboolean decide_response(WebKitResponsePolicyDecision* decision) {
    const char* uri =
        webkit_uri_request_get_uri(webkit_response_policy_decision_get_request(decision));
    const auto frame = webkit_response_policy_decision_is_main_frame_main_resource(decision)
                           ? NavigationFrame::Main
                           : NavigationFrame::Sub;
    if (hooks_.on_navigation(*this, {uri != nullptr ? uri : "", frame})) return FALSE;
    webkit_policy_decision_ignore(WEBKIT_POLICY_DECISION(decision));
    return TRUE;
  }
  static GtkWidget* on_create(WebKitWebView*, WebKitNavigationAction*, gpointer) {
    return nullptr;  // window.open makes no window
  }
  static void on_web_process_terminated(WebKitWebView* view,
                                        WebKitWebProcessTerminationReason reason,
                                        gpointer self_ptr) {
    auto* self = static_cast<GtkWindowImpl*>(self_ptr);
    std::fprintf(stderr, "web process of window %s ended (%s)\n", self->label_.c_str(),
                 reason == WEBKIT_WEB_PROCESS_CRASHED ? "crashed" : "memory limit");
    // Bring the page back, but not in a loop if it keeps dying at once.
    if (++self->reloads_ <= 3) webkit_web_view_reload(view);
  }
  // Hands a message from the forwarder to the on_message hook, together with a callback that sends
  // the answer. The answer may come long after this handler has returned, so whatever the callback
  // needs must be kept alive by it. TRUE tells WebKit that the reply is taken care of here.
  static gboolean on_message(WebKitUserContentManager*, JSCValue* value,
                             WebKitScriptMessageReply* reply, gpointer self_ptr) {
    auto* self = static_cast<GtkWindowImpl*>(self_ptr);
    // The forwarder posts strings only. Anything else gets an error reply, so that the sender's
    // promise does not stay open.
    if (!jsc_value_is_string(value)) {
      webkit_script_message_reply_return_error_message(reply, "invalid request");
      return TRUE;
    }
    char* text = jsc_value_to_string(value);
    std::string message = text != nullptr ? text : "";
    // The string was allocated by JavaScriptCore for the caller, and message already holds a copy.
    g_free(text);
    JSCContext* js = jsc_value_get_context(value);
    // WebKit lends the context and the reply for the length of the signal. These two references
    // keep them for the callback, and the destructor of Pending gives them back.
    g_object_ref(js);
    webkit_script_message_reply_ref(reply);
    struct Pending {
      JSCContext* js;
      WebKitScriptMessageReply* reply;
      ~Pending() {
        webkit_script_message_reply_unref(reply);
        g_object_unref(js);
      }
    };
    // Built in place: a temporary copy would drop both references at once.
    std::shared_ptr<Pending> pending(new Pending{js, reply});
    // Copies of the callback share one Pending, so the references are dropped with the last copy,
    // also when the hook discards the callback without answering.
    self->hooks_.on_message(*self, message, [pending](std::string answer) {
      JSCValue* result = jsc_value_new_string(pending->js, answer.c_str());
      webkit_script_message_reply_return_value(pending->reply, result);
      g_object_unref(result);
    });
    return TRUE;
  }

  std::string label_;
  WindowHooks hooks_;
  GtkWidget* window_ = nullptr;
  WebKitWebView* view_ = nullptr;
  WebKitUserContentManager* content_manager_ = nullptr;
  // Geometry of the window in its normal state. The constructor, set_size and set_position write
  // it from the requested values, and on_configure replaces those with the real ones.
  std::uint32_t normal_width_ = 0, normal_height_ = 0;
  std::int32_t normal_x_ = 0, normal_y_ = 0;
  bool maximized_ = false, fullscreen_ = false, minimized_ = false;
  // Counts the ends of the web process over the whole life of the window, as nothing resets it:
  // the first three bring a reload, from the fourth on the page stays down.
  int reloads_ = 0;
};

class GtkTrayHolder;

// Owns the web context and the loop state. Windows made here show their views in that context but
// belong to the caller of create_window.
class GtkBackendImpl final : public Backend {
 public:
  explicit GtkBackendImpl(WebViewFolders folders) : folders_(std::move(folders)) {
    // The checking variant returns FALSE where gtk_init would end the process, so the caller can
    // handle the missing display as an exception.
    if (!gtk_init_check(nullptr, nullptr)) throw std::runtime_error("cannot open a display");
    // This process's JavaScript engine only carries the bridge's messages (a
    // string each way), never runs the page: its compilers would only cost
    // memory. Set before the first message starts the engine; the web
    // processes keep their own settings.
    jsc_options_set_boolean(JSC_OPTIONS_USE_JIT, FALSE);
  }
  ~GtkBackendImpl() override {
    // A pending trim timer has this object as its data and would otherwise fire after it is gone.
    if (trim_source_ != 0) g_source_remove(trim_source_);
    if (context_ != nullptr) g_object_unref(context_);
  }

  // on_ready does not run here but as the first idle task of the loop, ahead of posted tasks
  // because of its higher priority. If quit came before run, the loop is not entered and the
  // stored code is returned at once.
  int run(std::function<void()> on_ready) override {
    // The function moves to the heap because the idle source outlives this statement; the source's
    // destroy notify deletes it after its single run.
    auto* ready = new std::function<void()>(std::move(on_ready));
    g_idle_add_full(
        G_PRIORITY_HIGH,
        [](gpointer data) -> gboolean {
          (*static_cast<std::function<void()>*>(data))();
          return G_SOURCE_REMOVE;
        },
        ready, [](gpointer data) { delete static_cast<std::function<void()>*>(data); });
    if (!quit_requested_) {
      running_ = true;
      gtk_main();
      running_ = false;
    }
    return code_;
  }

  // The first call decides: quit(0) followed by quit(3) makes run return 0. Before the loop runs
  // only the request is noted, since gtk_main_quit needs a running loop; run then sees the flag.
  void quit(int code) override {
    if (quit_requested_) return;
    quit_requested_ = true;
    code_ = code;
    if (running_) gtk_main_quit();
  }

  // The task runs in a later turn of the loop, not inside this call. GLib lets other threads add
  // idle sources, so this also brings work onto the GTK thread. Tasks of equal priority run in the
  // order they were posted.
  void post(std::function<void()> task) override {
    g_idle_add_full(
        G_PRIORITY_DEFAULT,
        [](gpointer data) -> gboolean {
          (*static_cast<std::function<void()>*>(data))();
          return G_SOURCE_REMOVE;
        },
        new std::function<void()>(std::move(task)),
        [](gpointer data) { delete static_cast<std::function<void()>*>(data); });
  }

  std::unique_ptr<Window> create_window(const WindowDefinition& definition,
                                        const ApplicationContext& context,
                                        WindowHooks hooks) override {
    // The context is made this late because it needs the asset hook, and before the hooks are
    // moved into the window. Later windows share it, and with it the asset handler of the first.
    if (context_ == nullptr) make_context(hooks);
    auto window =
        std::make_unique<GtkWindowImpl>(*this, context_, definition, context, std::move(hooks));
    // Loading waits until the constructor has finished, so the scripts, the message handler and
    // the navigation guard are in place before the first document starts.
    window->load(local_url(definition.url));
    window->present(definition.visible, definition.focus);
    return window;
  }

  // Keeps the first view only; that is the one an automation session is given.
  void remember_view(WebKitWebView* view) {
    if (automation_view_ == nullptr) automation_view_ = view;
  }

  // Without a display the list is empty.
  std::vector<Rect> monitors() const override {
    std::vector<Rect> out;
    GdkDisplay* display = gdk_display_get_default();
    if (display == nullptr) return out;
    for (int i = 0; i < gdk_display_get_n_monitors(display); ++i) {
      GdkRectangle r;
      gdk_monitor_get_geometry(gdk_display_get_monitor(display, i), &r);
      out.push_back(Rect{r.x, r.y, static_cast<std::uint32_t>(r.width),
                         static_cast<std::uint32_t>(r.height)});
    }
    return out;
  }

  std::unique_ptr<TrayIcon> create_tray(TrayDescription description) override {
    return make_gtk_tray(std::move(description));
  }

 private:
  void make_context(const WindowHooks& hooks) {
    const std::filesystem::path data = std::filesystem::path(folders_.data_dir) / "webview";
    const std::filesystem::path cache = std::filesystem::path(folders_.cache_dir) / "webview";
    // Errors are collected and ignored, so a folder that cannot be created does not stop the
    // window from opening.
    std::error_code ec;
    std::filesystem::create_directories(data, ec);
    std::filesystem::create_directories(cache, ec);
    G_GNUC_BEGIN_IGNORE_DEPRECATIONS
    WebKitWebsiteDataManager* manager = webkit_website_data_manager_new(
        "base-data-directory", data.c_str(), "base-cache-directory", cache.c_str(), nullptr);
    context_ = webkit_web_context_new_with_website_data_manager(manager);
    G_GNUC_END_IGNORE_DEPRECATIONS
    webkit_cookie_manager_set_persistent_storage(
        webkit_website_data_manager_get_cookie_manager(manager), (data / "cookies.sqlite").c_str(),
        WEBKIT_COOKIE_PERSISTENT_STORAGE_SQLITE);
    // The context holds its own reference to the manager, so the local one ends here. The cookie
    // setup above still needed it.
    g_object_unref(manager);
    // The sandbox has to be switched on before the first web process starts, hence here and not
    // with a window's settings.
    webkit_web_context_set_sandbox_enabled(context_, TRUE);
    allow_automation();
    webkit_web_context_set_cache_model(context_, WEBKIT_CACHE_MODEL_DOCUMENT_VIEWER);

    // Stored before the scheme is registered, because on_scheme calls it for each request.
    asset_handler_ = hooks.on_asset;
    const std::string scheme(kAppScheme);
    webkit_web_context_register_uri_scheme(context_, scheme.c_str(), &GtkBackendImpl::on_scheme,
                                           this, nullptr);
    WebKitSecurityManager* security = webkit_web_context_get_security_manager(context_);
    // As a secure scheme, the page is not treated as insecure content. The CORS setting below lets
    // CORS requests, such as those for module scripts, use the scheme.
    webkit_security_manager_register_uri_scheme_as_secure(security, scheme.c_str());
    webkit_security_manager_register_uri_scheme_as_cors_enabled(security, scheme.c_str());
  }

  // Answers one request for the application's scheme. The asset hook returns status, type, headers
  // and body; the body is wrapped as a stream without copying and passed to WebKit as one
  // response.
  static void on_scheme(WebKitURISchemeRequest* request, gpointer self_ptr) {
    auto* self = static_cast<GtkBackendImpl*>(self_ptr);
    const char* uri = webkit_uri_scheme_request_get_uri(request);
    AssetResponse answer = self->asset_handler_(uri != nullptr ? uri : "");
    // The size is read before the body is moved out, as the moved-from vector no longer tells it.
    const gsize size = answer.body.size();
    // The stream reads the decompressed buffer itself: no second copy of each file.
    auto* body = new std::vector<std::uint8_t>(std::move(answer.body));
    // The bytes own the vector through the free function, which deletes it when the last reference
    // goes, after the stream has been read.
    GBytes* bytes = g_bytes_new_with_free_func(
        body->data(), size, +[](gpointer b) { delete static_cast<std::vector<std::uint8_t>*>(b); },
        body);
    GInputStream* stream = g_memory_input_stream_new_from_bytes(bytes);
    // The stream keeps its own reference to the bytes; the same holds for the response and the
    // stream below.
    g_bytes_unref(bytes);
    WebKitURISchemeResponse* response =
        webkit_uri_scheme_response_new(stream, static_cast<gint64>(size));
    g_object_unref(stream);
    webkit_uri_scheme_response_set_status(response, static_cast<guint>(answer.status),
                                          answer.status == 200 ? "OK" : "Not Found");
    webkit_uri_scheme_response_set_content_type(response, answer.content_type.c_str());
    if (!answer.headers.empty()) {
      SoupMessageHeaders* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
      for (const auto& [name, value] : answer.headers) {
        soup_message_headers_append(headers, name.c_str(), value.c_str());
      }
      webkit_uri_scheme_response_set_http_headers(response, headers);  // takes ownership
    }
    webkit_uri_scheme_request_finish_with_response(request, response);
    g_object_unref(response);
    self->trim_heap_when_quiet();
  }

  // Each served file passes through a decompression buffer of its own size, and the
  // allocator keeps the freed space: once the page's files have stopped coming, give
  // it back to the system.
  void trim_heap_when_quiet() {
    // Each call replaces the pending timer, so the trim waits for a pause. With files served at 0,
    // 1 and 1.5 seconds it runs at about 3.5 seconds, once, and not after each file.
    if (trim_source_ != 0) g_source_remove(trim_source_);
    trim_source_ = g_timeout_add_seconds(
        kTrimAfterSeconds,
        +[](gpointer self_ptr) -> gboolean {
          // The source ends when this callback returns. Without the reset, the next call or the
          // destructor would pass a dead id to g_source_remove.
          static_cast<GtkBackendImpl*>(self_ptr)->trim_source_ = 0;
          malloc_trim(0);
          return G_SOURCE_REMOVE;
        },
        this);
  }

  // WebDriver drives the window's own web view; only an explicit test setting
  // (VORN_AUTOMATION=1) allows it.
  void allow_automation() {
    const char* flag = std::getenv("VORN_AUTOMATION");
    if (flag == nullptr || std::strcmp(flag, "1") != 0) return;
    webkit_web_context_set_automation_allowed(context_, TRUE);
    g_signal_connect(context_, "automation-started", G_CALLBACK(&GtkBackendImpl::on_automation),
                     this);
  }
  // A session asks for a web view through create-web-view. It is given the first window's view
  // instead of a new one, so the test drives the real window with its scripts and hooks.
  static void on_automation(WebKitWebContext*, WebKitAutomationSession* session,
                            gpointer self_ptr) {
    WebKitApplicationInfo* info = webkit_application_info_new();
    webkit_application_info_set_name(info, "vorn");
    webkit_automation_session_set_application_info(session, info);
    webkit_application_info_unref(info);
    g_signal_connect(session, "create-web-view",
                     G_CALLBACK(+[](WebKitAutomationSession*, gpointer self) -> WebKitWebView* {
                       return static_cast<GtkBackendImpl*>(self)->automation_view_;
                     }),
                     self_ptr);
  }

  friend class GtkWindowImpl;
  WebKitWebView* automation_view_ = nullptr;
  WebViewFolders folders_;
  WebKitWebContext* context_ = nullptr;
  std::function<AssetResponse(const std::string&)> asset_handler_;
  static constexpr guint kTrimAfterSeconds = 2;
  // Zero means that no trim timer is pending.
  guint trim_source_ = 0;
  bool running_ = false;
  bool quit_requested_ = false;
  int code_ = 0;
};

// The order matters. The hooks are stored first because the scripts come from them; the content
// manager gets its scripts and handler before the view is built on it; and on_created runs once
// widgets, settings and signals are complete.
GtkWindowImpl::GtkWindowImpl(GtkBackendImpl& backend, WebKitWebContext* context,
                             const WindowDefinition& definition,
                             const ApplicationContext& app_context, WindowHooks hooks)
    : label_(definition.label), hooks_(std::move(hooks)) {
  window_ = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  GtkWindow* w = gtk();
  gtk_window_set_title(w, definition.title.c_str());
  // The requested size stands in as the normal size until the first configure event reports the
  // real one.
  normal_width_ = static_cast<std::uint32_t>(definition.width);
  normal_height_ = static_cast<std::uint32_t>(definition.height);
  gtk_window_set_default_size(w, static_cast<gint>(definition.width),
                              static_cast<gint>(definition.height));
  gtk_window_set_resizable(w, definition.resizable);
  gtk_window_set_decorated(w, definition.decorations);
  gtk_window_set_deletable(w, definition.closable);
  gtk_window_set_keep_above(w, definition.always_on_top);
  gtk_window_set_keep_below(w, definition.always_on_bottom);
  gtk_window_set_skip_taskbar_hint(w, definition.skip_taskbar);
  gtk_window_set_accept_focus(w, definition.focusable);
  if (definition.center) gtk_window_set_position(w, GTK_WIN_POS_CENTER);
  // A position counts only when both coordinates are given; with just one, the placement is left
  // to the centering above or the window manager.
  if (definition.x && definition.y) {
    normal_x_ = static_cast<std::int32_t>(*definition.x);
    normal_y_ = static_cast<std::int32_t>(*definition.y);
    gtk_window_move(w, normal_x_, normal_y_);
  }
  if (definition.min_width || definition.min_height) {
    // For GTK, -1 means no request in that direction: a minimum width of 400 alone becomes 400 and
    // -1.
    gtk_widget_set_size_request(window_, static_cast<gint>(definition.min_width.value_or(-1)),
                                static_cast<gint>(definition.min_height.value_or(-1)));
  }
  if (app_context.default_window_icon) {
    const Icon& icon = *app_context.default_window_icon;
    // The pixbuf borrows the icon's pixels and has no free function for them, so the data in the
    // application context must stay valid as long as the window uses the icon. A row takes four
    // bytes per pixel, 128 for a width of 32.
    GdkPixbuf* pixbuf = gdk_pixbuf_new_from_data(
        icon.rgba.data(), GDK_COLORSPACE_RGB, TRUE, 8, static_cast<int>(icon.width),
        static_cast<int>(icon.height), static_cast<int>(icon.width * 4), nullptr, nullptr);
    gtk_window_set_icon(w, pixbuf);
    // The window took its own reference in gtk_window_set_icon.
    g_object_unref(pixbuf);
  }

  content_manager_ = webkit_user_content_manager_new();
  // Address patterns for the scripts below, ended by the null: a document from another origin gets
  // neither the bridge object nor the forwarder.
  const char* allow[] = {"app://localhost/*", nullptr};
  // Injection at document start puts the bridge object in place before the page's own scripts run,
  // in the order of page_scripts.
  for (const std::string& script : hooks_.page_scripts) {
    WebKitUserScript* s =
        webkit_user_script_new(script.c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                               WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, allow, nullptr);
    webkit_user_content_manager_add_script(content_manager_, s);
    webkit_user_script_unref(s);
  }
  // The message handler lives in an isolated world reachable only from the
  // top frame at the local origin: native code cannot tell frames apart.
  WebKitUserScript* forwarder = webkit_user_script_new_for_world(
      hooks_.forwarder_script.c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
      WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, kBridgeWorld, allow, nullptr);
  webkit_user_content_manager_add_script(content_manager_, forwarder);
  webkit_user_script_unref(forwarder);
  webkit_user_content_manager_register_script_message_handler_with_reply(
      content_manager_, kHandlerName, kBridgeWorld);
  g_signal_connect(content_manager_, "script-message-with-reply-received::vorn",
                   G_CALLBACK(&GtkWindowImpl::on_message), this);

  // The context, the content manager and the automation flag can be set only while the view is
  // constructed, so they are passed as properties here.
  view_ = WEBKIT_WEB_VIEW(g_object_new(
      WEBKIT_TYPE_WEB_VIEW, "web-context", context, "user-content-manager", content_manager_,
      "is-controlled-by-automation", webkit_web_context_is_automation_allowed(context), nullptr));
  backend.remember_view(view_);
  WebKitSettings* settings = webkit_web_view_get_settings(view_);
  webkit_settings_set_enable_javascript(settings, !definition.javascript_disabled);
  // Developer tools stay off unless the definition asks for them.
  webkit_settings_set_enable_developer_extras(settings, definition.devtools.value_or(false));
  webkit_settings_set_javascript_can_access_clipboard(settings, TRUE);
  webkit_settings_set_enable_back_forward_navigation_gestures(settings, FALSE);
  if (definition.user_agent)
    webkit_settings_set_user_agent(settings, definition.user_agent->c_str());
  if (definition.background_color) {
    const Rgba& c = *definition.background_color;
    // GDK wants fractions from 0 to 1, so 255 becomes 1.0 and 51 becomes 0.2.
    GdkRGBA rgba{c.r / 255.0, c.g / 255.0, c.b / 255.0, c.a / 255.0};
    webkit_web_view_set_background_color(view_, &rgba);
  }
  // The container takes over the view's floating reference. The view therefore goes with the
  // window, which is why on_destroy clears both pointers.
  gtk_container_add(GTK_CONTAINER(window_), GTK_WIDGET(view_));

  // Every handler on the window and the view gets this object as its data, which is what the
  // destructor matches when it disconnects them.
  g_signal_connect(window_, "delete-event", G_CALLBACK(&GtkWindowImpl::on_delete), this);
  g_signal_connect(window_, "destroy", G_CALLBACK(&GtkWindowImpl::on_destroy), this);
  g_signal_connect(window_, "configure-event", G_CALLBACK(&GtkWindowImpl::on_configure), this);
  g_signal_connect(window_, "window-state-event", G_CALLBACK(&GtkWindowImpl::on_state), this);
  g_signal_connect(window_, "focus-in-event", G_CALLBACK(&GtkWindowImpl::on_focus), this);
  g_signal_connect(window_, "focus-out-event", G_CALLBACK(&GtkWindowImpl::on_focus), this);
  g_signal_connect(view_, "decide-policy", G_CALLBACK(&GtkWindowImpl::on_decide_policy), this);
  g_signal_connect(view_, "create", G_CALLBACK(&GtkWindowImpl::on_create), this);
  g_signal_connect(view_, "web-process-terminated",
                   G_CALLBACK(&GtkWindowImpl::on_web_process_terminated), this);

  // The hook runs before the definition's maximized and fullscreen states are applied and before
  // create_window loads the page, so a size or position it sets is already in place as the normal
  // geometry.
  if (hooks_.on_created) hooks_.on_created(*this);
  if (definition.maximized) maximize();
  if (definition.fullscreen) set_fullscreen(true);
}

}  // namespace

// Throws std::runtime_error when no display can be opened.
std::unique_ptr<Backend> make_gtk_backend(WebViewFolders folders) {
  return std::make_unique<GtkBackendImpl>(std::move(folders));
}

}  // namespace vorn
