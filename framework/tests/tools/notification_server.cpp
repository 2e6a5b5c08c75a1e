// A desktop notification server for end-to-end tests: owns
// org.freedesktop.Notifications on the session bus and prints one JSON line
// per call it receives, so a test can see what the shell asked the desktop to
// show. Xvfb sessions run no notification daemon of their own.
#include <gio/gio.h>

#include <cstdio>

#include "stand_in.hpp"

namespace {

using vorn::stand_in::print;

// The handler reads the arguments of Notify by position, so their order here and the indexes there
// must change together.
constexpr const char* kIntrospection = R"(
<node>
  <interface name="org.freedesktop.Notifications">
    <method name="GetCapabilities"><arg type="as" direction="out"/></method>
    <method name="Notify">
      <arg type="s" direction="in"/><arg type="u" direction="in"/><arg type="s" direction="in"/>
      <arg type="s" direction="in"/><arg type="s" direction="in"/><arg type="as" direction="in"/>
      <arg type="a{sv}" direction="in"/><arg type="i" direction="in"/><arg type="u" direction="out"/>
    </method>
    <method name="CloseNotification"><arg type="u" direction="in"/></method>
    <method name="GetServerInformation">
      <arg type="s" direction="out"/><arg type="s" direction="out"/>
      <arg type="s" direction="out"/><arg type="s" direction="out"/>
    </method>
    <signal name="NotificationClosed"><arg type="u"/><arg type="u"/></signal>
    <signal name="ActionInvoked"><arg type="u"/><arg type="s"/></signal>
  </interface>
</node>)";

// The last id handed out. It is raised before use, so the first notification gets 1 and 0 stays
// free to mean "replaces nothing".
guint32 last_id = 0;

// Each branch answers the invocation exactly once, since the caller waits for a reply and
// answering uses the invocation up. The method name alone picks the branch because the object
// exports a single interface.
void on_call(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar* method,
             GVariant* params, GDBusMethodInvocation* invocation, gpointer) {
  const std::string name = method;
  if (name == "GetCapabilities") {
    // The "^as" format reads the array up to its null entry.
    const gchar* caps[] = {"body", "actions", nullptr};
    g_dbus_method_invocation_return_value(invocation, g_variant_new("(^as)", caps));
  } else if (name == "GetServerInformation") {
    g_dbus_method_invocation_return_value(
        invocation, g_variant_new("(ssss)", "vorn-test-notifications", "vorn", "1", "1.2"));
  } else if (name == "Notify") {
    const gchar *app = nullptr, *icon = nullptr, *summary = nullptr, *body = nullptr;
    guint32 replaces = 0;
    // "&s" lends pointers into `params` without copying, so nothing is freed here and the strings
    // must not be kept after the call.
    g_variant_get_child(params, 0, "&s", &app);
    g_variant_get_child(params, 1, "u", &replaces);
    g_variant_get_child(params, 2, "&s", &icon);
    g_variant_get_child(params, 3, "&s", &summary);
    g_variant_get_child(params, 4, "&s", &body);
    // A replacement keeps its id and leaves the counter alone: two new notifications get 1 and 2,
    // one replacing 1 gets 1 again, and the next new one gets 3.
    const guint32 id = replaces != 0 ? replaces : ++last_id;
    // The line is printed and flushed before the reply goes out, so a test can already read it
    // once the caller has its id.
    print({{"call", "Notify"}, {"id", id}, {"app", app}, {"summary", summary}, {"body", body}});
    g_dbus_method_invocation_return_value(invocation, g_variant_new("(u)", id));
  } else if (name == "CloseNotification") {
    guint32 id = 0;
    g_variant_get(params, "(u)", &id);
    print({{"call", "CloseNotification"}, {"id", id}});
    // A null value sends an empty reply, which fits a method declared without output arguments.
    g_dbus_method_invocation_return_value(invocation, nullptr);
  } else {
    g_dbus_method_invocation_return_dbus_error(invocation,
                                               "org.freedesktop.DBus.Error.UnknownMethod", method);
  }
}

}  // namespace

int main() {
  // The two null entries are the property getter and setter: the interface declares no properties.
  const GDBusInterfaceVTable vtable = {on_call, nullptr, nullptr, {}};
  return vorn::stand_in::serve_on_session_bus(kIntrospection, "/org/freedesktop/Notifications",
                                              "org.freedesktop.Notifications", vtable);
}
