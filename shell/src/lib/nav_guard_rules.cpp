/*
 * Decides whether the web view may go to a URL, and prepares a URL for the log. Both tasks start
 * from split_url. The decision compares the parts with the allowed targets, as scheme and host for
 * the local page and as an origin for the others. The log form joins the parts again without user
 * info and values, then escapes what is left. Nothing is kept between calls.
 */
#include "nav_guard_rules.hpp"

#include <algorithm>
#include <optional>

namespace vorn::shell {
namespace {

struct UrlParts {
  std::string scheme;  // lower case
  std::optional<std::string> authority;
  std::string path;
  std::optional<std::string> query;
  std::optional<std::string> fragment;
};

// Only ASCII letters change, whatever the locale; other bytes pass through as they are.
std::string lower(std::string_view text) {
  std::string out(text);
  std::transform(out.begin(), out.end(), out.begin(),
                 [](unsigned char c) { return c >= 'A' && c <= 'Z' ? c + 32 : c; });
  return out;
}

// The generic URI split: scheme, authority, path, query, fragment. Written
// out by hand: std::regex recurses once per character and a long URL would
// overflow the stack.
UrlParts split_url(std::string_view url) {
  UrlParts parts;
  // The first delimiter must be the colon. In "/a:b" the slash comes first, so there is no scheme
  // and the whole text is path.
  const std::size_t colon = url.find_first_of(":/?#");
  if (colon != std::string_view::npos && colon > 0 && url[colon] == ':') {
    parts.scheme = lower(url.substr(0, colon));
    url.remove_prefix(colon + 1);
  }
  if (url.starts_with("//")) {
    url.remove_prefix(2);
    const std::size_t end = std::min(url.find_first_of("/?#"), url.size());
    parts.authority = std::string(url.substr(0, end));
    url.remove_prefix(end);
  }
  const std::size_t path_end = std::min(url.find_first_of("?#"), url.size());
  parts.path = std::string(url.substr(0, path_end));
  url.remove_prefix(path_end);
  if (url.starts_with('?')) {
    // With "?a=1#x" the end is 4: the query becomes "a=1" and "#x" stays for the fragment.
    const std::size_t end = std::min(url.find('#'), url.size());
    parts.query = std::string(url.substr(1, end - 1));
    url.remove_prefix(end);
  }
  if (url.starts_with('#')) parts.fragment = std::string(url.substr(1));
  return parts;
}

// Host and port of an authority, without any user info.
std::string host_and_port(std::string_view authority) {
  // The last "@" counts: "a@b@host" leaves "host".
  if (auto at = authority.rfind('@'); at != std::string_view::npos) authority.remove_prefix(at + 1);
  return lower(authority);
}

std::string origin_of(std::string_view url) {
  const auto parts = split_url(url);
  if (parts.scheme.empty() || !parts.authority) return {};
  return parts.scheme + "://" + host_and_port(*parts.authority);
}

// "a=&&b" becomes "a=***&&***". An item without "=" is hidden whole, since it may itself be a
// token.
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

// CR and LF as \r and \n, every other control byte (ESC, NUL, ...) as \xHH:
// a URL can neither forge log lines nor drive a terminal that shows the log.
std::string escape_controls(std::string_view text) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  for (char c : text) {
    // Unsigned, or the bytes of accented letters could be negative and count as control bytes.
    const auto u = static_cast<unsigned char>(c);
    if (c == '\r') {
      out += "\\r";
    } else if (c == '\n') {
      out += "\\n";
    } else if (u < 0x20 || u == 0x7f) {
      out += "\\x";
      out.push_back(kHex[u >> 4]);
      out.push_back(kHex[u & 0xf]);
    } else {
      out.push_back(c);
    }
  }
  return out;
}

}  // namespace

bool navigation_allowed(std::string_view url, NavigationFrame frame,
                        const NavigationTargets& targets) {
  const auto parts = split_url(url);
  // Under the local scheme only the page's own host.
  if (!parts.scheme.empty() && parts.scheme == lower(targets.local_scheme)) {
    // The whole authority is compared, so user info or a port makes it fail. A refusal here is
    // final; the origins below are not tried.
    return parts.authority && lower(*parts.authority) == lower(targets.local_host);
  }
  const auto origin = origin_of(url);
  // Leaving now keeps an empty origin from equalling that of a malformed target.
  if (origin.empty()) return false;
  if (!targets.dev_origin.empty() && origin == origin_of(targets.dev_origin)) return true;
  // An unknown frame goes on to the frame origins, just like a frame inside the page.
  if (frame == NavigationFrame::Main) return false;
  return std::any_of(
      targets.frame_origins.begin(), targets.frame_origins.end(),
      [&](const std::string& allowed) { return !allowed.empty() && origin == origin_of(allowed); });
}

std::string masked_url(std::string_view url) {
  const auto parts = split_url(url);
  std::string out;
  if (!parts.scheme.empty()) out += parts.scheme + ":";
  if (parts.authority) out += "//" + host_and_port(*parts.authority);
  out += parts.path;
  if (parts.query) out += "?" + mask_pairs(*parts.query);
  if (parts.fragment) out += "#" + mask_pairs(*parts.fragment);
  // Escaping comes last so that it covers every part, the host and path included.
  return escape_controls(out);
}

std::string blocked_navigation_line(std::string_view url) {
  return "[nav-guard] navegação bloqueada: " + masked_url(url);
}

}  // namespace vorn::shell
