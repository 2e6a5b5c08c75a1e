#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace vorn::services {

// Base64 with the standard alphabet and padding, as the page sends file bytes
// and as minisign writes keys and signatures.
std::optional<std::string> decode_base64(std::string_view text);
std::string encode_base64(std::span<const std::uint8_t> bytes);

}  // namespace vorn::services
