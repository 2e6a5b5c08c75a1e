/*
 * Turns tray, window, second-launch and navigation events into actions on the app. A tray pick, a
 * click on the icon and a later launch all end in show_main_window, while a close request only
 * hides the window, so the app runs on until `quit` asks it to exit. install_tray wires the tray
 * callbacks to the handlers here.
 */
#include "shell_handlers.hpp"

#include <gdk-pixbuf/gdk-pixbuf.h>

#include <system_error>
#include <thread>

#include "presence_probe.hpp"
#include "vorn/context/application_context.hpp"
#include "vorn/services/deep_link.hpp"

namespace vorn::shell {

void show_main_window(App& app) {
  Window* window = app.window("main");
  if (!window) return;
  window->unminimize();
  window->show();
  window->set_focus();
}

void hide_on_close(App&, Window& window, WindowEvent& event) {
  if (event.kind != WindowEvent::Kind::CloseRequested) return;
  // Keeps the window in existence, so that show_main_window can find it again.
  event.prevent_close();
  window.hide();
}

void on_tray_menu_event(App& app, const std::string& item_id) {
  if (item_id == "show") {
    show_main_window(app);
  } else if (item_id == "quit") {
    app.exit(0);
  }
}

void on_tray_icon_event(App& app, const TrayIconEvent& event) {
  if (event.kind == TrayIconEvent::Kind::Click && event.button == TrayIconEvent::Button::Left &&
      event.state == TrayIconEvent::State::Up) {
    show_main_window(app);
  }
}

void on_second_instance(App& app, const std::vector<std::string>& args, const std::string&) {
  if (auto* deep_link = app.service_as<DeepLinkService>("deep-link")) {
    deep_link->handle_args(app, args);
  }
  show_main_window(app);
}

bool development_build() { return VORN_DEVELOPMENT != 0; }

bool guard_navigation(App& app, Window&, const Navigation& navigation) {
  // The development server is a page source only while developing.
  const NavigationTargets targets{std::string(kAppScheme),
                                  std::string(kLocalHost),
                                  development_build() ? app.context().development.dev_url : "",
                                  {std::string(support_widget_origin())}};
  if (navigation_allowed(navigation.url, navigation.frame, targets)) return true;
  if (app.log_enabled(LogLevel::Warn)) {
    // Logs the masked form of the address, as queries and fragments can carry login codes.
    app.log(LogLevel::Warn, "app_lib", blocked_navigation_line(navigation.url));
  }
  return false;
}

bool png_decodes(std::span<const std::uint8_t> png) {
  GdkPixbufLoader* loader = gdk_pixbuf_loader_new_with_type("png", nullptr);
  if (!loader) return false;
  const bool written = gdk_pixbuf_loader_write(loader, png.data(), png.size(), nullptr);
  // Runs even after a failed write, because a loader must be closed before its last reference
  // goes. Closing also reports data that stops short, so its result counts too.
  const bool closed = gdk_pixbuf_loader_close(loader, nullptr);
  const bool decoded = written && closed && gdk_pixbuf_loader_get_pixbuf(loader) != nullptr;
  g_object_unref(loader);
  return decoded;
}

void install_tray(App& app) {
  TrayDescription tray;
  tray.menu = {{"show", "Abrir Vorn", true}, {"quit", "Sair", true}};
  tray.menu_on_left_click = false;
  tray.tooltip = "Vorn";
  const auto png = tray_icon_png();
  if (png_decodes(png)) {
    tray.icon_png.assign(png.begin(), png.end());
  } else {
    tray.icon = app.context().default_window_icon;
  }
  // Both callbacks hold the app by reference, so it must outlive the tray.
  tray.on_menu = [&app](const std::string& id) { on_tray_menu_event(app, id); };
  tray.on_icon = [&app](const TrayIconEvent& event) { on_tray_icon_event(app, event); };
  app.add_tray(std::move(tray));
}

void start_presence_probe() {
  try {
    // Detached, so nothing waits for the probe. The constructor throws when no thread can be
    // started; the error is passed on with its cause.
    std::thread(presence_probe).detach();
  } catch (const std::system_error& e) {
    throw std::runtime_error(std::string("failed to spawn thread: ") + e.what());
  }
}

}  // namespace vorn::shell
