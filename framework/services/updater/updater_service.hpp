#pragma once

#include <memory>

#include "update_client.hpp"
#include "vorn/service.hpp"

namespace vorn {

// "updater": check (the page's request headers, such as the install id, go
// along), download (progress reaches the page's `onEvent` callback as
// {event: "Started", data: {contentLength}}, {event: "Progress", data:
// {chunkLength}}, {event: "Finished"}), install and download_and_install.
// Settings: {"endpoints": [template], "pubkey": minisign key}; without a key
// every check answers null.
std::unique_ptr<Service> make_updater_service(
    std::unique_ptr<services::updater::Transport> transport = nullptr);

}  // namespace vorn
