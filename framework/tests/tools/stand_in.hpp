// What the desktop stand-ins for end-to-end tests share: each prints one JSON
// line per request it receives, and the bus ones own a well-known name with
// one exported object until they are killed.
#pragma once

#include <gio/gio.h>

#include <cstdio>

#include <nlohmann/json.hpp>

namespace vorn::stand_in {

inline void print(const nlohmann::json& line) {
  std::printf("%s\n", line.dump().c_str());
  std::fflush(stdout);
}

// Exports `vtable` at `path` on the session bus and owns `name`; prints
// {"call":"ready"} once it does. Returns only on failure.
inline int serve_on_session_bus(const char* introspection, const char* path, const char* name,
                                const GDBusInterfaceVTable& vtable) {
  g_autoptr(GError) error = nullptr;
  g_autoptr(GDBusNodeInfo) info = g_dbus_node_info_new_for_xml(introspection, &error);
  g_autoptr(GDBusConnection) bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &error);
  if (!info || !bus) {
    std::fprintf(stderr, "no session bus: %s\n", error ? error->message : "?");
    return 1;
  }
  if (!g_dbus_connection_register_object(bus, path, info->interfaces[0], &vtable, nullptr, nullptr,
                                         &error)) {
    std::fprintf(stderr, "cannot export: %s\n", error->message);
    return 1;
  }
  g_autoptr(GMainLoop) loop = g_main_loop_new(nullptr, FALSE);
  g_bus_own_name_on_connection(
      bus, name, G_BUS_NAME_OWNER_FLAGS_DO_NOT_QUEUE,
      [](GDBusConnection*, const gchar*, gpointer) {
        print({{"call", "ready"}});
      },
      [](GDBusConnection*, const gchar* taken, gpointer loop) {
        std::fprintf(stderr, "%s is taken\n", taken);
        g_main_loop_quit(static_cast<GMainLoop*>(loop));
      },
      loop, nullptr);
  g_main_loop_run(loop);
  return 1;
}

}  // namespace vorn::stand_in
