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

std::string without_attachments(std::string_view url) {
  const auto lower_prefix = [](std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
      const char c = text[i];
      if ((c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c) != prefix[i]) return false;
    }
    return true;
  };
  const std::size_t question = url.find('?');
  if (!lower_prefix(url, "mailto:") || question == std::string_view::npos) return std::string(url);
  std::string out(url.substr(0, question));
  std::string_view rest = url.substr(question + 1);
  char separator = '?';
  while (!rest.empty() || separator == '?') {
    const std::size_t amp = rest.find('&');
    const std::string_view pair = rest.substr(0, amp);
    rest = amp == std::string_view::npos ? std::string_view() : rest.substr(amp + 1);
    // Mail programs attach the files these name.
    if (!pair.empty() && !lower_prefix(pair, "attach=") && !lower_prefix(pair, "attachment=")) {
      out.push_back(separator);
      out.append(pair);
      separator = '&';
    }
    if (amp == std::string_view::npos) break;
  }
  return out;
}

}  // namespace vorn::services::shell
