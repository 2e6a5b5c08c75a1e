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
// the table's script hashes), no plug-ins, connections only to the page and
// the service (`service_origin` for HTTP, `push_origin` for the push socket),
// frames only from the service and the support chat (`frame_origin`, which
// never runs scripts in the page itself; empty: none).
std::string page_content_security_policy(const AssetTable& assets, std::string_view service_origin,
                                         std::string_view push_origin,
                                         std::string_view frame_origin);

// The origin of the outside support chat, which the page shows in a
// sandboxed frame; empty when none is configured.
std::string_view support_widget_origin();

// The product icon, 32 x 32 RGBA, in read-only data.
Icon default_window_icon();

}  // namespace vorn
