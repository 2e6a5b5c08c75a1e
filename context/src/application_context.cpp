/*
 * Builds the start-up configuration from constants and from values the build passes in as macros.
 * The context thread hands its asset table to `build_application_context`, which fills one
 * ApplicationContext from the local helpers, the permission table and the icon. The content policy
 * is put together from that same table, because it lists the hashes of the page's scripts. A macro
 * checked below that is not set stops the compile; one set to an empty string passes.
 */
#include <charconv>

#include "command_permissions.hpp"
#include "vorn/context/application_context.hpp"

#ifndef VORN_IDENTIFIER
#error "VORN_IDENTIFIER must be set by the build"
#endif
#ifndef VORN_UPDATE_HOST
#error "VORN_UPDATE_HOST must be set by the build"
#endif
#ifndef VORN_UPDATE_PUBKEY
#error "VORN_UPDATE_PUBKEY must be set by the build"
#endif
#ifndef VORN_UPDATE_CA_FILE
#error "VORN_UPDATE_CA_FILE must be set by the build"
#endif
#ifndef VORN_SERVICE_ORIGIN
#error "VORN_SERVICE_ORIGIN must be set by the build"
#endif
#ifndef VORN_GIF_ORIGIN
#error "VORN_GIF_ORIGIN must be set by the build"
#endif
#ifndef VORN_PUSH_ORIGIN
#error "VORN_PUSH_ORIGIN must be set by the build"
#endif

namespace vorn {
namespace {

constexpr const char* kProductName = "Vorn";
// Used twice, as text and split into numbers for the package; the context test spells out both
// forms and has to change with it.
constexpr const char* kVersion = "1.0.47";

// Reads up to three numbers parted by dots: "1.0.47" gives 1, 0 and 47. Text after the third is
// ignored, and parts that are missing keep the value SemVer starts with.
SemVer parse_version(std::string_view text) {
  SemVer v;
  std::uint64_t* parts[] = {&v.major, &v.minor, &v.patch};
  const char* p = text.data();
  const char* end = text.data() + text.size();
  for (std::size_t i = 0; i < 3 && p < end; ++i) {
    // On a character that is no digit, from_chars leaves the target alone and returns where it
    // began, so "1.x" sets only the major number and the loop still ends after three rounds.
    p = std::from_chars(p, end, *parts[i]).ptr;
    if (p < end && *p == '.') ++p;
  }
  return v;
}

WindowDefinition main_window() {
  WindowDefinition w;
  // The permission table grants its keys to this label; under another name the window would lose
  // them all.
  w.label = "main";
  w.create = true;
  w.url = "index.html";
  w.title = "VORN";
  w.width = 1080;
  w.height = 720;
  w.drag_drop_enabled = false;
  w.background_color = Rgba{0x5A, 0x18, 0x80, 0xFF};
  w.title_bar_style = "transparent";
  w.hidden_title = true;
  return w;
}

ServiceSettings service_settings() {
  ServiceSettings s;
  Json deep_link = Json::object();
  deep_link["desktop"] = Json::object();
  deep_link["desktop"]["schemes"] = Json::array({"vorn"});
  s.emplace("deep-link", std::move(deep_link));

  Json shell = Json::object();
  // Matched as a whole, a target needs at least one more character after its prefix: `tel:12`
  // fits, `tel:1` and a lone `/` do not.
  shell["open"] = R"(((mailto:\w+)|(tel:\w+)|(https?://\w+)|(/)|([a-zA-Z]:[\\/])).+)";
  s.emplace("shell", std::move(shell));

  Json updater = Json::object();
  // The names in double braces stay in the text as placeholders; nothing here fills them in.
  updater["endpoints"] =
      Json::array({std::string("https://") + VORN_UPDATE_HOST +
                   "/api/desktop/updates/{{target}}-{{arch}}/{{current_version}}"});
  // Empty: no signing key configured, so the updater does not check.
  updater["pubkey"] = VORN_UPDATE_PUBKEY;
  // Set only in a build made for a test: the one authority its feed's
  // certificate is checked against, in place of the system's.
  if (std::string_view(VORN_UPDATE_CA_FILE) != "") updater["caFile"] = VORN_UPDATE_CA_FILE;
  updater["windows"] = Json::object();
  updater["windows"]["installMode"] = "passive";
  s.emplace("updater", std::move(updater));
  return s;
}

}  // namespace

std::string page_content_security_policy(const AssetTable& assets, std::string_view service_origin,
                                         std::string_view push_origin, std::string_view gif_origin,
                                         std::string_view support_widget_origin) {
  // 'wasm-unsafe-eval' lets the page compile WebAssembly without opening JavaScript's own eval.
  std::string scripts = "'self' 'wasm-unsafe-eval'";
  for (const auto hash : assets.script_hashes_for("/index.html")) {
    // asset_gen writes each hash with its single quotes already around it, so a space is all that
    // is added.
    scripts += ' ';
    scripts += hash;
  }
  const std::string service(service_origin);
  const std::string push(push_origin);
  std::string connect = "'self' " + service + " " + push;
  // Origins are compared as text. One equal to the service's is left out, as it is already in the
  // list, and an empty one adds nothing.
  if (!gif_origin.empty() && gif_origin != service_origin) connect += " " + std::string(gif_origin);
  std::string frames = service;
  if (!support_widget_origin.empty() && support_widget_origin != service_origin) {
    frames += " " + std::string(support_widget_origin);
  }
  return "script-src " + scripts + "; object-src 'none'; base-uri 'self'; frame-src " + frames +
         "; connect-src " + connect + " blob: data:";
}

std::string_view support_widget_origin() { return VORN_SUPPORT_WIDGET_ORIGIN; }

ApplicationContext build_application_context(AssetTable assets) {
  ApplicationContext c;
  c.product_name = kProductName;
  c.version = kVersion;
  c.identifier = VORN_IDENTIFIER;
  c.windows.push_back(main_window());
  c.development.dev_url = "http://127.0.0.1:5174";
  c.development.dist_dir = "../dist";
  c.installer_icons = {"icons/32x32.png", "icons/128x128.png", "icons/128x128@2x.png",
                       "icons/icon.icns", "icons/icon.ico"};
  c.service_settings = service_settings();
  // Must come before the policy below, which reads the script hashes from `c.assets`.
  c.assets = assets;
  c.package.name = kProductName;
  c.package.version = parse_version(kVersion);
  c.package.authors = "you";
  c.package.description = "A desktop application built on the Vorn web-view framework";
  c.package.crate_name = "app";
  c.permissions = context::build_command_permission_table();
  c.default_window_icon = default_window_icon();
  c.content_security_policy = page_content_security_policy(
      c.assets, VORN_SERVICE_ORIGIN, VORN_PUSH_ORIGIN, VORN_GIF_ORIGIN, support_widget_origin());
  return c;
}

ApplicationContext context_thread_main(AssetTable assets) {
  return build_application_context(assets);
}

}  // namespace vorn
