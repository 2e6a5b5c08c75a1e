#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "vorn/service.hpp"

namespace vorn {

enum StateFlags : std::uint32_t {
  kStateSize = 1 << 0,
  kStatePosition = 1 << 1,
  kStateMaximized = 1 << 2,
  kStateVisible = 1 << 3,
  kStateDecorations = 1 << 4,
  kStateFullscreen = 1 << 5,
  kStateAll = 0x3f,
};

// "window-state": restores each window from ".window-state.json" in the
// configuration folder when it is made and writes every window's entry at exit.
std::unique_ptr<Service> make_window_state_service(std::uint32_t flags = kStateAll,
                                                   std::string file_name = ".window-state.json");

}  // namespace vorn
