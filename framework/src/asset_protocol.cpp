/*
 * Turns a page address into a file of the asset table: scheme and host are compared without regard
 * to case, query and fragment are cut off, and the remaining path goes to the lookup rule.
 * Whatever does not match ends in an empty 404 answer.
 */
#include "asset_protocol.hpp"

#include <algorithm>
#include <cctype>

#include "vorn/app.hpp"

namespace vorn {
namespace {

AssetResponse not_found() { return AssetResponse{404, "text/plain; charset=utf-8", {}, {}}; }

}  // namespace

AssetResponse serve_asset(const AssetTable& table, const std::string& uri,
                          const std::string& content_security_policy) {
  const std::string prefix = std::string(kAppScheme) + "://";
  if (uri.size() < prefix.size() ||
      !std::equal(prefix.begin(), prefix.end(), uri.begin(), [](char a, char b) {
        return std::tolower(static_cast<unsigned char>(a)) ==
               std::tolower(static_cast<unsigned char>(b));
      })) {
    return not_found();
  }
  const std::string_view rest = std::string_view(uri).substr(prefix.size());
  const std::size_t host_end = rest.find_first_of("/?#");
  std::string host(rest.substr(0, host_end));
  std::transform(host.begin(), host.end(), host.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  if (host != kLocalHost) return not_found();
  std::string_view path = host_end == std::string_view::npos ? "" : rest.substr(host_end);
  path = path.substr(0, path.find_first_of("?#"));
  auto asset = resolve_asset(table, path);
  if (!asset) return not_found();
  AssetResponse response;
  response.status = 200;
  // Has to come before the next line, which moves away the bytes that are read here.
  response.content_type = std::string(content_type_for(asset->path, asset->bytes));
  response.body = std::move(asset->bytes);
  if (!content_security_policy.empty() && response.content_type.starts_with("text/html")) {
    response.headers.emplace_back("Content-Security-Policy", content_security_policy);
  }
  return response;
}

}  // namespace vorn
