/*
 * Finds out whether the session bus offers a notification service and answers the page's
 * permission commands from that. A service counts when it is running or when the bus can start it
 * on demand; without a bus the status is `unsupported`.
 */
#include "notification_probe.hpp"

#include <gio/gio.h>

#include "vorn/app.hpp"

namespace vorn::shell::notifications {
namespace {

constexpr const char* kNotificationsName = "org.freedesktop.Notifications";
constexpr int kTimeoutMs = 3000;

// The caller owns the reply. It is null on an error, a timeout or a reply of another type, and
// both callers take that as no.
GVariant* call_bus(GDBusConnection* bus, const char* method, GVariant* params,
                   const char* reply_type) {
  return g_dbus_connection_call_sync(
      bus, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", method, params,
      G_VARIANT_TYPE(reply_type), G_DBUS_CALL_FLAGS_NONE, kTimeoutMs, nullptr, nullptr);
}

bool has_owner(GDBusConnection* bus) {
  g_autoptr(GVariant) reply =
      call_bus(bus, "NameHasOwner", g_variant_new("(s)", kNotificationsName), "(b)");
  gboolean owned = FALSE;
  if (reply) g_variant_get(reply, "(b)", &owned);
  return owned;
}

bool is_activatable(GDBusConnection* bus) {
  g_autoptr(GVariant) reply = call_bus(bus, "ListActivatableNames", nullptr, "(as)");
  if (!reply) return false;
  g_autoptr(GVariantIter) names = nullptr;
  g_variant_get(reply, "(as)", &names);
  const gchar* name = nullptr;
  // `&s` borrows each name from the reply, so the early return leaves no string to free.
  while (g_variant_iter_loop(names, "&s", &name)) {
    if (g_strcmp0(name, kNotificationsName) == 0) return true;
  }
  return false;
}

}  // namespace

std::string notification_status() {
  g_autoptr(GDBusConnection) bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr);
  if (!bus) return "unsupported";
  return has_owner(bus) || is_activatable(bus) ? "granted" : "unsupported";
}

void answer_notification_permission_status(const CommandCall& call) {
  // The bus calls block, up to three seconds each, so they run in a spawned task. It holds its own
  // copy of the call, as this function returns before the answer.
  call.app->spawn([call] { call.reply.resolve(notification_status()); });
}

void answer_request_native_notification_permission(const CommandCall& call) {
  // The desktop has no permission prompt; the page asks the notification
  // service instead.
  call.app->spawn([call] { call.reply.resolve(false); });
}

}  // namespace vorn::shell::notifications
