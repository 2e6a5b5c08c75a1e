#include "open_pattern.hpp"

namespace vorn::services::shell {

OpenPattern::OpenPattern(std::string_view pattern)
    : regex_("^(?:" + std::string(pattern) + ")$", std::regex::ECMAScript) {}

bool OpenPattern::matches(std::string_view text) const {
  // std::regex recurses once per character: a longer text would overflow the
  // stack, and no address or path worth opening is that long.
  if (text.size() > kMaxOpenLength) return false;
  // A NUL would end the text early for every program it is handed to.
  if (text.find('\0') != std::string_view::npos) return false;
  return std::regex_match(text.begin(), text.end(), regex_);
}

bool looks_like_path(std::string_view text) {
  if (text.starts_with('/')) return true;
  return text.size() >= 3 &&
         ((text[0] >= 'a' && text[0] <= 'z') || (text[0] >= 'A' && text[0] <= 'Z')) &&
         text[1] == ':' && (text[2] == '/' || text[2] == '\\');
}

}  // namespace vorn::services::shell
