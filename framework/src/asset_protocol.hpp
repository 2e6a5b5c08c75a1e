#pragma once

#include <string>

#include "vorn/assets.hpp"
#include "vorn/backend.hpp"

namespace vorn {

// Answers a request of the page for "app://localhost/...": the page's file by
// the lookup rule, with our content type and, for an HTML document, the
// content security policy when there is one; any other host gets 404.
AssetResponse serve_asset(const AssetTable& table, const std::string& uri,
                          const std::string& content_security_policy = {});

}  // namespace vorn
