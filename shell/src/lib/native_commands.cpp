/*
 * Turns a named call into a typed command and works out the answer of the synchronous ones. A
 * table pairs each name with a decoder, the decoded value travels as a variant, and a visitor with
 * one overload per alternative produces the JSON reply. A new command therefore needs a struct, a
 * place in the variant, a table row and an overload. The desktop is reached only through its
 * interface, and only for opening a URL, revealing a file and reading the idle time.
 */
#include "native_commands.hpp"

#include <algorithm>
#include <array>

namespace vorn::shell {
namespace {

using Json = vorn::Json;

using Decoder = NativeCommand (*)(const CommandCall&);

// The decoder is a plain function pointer, so the lambdas in the table must not capture anything.
struct Entry {
  std::string_view name;
  Decoder decode;
};

// The table is searched from the top by exact name, so the order of the rows is free, but the
// array size has to grow with a new row.
const std::array<Entry, 11> kCommands = {{
    {"set_dock_badge",
     [](const CommandCall& a) -> NativeCommand {
       return SetDockBadge{args::optional_text(a, "label")};
     }},
    {"set_nav_enabled",
     [](const CommandCall& a) -> NativeCommand {
       // Reading "back" first means that when both flags are bad, the rejection names "back".
       const bool back = args::flag(a, "back");
       return SetNavEnabled{back, args::flag(a, "forward")};
     }},
    {"open_native_url",
     [](const CommandCall& a) -> NativeCommand { return OpenNativeUrl{args::text(a, "url")}; }},
    {"reveal_in_file_manager",
     [](const CommandCall& a) -> NativeCommand {
       return RevealInFileManager{args::text(a, "path")};
     }},
    {"remove_delivered_notifications",
     [](const CommandCall& a) -> NativeCommand {
       return RemoveDeliveredNotifications{args::texts(a, "identifiers")};
     }},
    {"send_chat_notification",
     [](const CommandCall& a) -> NativeCommand {
       // The fields are read one at a time in this order, which decides the argument a rejection
       // names. The page's key "threadId" is the one that differs from its field name.
       SendChatNotification n;
       n.title = args::text(a, "title");
       n.body = args::text(a, "body");
       n.route = args::text(a, "route");
       n.identifier = args::text(a, "identifier");
       n.thread_id = args::text(a, "threadId");
       return n;
     }},
    {"set_titlebar_color",
     [](const CommandCall& a) -> NativeCommand {
       SetTitlebarColor c;
       c.r = args::number(a, "r");
       c.g = args::number(a, "g");
       c.b = args::number(a, "b");
       c.dark = args::flag(a, "dark");
       return c;
     }},
    {"play_notification_sound",
     [](const CommandCall&) -> NativeCommand { return PlayNotificationSound{}; }},
    {"get_idle_seconds", [](const CommandCall&) -> NativeCommand { return GetIdleSeconds{}; }},
    {"notification_permission_status",
     [](const CommandCall&) -> NativeCommand { return NotificationPermissionStatus{}; }},
    {"request_native_notification_permission",
     [](const CommandCall&) -> NativeCommand { return RequestNativeNotificationPermission{}; }},
}};

// The entries must stay in lower case and in byte order, because the lookup is a binary search and
// would miss a misplaced one. A hyphen sorts before letters, which puts "ms-settings" ahead of
// "msteams".
constexpr std::array<std::string_view, 16> kApplicationSchemes = {
    "asanadesktop", "clickup",  "discord",         "figma",  "itmss", "maps",
    "ms-settings",  "msteams",  "notion",          "sgnl",   "slack", "spotify",
    "tg",           "whatsapp", "x-github-client", "zoommtg"};

// The ranges are spelled out so that the answer does not depend on the locale, and a negative char
// is simply refused.
bool scheme_char(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '+' ||
         c == '-' || c == '.';
}

bool open_native_url(std::string_view url, DesktopFacilities& desktop) {
  // Only a "scheme:" form is a URL; a bare word would reach the opener as a
  // file name relative to the working folder.
  const auto colon = url.find(':');
  if (colon == std::string_view::npos) return false;
  const auto scheme = url.substr(0, colon);
  // all_of is true for an empty range, so a URL such as ":x" needs the separate empty check.
  if (scheme.empty() || !std::all_of(scheme.begin(), scheme.end(), scheme_char)) return false;
  // The URL ends up as a C string argument, where a NUL would cut it short and the opener would
  // see something other than what was checked here.
  if (url.find('\0') != std::string_view::npos) return false;
  std::string lowered(scheme);
  // Adding 32 maps ASCII capitals to small letters, as 'S' (83) to 's' (115), and leaves other
  // bytes alone.
  std::transform(lowered.begin(), lowered.end(), lowered.begin(),
                 [](unsigned char c) { return c >= 'A' && c <= 'Z' ? c + 32 : c; });
  // The list is checked first, so an unlisted scheme never costs a handler lookup, which starts a
  // process on Linux.
  if (!is_application_scheme(lowered) || !desktop.scheme_has_handler(lowered)) return false;
  return desktop.open_url(url);
}

}  // namespace

std::optional<NativeCommand> decode_native_command(const CommandCall& call) {
  for (const auto& entry : kCommands) {
    if (entry.name == call.name) return entry.decode(call);
  }
  return std::nullopt;
}

// The caller must lower the scheme beforehand: "Slack" is not found.
bool is_application_scheme(std::string_view lower_scheme) {
  return std::binary_search(kApplicationSchemes.begin(), kApplicationSchemes.end(), lower_scheme);
}

std::string dock_badge_line(const std::optional<std::string>& label) {
  // The indent of -1 keeps the JSON on one line, and a line break inside the label comes out as an
  // escape. Invalid UTF-8 is replaced, since the default handler would throw on it.
  return "set_dock_badge " + (label ? Json(*label) : Json(nullptr))
                                 .dump(-1, ' ', false, Json::error_handler_t::replace);
}

double idle_seconds(std::optional<std::uint32_t> idle_millis) {
  if (!idle_millis) return -1.0;
  // 2500 milliseconds become 2.5, so fractions of a second are kept.
  return static_cast<double>(*idle_millis) / 1000.0;
}

// std::visit does not compile unless the visitor accepts every alternative, so even the commands
// answered elsewhere have an overload.
Json run_sync_command(const NativeCommand& command, DesktopFacilities& desktop) {
  struct Visitor {
    DesktopFacilities& desktop;
    Json operator()(const OpenNativeUrl& c) const { return open_native_url(c.url, desktop); }
    Json operator()(const RevealInFileManager& c) const {
      // The path is refused before the desktop sees it when it is empty or holds a NUL, which
      // would shorten it once it is passed on as a C string.
      return !c.path.empty() && c.path.find('\0') == std::string::npos &&
             desktop.reveal_in_file_manager(c.path);
    }
    // The reply is always a number: -1 when the desktop has no reading.
    Json operator()(const GetIdleSeconds&) const { return idle_seconds(desktop.idle_millis()); }
    // This shell shows chat alerts through the notification service and has no
    // sound of its own: false tells the page to do it itself.
    Json operator()(const SendChatNotification&) const { return false; }
    Json operator()(const PlayNotificationSound&) const { return false; }
    Json operator()(const RequestNativeNotificationPermission&) const { return false; }
    // Kept and logged by the dispatcher, which has the log.
    Json operator()(const SetDockBadge&) const { return nullptr; }
    // No native title bar or delivered-notification list on this desktop.
    Json operator()(const SetNavEnabled&) const { return nullptr; }
    Json operator()(const RemoveDeliveredNotifications&) const { return nullptr; }
    Json operator()(const SetTitlebarColor&) const { return nullptr; }
    // The dispatcher sends both permission commands to the notification code first, so their
    // overloads here are not what the page receives from it.
    Json operator()(const NotificationPermissionStatus&) const { return nullptr; }
  };
  return std::visit(Visitor{desktop}, command);
}

}  // namespace vorn::shell
