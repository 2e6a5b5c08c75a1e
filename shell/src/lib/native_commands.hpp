#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "vorn/command.hpp"

namespace vorn::shell {

using vorn::CommandCall;
using vorn::Json;

// The eleven native commands, each with its decoded arguments.
struct SetDockBadge {
  std::optional<std::string> label;
};
struct SetNavEnabled {
  bool back = false;
  bool forward = false;
};
struct OpenNativeUrl {
  std::string url;
};
struct RevealInFileManager {
  std::string path;
};
struct RemoveDeliveredNotifications {
  std::vector<std::string> identifiers;
};
struct SendChatNotification {
  std::string title, body, route, identifier, thread_id;
};
struct SetTitlebarColor {
  double r = 0, g = 0, b = 0;
  bool dark = false;
};
struct PlayNotificationSound {};
struct GetIdleSeconds {};
struct NotificationPermissionStatus {};
struct RequestNativeNotificationPermission {};

using NativeCommand =
    std::variant<SetDockBadge, SetNavEnabled, OpenNativeUrl, RevealInFileManager,
                 RemoveDeliveredNotifications, SendChatNotification, SetTitlebarColor,
                 PlayNotificationSound, GetIdleSeconds, NotificationPermissionStatus,
                 RequestNativeNotificationPermission>;

// Decodes a call by its exact name; nullopt when the name is none of the
// eleven. Throws vorn::Rejection ("invalid args `key` for command `name`: ...")
// for the first argument, in reading order, that is absent or mistyped.
std::optional<NativeCommand> decode_native_command(const CommandCall& call);

// What the synchronous commands need of the desktop. The Linux implementation
// lives beside the GTK shell; tests pass a fake.
class DesktopFacilities {
 public:
  virtual ~DesktopFacilities() = default;
  // Whether the desktop names a handler for the (lower-case) URL scheme.
  virtual bool scheme_has_handler(std::string_view scheme) = 0;
  // Starts the scheme's handler with the URL; true when it was started.
  virtual bool open_url(std::string_view url) = 0;
  // Shows the file selected in the file manager (or its folder); true when started.
  virtual bool reveal_in_file_manager(std::string_view path) = 0;
  // Milliseconds since the session's last keyboard or mouse input, when known.
  virtual std::optional<std::uint32_t> idle_millis() = 0;
  // Takes the label of the application icon's badge (none: no badge); true
  // when it differs from the one it had.
  virtual bool set_badge(const std::optional<std::string>& label) = 0;
};

// The log line of a badge change: `set_dock_badge "3"`, `set_dock_badge null`
// (the label as JSON, so it cannot forge log lines).
std::string dock_badge_line(const std::optional<std::string>& label);

// The answer of one of the nine synchronous commands (the two asynchronous
// ones are answered by the notification probe).
Json run_sync_command(const NativeCommand& command, DesktopFacilities& desktop);

// The schemes `open_native_url` hands to the desktop: the outside services'
// own applications the page knows, and the notification-settings address.
bool is_application_scheme(std::string_view lower_scheme);

// Seconds from an idle reading; negative when the desktop could not tell, so
// the page switches to its own activity tracking.
double idle_seconds(std::optional<std::uint32_t> idle_millis);

}  // namespace vorn::shell
