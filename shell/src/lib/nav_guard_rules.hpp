#pragma once

#include <string>
#include <string_view>

#include "vorn/window.hpp"

namespace vorn::shell {

// The only places the web view may show: the embedded page under the
// framework's own scheme and the development server's origin, in the window
// or a frame; the support chat's origin in a frame only, never as the
// window's own document.
struct NavigationTargets {
  std::string local_scheme;    // "app"
  std::string local_host;      // "localhost"
  std::string dev_origin;      // "http://127.0.0.1:5174"; empty when none
  std::string frame_origin{};  // the support chat; empty when none
};

bool navigation_allowed(std::string_view url, const NavigationTargets& targets,
                        NavigationFrame frame);

// The URL for the log: scheme, host, port and path kept; user info dropped;
// every query and fragment value replaced by "***" (they can carry sign-in
// codes and tokens); CR, LF and other control bytes escaped so a URL cannot
// forge log lines.
std::string masked_url(std::string_view url);

// "[nav-guard] navegação bloqueada: " followed by the masked URL.
std::string blocked_navigation_line(std::string_view url);

}  // namespace vorn::shell
