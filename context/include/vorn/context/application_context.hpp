#pragma once

#include <string>
#include <string_view>

#include "vorn/config.hpp"

namespace vorn {

// The page's files, generated from its production build at build time.
AssetTable embedded_assets();

// The whole start-up configuration; straight-line code over constants, the
// asset table moved in as received.
ApplicationContext build_application_context(AssetTable assets);
// The body of the context thread.
ApplicationContext context_thread_main(AssetTable assets);

// The policy of the page's documents: scripts only from the page itself (with
// the table's script hashes), no plug-ins, frames and connections only to
// the page and the service (`service_origin` for HTTP, `push_origin` for the
// push socket), and to the GIF search when it lives elsewhere (`gif_origin`,
// empty while the service serves it). The outside support chat
// (`support_widget_origin`, empty when off) may only be framed: its script
// never runs in the page's own document, where the shell's bridge lives.
std::string page_content_security_policy(const AssetTable& assets, std::string_view service_origin,
                                         std::string_view push_origin,
                                         std::string_view gif_origin = {},
                                         std::string_view support_widget_origin = {});

// The origin of the outside support chat, empty when there is none. The
// page shows it only in a sandboxed frame, so the window's navigation guard
// lets it into frames and never into the window itself.
std::string_view support_widget_origin();

// The product icon, 32 x 32 RGBA, in read-only data.
Icon default_window_icon();

}  // namespace vorn
