/*
 * Turns one command call into its reply. Decoding comes first: an unknown name is left unanswered
 * for the caller to deal with, while a known name counts as handled even when its arguments are
 * bad. The permission commands pass the call itself on to the notification code, and the others
 * are resolved here at once.
 */
#include "command_dispatcher.hpp"

#include "linux_desktop.hpp"
#include "notification_probe.hpp"
#include "vorn/app.hpp"

namespace vorn::shell {

bool dispatch_native_command(CommandCall& call, DesktopFacilities& desktop) {
  std::optional<NativeCommand> command;
  try {
    command = decode_native_command(call);
  } catch (const Rejection& e) {
    // Returning true after the rejection keeps the caller from treating the name as not found and
    // answering a second time.
    call.reply.reject(e.what());
    return true;
  }
  if (!command) return false;
  if (std::holds_alternative<NotificationPermissionStatus>(*command)) {
    notifications::answer_notification_permission_status(call);
  } else if (std::holds_alternative<RequestNativeNotificationPermission>(*command)) {
    notifications::answer_request_native_notification_permission(call);
  } else if (const auto* badge = std::get_if<SetDockBadge>(&*command)) {
    // No dock shows the badge on this desktop: its changes go to the log,
    // where they can be seen.
    if (desktop.set_badge(badge->label) && call.app && call.app->log_enabled(LogLevel::Info)) {
      call.app->log(LogLevel::Info, "app_lib", dock_badge_line(badge->label));
    }
    call.reply.resolve(nullptr);
  } else {
    call.reply.resolve(run_sync_command(*command, desktop));
  }
  return true;
}

bool command_dispatcher(CommandCall& call) {
  // One desktop serves the whole process, because it remembers the last badge label between calls.
  static LinuxDesktop desktop;
  return dispatch_native_command(call, desktop);
}

}  // namespace vorn::shell
