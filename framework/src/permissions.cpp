#include <algorithm>

#include "vorn/config.hpp"

namespace vorn {

bool glob_match(std::string_view pattern, std::string_view text) {
  // Backtracking over the last star is enough for these small patterns.
  if (pattern.empty()) return text.empty();
  if (pattern.starts_with("**")) {
    std::string_view rest = pattern.substr(2);
    for (std::size_t i = 0; i <= text.size(); ++i) {
      if (glob_match(rest, text.substr(i))) return true;
    }
    return false;
  }
  if (pattern.front() == '*') {
    std::string_view rest = pattern.substr(1);
    for (std::size_t i = 0; i <= text.size(); ++i) {
      if (glob_match(rest, text.substr(i))) return true;
      if (i < text.size() && text[i] == '/') break;
    }
    return false;
  }
  if (text.empty()) return false;
  if (pattern.front() == '?' || pattern.front() == text.front()) {
    return glob_match(pattern.substr(1), text.substr(1));
  }
  return false;
}

namespace {

bool grant_matches(const Grant& grant, std::string_view window_label,
                   std::string_view webview_label, bool local_origin) {
  const bool context_ok = (grant.context == ExecutionContext::Local) == local_origin;
  if (!context_ok) return false;
  const auto matches = [](const std::vector<std::string>& patterns, std::string_view label) {
    return std::any_of(patterns.begin(), patterns.end(),
                       [&](const std::string& p) { return glob_match(p, label); });
  };
  return matches(grant.windows, window_label) || matches(grant.webviews, webview_label);
}

}  // namespace

bool CommandPermissionTable::allows(std::string_view key, std::string_view window_label,
                                    std::string_view webview_label, bool local_origin) const {
  if (auto d = denied.find(key); d != denied.end()) {
    for (const Grant& g : d->second) {
      if (grant_matches(g, window_label, webview_label, local_origin)) return false;
    }
  }
  auto a = allowed.find(key);
  if (a == allowed.end()) return false;
  return std::any_of(a->second.begin(), a->second.end(), [&](const Grant& g) {
    return grant_matches(g, window_label, webview_label, local_origin);
  });
}

}  // namespace vorn
