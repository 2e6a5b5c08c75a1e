/*
 * Answers what the native commands ask of the desktop by running the xdg tools, calling the file
 * manager on the session bus and querying the X server. Failures come back as false or as no
 * value, and the GLib error details are dropped. The badge label is the only state kept between
 * calls.
 */
#include "linux_desktop.hpp"

#include <X11/Xlib.h>
#include <X11/extensions/scrnsaver.h>
#include <gdk/gdkx.h>
#include <gio/gio.h>
#include <glib.h>

#include <filesystem>
#include <memory>

namespace vorn::shell {
namespace {

// The result borrows the characters of `argv`, so `argv` must outlive it. GLib finds the end of
// the list by the trailing null, and its parameter type is the reason for the const_cast.
std::vector<gchar*> c_argv(const std::vector<std::string>& argv) {
  std::vector<gchar*> out;
  out.reserve(argv.size() + 1);
  for (const auto& a : argv) out.push_back(const_cast<gchar*>(a.c_str()));
  out.push_back(nullptr);
  return out;
}

// The file manager's own interface selects the item in its folder.
bool show_item_over_dbus(const std::string& path) {
  g_autoptr(GError) error = nullptr;
  // The conversion escapes special characters and fails for a path that is not absolute.
  g_autofree gchar* uri = g_filename_to_uri(path.c_str(), nullptr, &error);
  if (!uri) return false;
  g_autoptr(GDBusConnection) bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &error);
  if (!bus) return false;
  const gchar* uris[] = {uri, nullptr};
  // This blocks the calling thread for up to 5000 milliseconds. An error or a timeout gives null,
  // which sends the caller to its fallback.
  g_autoptr(GVariant) result = g_dbus_connection_call_sync(
      bus, "org.freedesktop.FileManager1", "/org/freedesktop/FileManager1",
      "org.freedesktop.FileManager1", "ShowItems", g_variant_new("(^ass)", uris, ""), nullptr,
      G_DBUS_CALL_FLAGS_NONE, 5000, nullptr, &error);
  return result != nullptr;
}

}  // namespace

bool spawn_detached(const std::vector<std::string>& argv) {
  auto args = c_argv(argv);
  g_autoptr(GError) error = nullptr;
  // True means the program was launched, not that it did its work: an xdg-open that finds no
  // application still counts as started.
  return g_spawn_async(nullptr, args.data(), nullptr,
                       static_cast<GSpawnFlags>(G_SPAWN_SEARCH_PATH | G_SPAWN_STDOUT_TO_DEV_NULL |
                                                G_SPAWN_STDERR_TO_DEV_NULL),
                       nullptr, nullptr, nullptr, &error) != FALSE;
}

bool LinuxDesktop::scheme_has_handler(std::string_view scheme) {
  // For "slack" this asks for the default handler of x-scheme-handler/slack.
  const std::vector<std::string> argv = {"xdg-mime", "query", "default",
                                         "x-scheme-handler/" + std::string(scheme)};
  auto args = c_argv(argv);
  g_autofree gchar* out = nullptr;
  gint status = 0;
  g_autoptr(GError) error = nullptr;
  // Unlike the detached start, this waits for the program to finish, since its output is the
  // answer.
  if (!g_spawn_sync(nullptr, args.data(), nullptr,
                    static_cast<GSpawnFlags>(G_SPAWN_SEARCH_PATH | G_SPAWN_STDERR_TO_DEV_NULL),
                    nullptr, nullptr, &out, nullptr, &status, &error)) {
    return false;
  }
  if (!g_spawn_check_wait_status(status, nullptr) || !out) return false;
  // xdg-mime names the handler's desktop file, or prints nothing.
  return g_strstrip(out)[0] != '\0';
}

bool LinuxDesktop::open_url(std::string_view url) {
  return spawn_detached({"xdg-open", std::string(url)});
}

bool LinuxDesktop::reveal_in_file_manager(std::string_view path) {
  const std::string file(path);
  // A relative path has no file URI, and the parent of a bare file name would be empty.
  if (!std::filesystem::path(file).is_absolute()) return false;
  if (show_item_over_dbus(file)) return true;
  // The fallback opens the folder without selecting the item: for /home/a/x.txt it opens /home/a.
  const auto folder = std::filesystem::path(file).parent_path();
  return spawn_detached({"xdg-open", folder.string()});
}

bool LinuxDesktop::set_badge(const std::optional<std::string>& label) {
  // Two absent labels compare equal, so clearing a badge that was never set is no change. The
  // calls "3", "3", none give true, false, true.
  if (label == badge_) return false;
  badge_ = label;
  return true;
}

std::optional<std::uint32_t> LinuxDesktop::idle_millis() {
  GdkDisplay* display = gdk_display_get_default();
  // Under Wayland the display is not an X11 one, and the Xlib call below must not be given it.
  if (!display || !GDK_IS_X11_DISPLAY(display)) return std::nullopt;
  Display* x = gdk_x11_display_get_xdisplay(display);
  int event_base = 0, error_base = 0;
  if (!XScreenSaverQueryExtension(x, &event_base, &error_base)) return std::nullopt;
  // Xlib allocates this structure, so it has to be released with XFree rather than delete.
  std::unique_ptr<XScreenSaverInfo, int (*)(void*)> info(XScreenSaverAllocInfo(), XFree);
  if (!info || !XScreenSaverQueryInfo(x, DefaultRootWindow(x), info.get())) return std::nullopt;
  // The counter is in milliseconds; 32 bits hold a little over 49 days of them.
  return static_cast<std::uint32_t>(info->idle);
}

}  // namespace vorn::shell
