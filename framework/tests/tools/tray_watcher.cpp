// A status-notifier watcher for end-to-end tests: owns
// org.kde.StatusNotifierWatcher on the session bus, as a desktop's tray host
// does, and prints one JSON line per item that registers with it, so a test
// can see when the shell's tray icon is made. Xvfb sessions run no tray host.
#include <gio/gio.h>

#include <cstdio>
#include <string>
#include <vector>

#include "stand_in.hpp"

namespace {

using vorn::stand_in::print;

constexpr const char* kIntrospection = R"(
<node>
  <interface name="org.kde.StatusNotifierWatcher">
    <method name="RegisterStatusNotifierItem"><arg type="s" direction="in"/></method>
    <method name="RegisterStatusNotifierHost"><arg type="s" direction="in"/></method>
    <property name="RegisteredStatusNotifierItems" type="as" access="read"/>
    <property name="IsStatusNotifierHostRegistered" type="b" access="read"/>
    <property name="ProtocolVersion" type="i" access="read"/>
    <signal name="StatusNotifierItemRegistered"><arg type="s"/></signal>
    <signal name="StatusNotifierItemUnregistered"><arg type="s"/></signal>
    <signal name="StatusNotifierHostRegistered"/>
  </interface>
</node>)";

constexpr const char* kPath = "/StatusNotifierWatcher";
constexpr const char* kInterface = "org.kde.StatusNotifierWatcher";

std::vector<std::string> items;

void on_call(GDBusConnection* bus, const gchar* sender, const gchar*, const gchar*,
             const gchar* method, GVariant* params, GDBusMethodInvocation* invocation, gpointer) {
  const std::string name = method;
  if (name == "RegisterStatusNotifierItem") {
    const gchar* service = nullptr;
    g_variant_get(params, "(&s)", &service);
    // An item names either its bus name or its object path on the caller's connection.
    const std::string item = service[0] == '/' ? std::string(sender) + service : service;
    items.push_back(item);
    print({{"call", "RegisterStatusNotifierItem"}, {"sender", sender}, {"service", service}});
    g_dbus_connection_emit_signal(bus, nullptr, kPath, kInterface, "StatusNotifierItemRegistered",
                                  g_variant_new("(s)", item.c_str()), nullptr);
    g_dbus_method_invocation_return_value(invocation, nullptr);
  } else if (name == "RegisterStatusNotifierHost") {
    g_dbus_method_invocation_return_value(invocation, nullptr);
  } else {
    g_dbus_method_invocation_return_dbus_error(invocation,
                                               "org.freedesktop.DBus.Error.UnknownMethod", method);
  }
}

GVariant* on_get(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar* property,
                 GError** error, gpointer) {
  const std::string name = property;
  if (name == "RegisteredStatusNotifierItems") {
    GVariantBuilder list;
    g_variant_builder_init(&list, G_VARIANT_TYPE("as"));
    for (const std::string& item : items) g_variant_builder_add(&list, "s", item.c_str());
    return g_variant_builder_end(&list);
  }
  if (name == "IsStatusNotifierHostRegistered") return g_variant_new_boolean(TRUE);
  if (name == "ProtocolVersion") return g_variant_new_int32(0);
  g_set_error(error, G_DBUS_ERROR, G_DBUS_ERROR_UNKNOWN_PROPERTY, "%s", property);
  return nullptr;
}

}  // namespace

int main() {
  const GDBusInterfaceVTable vtable = {on_call, on_get, nullptr, {}};
  return vorn::stand_in::serve_on_session_bus(kIntrospection, kPath, kInterface, vtable);
}
