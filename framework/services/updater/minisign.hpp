#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "base64.hpp"

namespace vorn::services::updater {

// A minisign Ed25519 public key.
struct MinisignKey {
  std::array<std::uint8_t, 8> key_id{};
  std::array<std::uint8_t, 32> key{};
};

// Reads a public key given as the two-line minisign text (comment line, key
// line), as that text in Base64, or as the bare key line.
std::optional<MinisignKey> parse_minisign_key(std::string_view text);

// Checks a minisign signature (the four-line signature text, or that text in
// Base64) over `data`: the key id must match, the signature over the data (or
// its BLAKE2b-512 hash for prehashed signatures) and the global signature over
// the trusted comment must both verify. Answers the refusal text, or nullopt
// when the signature is good; then `trusted_comment`, when given, receives the
// verified comment.
std::optional<std::string> verify_minisign(const MinisignKey& key, std::string_view signature,
                                           std::span<const std::uint8_t> data,
                                           std::string* trusted_comment = nullptr);

// The "version:X" token of a trusted comment (tokens apart by spaces or tabs):
// release signatures name the version they were made for.
std::optional<std::string> signed_version(std::string_view trusted_comment);

using services::decode_base64;
using services::encode_base64;

}  // namespace vorn::services::updater
