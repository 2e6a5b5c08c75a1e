/*
 * Wraps libsodium's Base64 functions so that callers get a string of the exact length, or nothing
 * when the text does not decode as a whole.
 */
#include "base64.hpp"

#include <sodium.h>

namespace vorn::services {

std::optional<std::string> decode_base64(std::string_view text) {
  // Room for a partial last group too: 8 characters give 8 / 4 * 3 + 3 = 9 bytes, cut to len
  // below.
  std::string out(text.size() / 4 * 3 + 3, '\0');
  size_t len = 0;
  const char* end = nullptr;
  if (sodium_base642bin(reinterpret_cast<unsigned char*>(out.data()), out.size(), text.data(),
                        text.size(), nullptr, &len, &end, sodium_base64_VARIANT_ORIGINAL) != 0 ||
      end != text.data() + text.size()) {
    return std::nullopt;
  }
  out.resize(len);
  return out;
}

std::string encode_base64(std::span<const std::uint8_t> bytes) {
  std::string out(sodium_base64_ENCODED_LEN(bytes.size(), sodium_base64_VARIANT_ORIGINAL), '\0');
  sodium_bin2base64(out.data(), out.size(), bytes.data(), bytes.size(),
                    sodium_base64_VARIANT_ORIGINAL);
  out.resize(out.size() - 1);  // the terminating NUL
  return out;
}

}  // namespace vorn::services
