/*
 * Chooses the MIME type for a file, first by its extension and then, when there is none or it is
 * not in the table, by a look at its bytes.
 */
#include <algorithm>
#include <array>
#include <cctype>
#include <string>
#include <utility>

#include "vorn/assets.hpp"

namespace vorn {
namespace {

// Keys are lower case and without the dot, as the lookup compares them. The count must match the
// entries: a larger one would leave empty pairs, and a name ending in a dot would match those.
constexpr std::array<std::pair<std::string_view, std::string_view>, 30> kTypes{{
    {"html", "text/html; charset=utf-8"},
    {"htm", "text/html; charset=utf-8"},
    {"js", "text/javascript; charset=utf-8"},
    {"mjs", "text/javascript; charset=utf-8"},
    {"css", "text/css; charset=utf-8"},
    {"json", "application/json"},
    {"map", "application/json"},
    {"webmanifest", "application/manifest+json"},
    {"wasm", "application/wasm"},
    {"svg", "image/svg+xml"},
    {"png", "image/png"},
    {"jpg", "image/jpeg"},
    {"jpeg", "image/jpeg"},
    {"gif", "image/gif"},
    {"webp", "image/webp"},
    {"avif", "image/avif"},
    {"ico", "image/x-icon"},
    {"woff", "font/woff"},
    {"woff2", "font/woff2"},
    {"ttf", "font/ttf"},
    {"otf", "font/otf"},
    {"mp3", "audio/mpeg"},
    {"m4a", "audio/mp4"},
    {"wav", "audio/wav"},
    {"ogg", "audio/ogg"},
    {"mp4", "video/mp4"},
    {"webm", "video/webm"},
    {"txt", "text/plain; charset=utf-8"},
    {"xml", "application/xml"},
    {"pdf", "application/pdf"},
}};

std::string_view sniff(std::span<const std::uint8_t> bytes) {
  std::size_t i = 0;
  while (i < bytes.size() && std::isspace(bytes[i])) ++i;
  if (i < bytes.size() && (bytes[i] == '{' || bytes[i] == '[')) return "application/json";
  if (i < bytes.size() && bytes[i] == '<') return "text/html; charset=utf-8";
  // Bytes from 0x80 up count as text, so UTF-8 passes, while control bytes other than newline,
  // carriage return and tab mean binary. Empty input counts as plain text.
  const bool text = std::none_of(bytes.begin(), bytes.end(), [](std::uint8_t b) {
    return b == 0 || (b < 0x20 && b != '\n' && b != '\r' && b != '\t');
  });
  return text ? "text/plain; charset=utf-8" : "application/octet-stream";
}

}  // namespace

std::string_view content_type_for(std::string_view path, std::span<const std::uint8_t> bytes) {
  const std::size_t slash = path.rfind('/');
  const std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
  const std::size_t dot = name.rfind('.');
  // A leading dot starts a hidden name, not an extension, so .env is judged by its bytes.
  if (dot == std::string_view::npos || dot == 0) return sniff(bytes);
  // Lower case makes Logo.PNG match the png entry.
  std::string ext(name.substr(dot + 1));
  std::transform(ext.begin(), ext.end(), ext.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  for (const auto& [e, type] : kTypes) {
    if (e == ext) return type;
  }
  return sniff(bytes);
}

}  // namespace vorn
