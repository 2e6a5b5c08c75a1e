#pragma once

#include <regex>
#include <string>
#include <string_view>

namespace vorn::services::shell {

// The longest text the pattern is tried on; longer ones never match.
constexpr std::size_t kMaxOpenLength = 8192;

// The configured pattern for "plugin:shell|open", matched against the whole
// text (anchored at both ends).
class OpenPattern {
 public:
  explicit OpenPattern(std::string_view pattern);
  bool matches(std::string_view text) const;

 private:
  std::regex regex_;
};

// A mailto: URL without its attach= and attachment= parameters; any other
// text unchanged.
std::string without_attachments(std::string_view url);

// What an accepted text names: a path (begins with "/" or a drive letter) or a URL.
bool looks_like_path(std::string_view text);

}  // namespace vorn::services::shell
