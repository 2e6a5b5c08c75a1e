#pragma once

#include "native_commands.hpp"

namespace vorn::shell {

// The desktop facilities on Linux: the scheme-handler lookup through
// xdg-mime, handlers started through xdg-open, the file manager's D-Bus
// interface, and the X server's idle counter. Children are started from an
// argument vector, never through a shell command line.
class LinuxDesktop : public DesktopFacilities {
 public:
  bool scheme_has_handler(std::string_view scheme) override;
  bool open_url(std::string_view url) override;
  bool reveal_in_file_manager(std::string_view path) override;
  std::optional<std::uint32_t> idle_millis() override;
  // There is no dock here: the label is only kept, so its changes are known.
  bool set_badge(const std::optional<std::string>& label) override;

 private:
  std::optional<std::string> badge_;
};

// Starts `argv` detached (not waited for, reaped by GLib); true when started.
bool spawn_detached(const std::vector<std::string>& argv);

}  // namespace vorn::shell
