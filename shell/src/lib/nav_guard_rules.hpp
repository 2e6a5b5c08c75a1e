#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "vorn/window.hpp"

namespace vorn::shell {

// The only places the web view may show: the embedded page under the
// framework's own scheme and the development server's origin, anywhere; the
// frame origins (the outside support chat) only in a frame inside the page,
// never as the window's own document.
struct NavigationTargets {
  std::string local_scheme;  // "app"
  std::string local_host;    // "localhost"
  std::string dev_origin;    // "http://127.0.0.1:5174"; empty when none
  std::vector<std::string> frame_origins;
};

// A navigation whose frame is not known yet passes when it may go somewhere;
// the engine asks again with the frame before the document shows.
bool navigation_allowed(std::string_view url, NavigationFrame frame,
                        const NavigationTargets& targets);

// The URL for the log: scheme, host, port and path kept; user info dropped;
// every query and fragment value replaced by "***" (they can carry sign-in
// codes and tokens); CR, LF and other control bytes escaped so a URL cannot
// forge log lines.
std::string masked_url(std::string_view url);

// "[nav-guard] navegação bloqueada: " followed by the masked URL.
std::string blocked_navigation_line(std::string_view url);

}  // namespace vorn::shell
