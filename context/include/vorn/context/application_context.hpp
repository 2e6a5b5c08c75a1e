#pragma once

#include "vorn/config.hpp"

namespace vorn {

// The page's files, generated from its production build at build time.
AssetTable embedded_assets();

// The whole start-up configuration; straight-line code over constants, the
// asset table moved in as received.
ApplicationContext build_application_context(AssetTable assets);
// The body of the context thread.
ApplicationContext context_thread_main(AssetTable assets);

// The product icon, 32 x 32 RGBA, in read-only data.
Icon default_window_icon();

}  // namespace vorn
