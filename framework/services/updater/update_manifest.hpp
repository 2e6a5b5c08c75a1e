#pragma once

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "vorn/json.hpp"

namespace vorn::services::updater {

// A semantic version; pre-release versions sort before their release.
struct Version {
  std::uint64_t major = 0, minor = 0, patch = 0;
  std::string pre_release;
  std::strong_ordering operator<=>(const Version& other) const;
  bool operator==(const Version& other) const = default;
};

// "1.2.3", "v1.2.3", "1.2.3-beta.1+build"; nullopt for anything else.
std::optional<Version> parse_version(std::string_view text);

// What the update endpoint offers for this platform.
struct UpdateOffer {
  std::string version;
  std::string notes;
  std::string pub_date;
  std::string url;
  std::string signature;
  Json raw;
};

// Reads the endpoint's answer: {version, notes, pub_date, url, signature} or
// the same with `platforms` {"<target>-<arch>": {url, signature}}. Throws
// std::runtime_error on a malformed answer.
UpdateOffer parse_update_offer(const Json& answer, std::string_view platform);

// The endpoint template with {{target}}, {{arch}} and {{current_version}} filled.
std::string fill_endpoint(std::string_view templ, std::string_view target, std::string_view arch,
                          std::string_view current_version);

}  // namespace vorn::services::updater
