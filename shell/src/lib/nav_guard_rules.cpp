#include "nav_guard_rules.hpp"

#include <algorithm>
#include <optional>
#include <regex>

namespace vorn::shell {
namespace {

struct UrlParts {
  std::string scheme;  // lower case
  std::optional<std::string> authority;
  std::string path;
  std::optional<std::string> query;
  std::optional<std::string> fragment;
};

std::string lower(std::string_view text) {
  std::string out(text);
  std::transform(out.begin(), out.end(), out.begin(),
                 [](unsigned char c) { return c >= 'A' && c <= 'Z' ? c + 32 : c; });
  return out;
}

UrlParts split_url(std::string_view url) {
  // The generic URI split: scheme, authority, path, query, fragment.
  static const std::regex kUri(R"(^(([^:/?#]+):)?(//([^/?#]*))?([^?#]*)(\?([^#]*))?(#(.*))?)");
  std::match_results<std::string_view::const_iterator> m;
  UrlParts parts;
  if (!std::regex_search(url.begin(), url.end(), m, kUri)) {
    parts.path = std::string(url);
    return parts;
  }
  parts.scheme = lower(m[2].str());
  if (m[3].matched) parts.authority = m[4].str();
  parts.path = m[5].str();
  if (m[6].matched) parts.query = m[7].str();
  if (m[8].matched) parts.fragment = m[9].str();
  return parts;
}

// Host and port of an authority, without any user info.
std::string host_and_port(std::string_view authority) {
  if (auto at = authority.rfind('@'); at != std::string_view::npos) authority.remove_prefix(at + 1);
  return lower(authority);
}

std::string origin_of(std::string_view url) {
  const auto parts = split_url(url);
  if (parts.scheme.empty() || !parts.authority) return {};
  return parts.scheme + "://" + host_and_port(*parts.authority);
}

std::string mask_pairs(std::string_view text) {
  std::string out;
  size_t start = 0;
  while (true) {
    const size_t end = text.find('&', start);
    const auto item = text.substr(start, end == std::string_view::npos ? end : end - start);
    if (const size_t eq = item.find('='); eq != std::string_view::npos) {
      out.append(item.substr(0, eq + 1)).append("***");
    } else if (!item.empty()) {
      out.append("***");
    }
    if (end == std::string_view::npos) break;
    out.push_back('&');
    start = end + 1;
  }
  return out;
}

std::string escape_line_breaks(std::string_view text) {
  std::string out;
  for (char c : text) {
    if (c == '\r') {
      out += "\\r";
    } else if (c == '\n') {
      out += "\\n";
    } else {
      out.push_back(c);
    }
  }
  return out;
}

}  // namespace

bool navigation_allowed(std::string_view url, const NavigationTargets& targets) {
  const auto parts = split_url(url);
  if (!parts.scheme.empty() && parts.scheme == lower(targets.local_scheme)) return true;
  if (targets.dev_origin.empty()) return false;
  const auto origin = origin_of(url);
  return !origin.empty() && origin == origin_of(targets.dev_origin);
}

std::string masked_url(std::string_view url) {
  const auto parts = split_url(url);
  std::string out;
  if (!parts.scheme.empty()) out += parts.scheme + ":";
  if (parts.authority) out += "//" + host_and_port(*parts.authority);
  out += parts.path;
  if (parts.query) out += "?" + mask_pairs(*parts.query);
  if (parts.fragment) out += "#" + mask_pairs(*parts.fragment);
  return escape_line_breaks(out);
}

std::string blocked_navigation_line(std::string_view url) {
  return "[nav-guard] navegação bloqueada: " + masked_url(url);
}

}  // namespace vorn::shell
