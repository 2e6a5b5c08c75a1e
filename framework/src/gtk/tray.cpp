#include <X11/Xlib.h>
#include <gdk/gdkx.h>
#include <libayatana-appindicator/app-indicator.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <string>

#include "gtk/gtk_backend.hpp"

namespace vorn {
namespace {

// The indicator shows an icon file by name: the picture is written to a
// private folder of this process.
std::filesystem::path write_icon(const TrayDescription& d, int serial) {
  const char* runtime = g_get_user_runtime_dir();
  const std::filesystem::path dir =
      std::filesystem::path(runtime) / ("vorn-tray-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  std::filesystem::permissions(dir, std::filesystem::perms::owner_all);
  const auto file = dir / ("tray-" + std::to_string(serial) + ".png");
  if (!d.icon_png.empty()) {
    std::ofstream out(file, std::ios::binary);
    out.write(reinterpret_cast<const char*>(d.icon_png.data()),
              static_cast<std::streamsize>(d.icon_png.size()));
    return out ? file : std::filesystem::path();
  }
  if (d.icon && !d.icon->rgba.empty()) {
    GdkPixbuf* pixbuf = gdk_pixbuf_new_from_data(
        d.icon->rgba.data(), GDK_COLORSPACE_RGB, TRUE, 8, static_cast<int>(d.icon->width),
        static_cast<int>(d.icon->height), static_cast<int>(d.icon->width * 4), nullptr, nullptr);
    const bool ok = gdk_pixbuf_save(pixbuf, file.c_str(), "png", nullptr, nullptr);
    g_object_unref(pixbuf);
    return ok ? file : std::filesystem::path();
  }
  return {};
}

// The X11 system tray of the default screen: the selection its owner holds.
Atom xembed_tray_selection(GdkDisplay* display) {
  const int screen = gdk_x11_screen_get_screen_number(gdk_display_get_default_screen(display));
  const std::string name = "_NET_SYSTEM_TRAY_S" + std::to_string(screen);
  return gdk_x11_get_xatom_by_name_for_display(display, name.c_str());
}

constexpr const char* kWatcherName = "org.kde.StatusNotifierWatcher";

// The indicator is made only once something can show it: a status-notifier
// watcher on the session bus, or an XEmbed tray on X11 (which the indicator
// library's own fallback icon docks into). Without either, an indicator
// would fall back to an icon no one shows, and cost the process the menu,
// icon and D-Bus menu code for nothing. Once made it stays as the library
// keeps it, whatever later happens to the host.
class GtkTray final : public TrayIcon {
 public:
  explicit GtkTray(TrayDescription description) : description_(std::move(description)) {
    // The bus watch reports a watcher already running on the next turn of
    // the loop, as it does one that starts later.
    watch_id_ = g_bus_watch_name(G_BUS_TYPE_SESSION, kWatcherName, G_BUS_NAME_WATCHER_FLAGS_NONE,
                                 &GtkTray::on_watcher, nullptr, this, nullptr);
    GdkDisplay* display = gdk_display_get_default();
    if (display == nullptr || !GDK_IS_X11_DISPLAY(display)) return;
    xembed_selection_ = xembed_tray_selection(display);
    if (XGetSelectionOwner(GDK_DISPLAY_XDISPLAY(display), xembed_selection_) != None) {
      show();
      return;
    }
    // A tray that takes the selection later announces it with a MANAGER
    // message to the root window's structure listeners.
    root_ = gdk_screen_get_root_window(gdk_display_get_default_screen(display));
    gdk_window_set_events(
        root_, static_cast<GdkEventMask>(gdk_window_get_events(root_) | GDK_STRUCTURE_MASK));
    gdk_window_add_filter(root_, &GtkTray::on_root_event, this);
  }

  ~GtkTray() override {
    stop_watching();
    if (indicator_ == nullptr) return;
    g_object_unref(indicator_);
    gtk_widget_destroy(menu_);
    g_object_unref(menu_);
    std::error_code ec;
    if (!icon_file_.empty()) {
      std::filesystem::remove(icon_file_, ec);
      // The folder goes with the last of this process's icons; remove refuses
      // a folder that still holds another tray's.
      std::filesystem::remove(icon_file_.parent_path(), ec);
    }
  }

 private:
  void stop_watching() {
    if (watch_id_ != 0) g_bus_unwatch_name(watch_id_);
    watch_id_ = 0;
    if (root_ != nullptr) gdk_window_remove_filter(root_, &GtkTray::on_root_event, this);
    root_ = nullptr;
  }

  static void on_watcher(GDBusConnection*, const gchar*, const gchar*, gpointer self_ptr) {
    static_cast<GtkTray*>(self_ptr)->show();
  }

  static GdkFilterReturn on_root_event(GdkXEvent* xevent, GdkEvent*, gpointer self_ptr) {
    auto* self = static_cast<GtkTray*>(self_ptr);
    const auto* event = static_cast<XEvent*>(xevent);
    if (event->type == ClientMessage &&
        event->xclient.message_type ==
            gdk_x11_get_xatom_by_name_for_display(gdk_display_get_default(), "MANAGER") &&
        static_cast<Atom>(event->xclient.data.l[1]) == self->xembed_selection_) {
      self->show();
    }
    return GDK_FILTER_CONTINUE;
  }

  void show() {
    stop_watching();
    if (indicator_ != nullptr) return;
    static std::atomic<int> serial{0};
    const int n = ++serial;
    const auto icon = write_icon(description_, n);
    const std::string id = "vorn-tray-" + std::to_string(::getpid()) + "-" + std::to_string(n);
    indicator_ = app_indicator_new(id.c_str(), "", APP_INDICATOR_CATEGORY_APPLICATION_STATUS);
    if (!icon.empty()) {
      app_indicator_set_icon_theme_path(indicator_, icon.parent_path().c_str());
      app_indicator_set_icon_full(indicator_, icon.stem().c_str(), description_.tooltip.c_str());
      icon_file_ = icon;
    }
    app_indicator_set_title(indicator_, description_.tooltip.c_str());
    menu_ = gtk_menu_new();
    g_object_ref_sink(menu_);
    for (const TrayMenuItem& item : description_.menu) {
      GtkWidget* widget = gtk_menu_item_new_with_label(item.label.c_str());
      gtk_widget_set_sensitive(widget, item.enabled);
      g_object_set_data_full(G_OBJECT(widget), "vorn-id", g_strdup(item.id.c_str()), g_free);
      g_signal_connect(widget, "activate", G_CALLBACK(&GtkTray::on_item), this);
      gtk_menu_shell_append(GTK_MENU_SHELL(menu_), widget);
    }
    gtk_widget_show_all(menu_);
    app_indicator_set_menu(indicator_, GTK_MENU(menu_));
    app_indicator_set_status(indicator_, APP_INDICATOR_STATUS_ACTIVE);
  }

  // The menu has queued its answer to the click on the bus before handing us
  // the item, but the bus writes from a thread of its own: a click that ends
  // the application ("Sair") would otherwise leave its caller without a reply
  // whenever the process is gone before that thread has run.
  static void flush_session_bus() {
    GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr);
    if (bus == nullptr) return;
    g_dbus_connection_flush_sync(bus, nullptr, nullptr);
    g_object_unref(bus);
  }

  static void on_item(GtkMenuItem* item, gpointer self_ptr) {
    auto* self = static_cast<GtkTray*>(self_ptr);
    const char* id = static_cast<const char*>(g_object_get_data(G_OBJECT(item), "vorn-id"));
    flush_session_bus();
    if (self->description_.on_menu && id != nullptr) self->description_.on_menu(id);
  }

  TrayDescription description_;
  guint watch_id_ = 0;
  GdkWindow* root_ = nullptr;
  Atom xembed_selection_ = None;
  AppIndicator* indicator_ = nullptr;
  GtkWidget* menu_ = nullptr;
  std::filesystem::path icon_file_;
};

}  // namespace

std::unique_ptr<TrayIcon> make_gtk_tray(TrayDescription description) {
  return std::make_unique<GtkTray>(std::move(description));
}

}  // namespace vorn
