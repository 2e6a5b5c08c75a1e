#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "vorn/assets.hpp"
#include "vorn/json.hpp"

namespace vorn {

struct Rgba {
  std::uint8_t r = 0, g = 0, b = 0, a = 0xff;
};

// Raw RGBA pixels in row order, referring to read-only data.
struct Icon {
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  std::span<const std::uint8_t> rgba;
};

// A window's settings; std::nullopt means unset (the web view or the system
// decides). Defaults are the framework's.
struct WindowDefinition {
  std::string label = "main";
  bool create = true;
  std::string url = "index.html";  // a path of the embedded page
  std::string title = "Vorn";
  double width = 800;
  double height = 600;
  std::optional<double> x, y;
  bool center = false;
  std::optional<double> min_width, min_height, max_width, max_height;
  bool resizable = true;
  bool maximizable = true;
  bool minimizable = true;
  bool closable = true;
  bool fullscreen = false;
  bool maximized = false;
  bool focus = true;
  bool focusable = true;
  bool visible = true;
  bool decorations = true;
  bool transparent = false;
  bool shadow = true;
  bool always_on_top = false;
  bool always_on_bottom = false;
  bool visible_on_all_workspaces = false;
  bool content_protected = false;
  bool skip_taskbar = false;
  bool drag_drop_enabled = true;
  std::optional<std::string> user_agent;
  std::optional<std::string> theme;
  std::optional<Rgba> background_color;
  bool zoom_hotkeys_enabled = false;
  bool browser_extensions_enabled = false;
  bool use_https_scheme = false;
  std::optional<bool> devtools;
  bool incognito = false;
  bool javascript_disabled = false;
  bool general_autofill_enabled = true;
  std::optional<std::string> proxy_url;
  std::optional<std::string> data_directory;
  // Only other platforms' window systems read these.
  std::string title_bar_style = "visible";
  bool hidden_title = false;
};

// One JSON object per service name, handed to the service when it starts.
using ServiceSettings = std::map<std::string, Json, std::less<>>;

struct SemVer {
  std::uint64_t major = 0, minor = 0, patch = 0;
  std::string pre_release;
  std::string build;
};

struct PackageInfo {
  std::string name;
  SemVer version;
  std::string authors;
  std::string description;
  std::string crate_name;
};

struct DevelopmentSettings {
  std::string dev_url;   // only development builds contact it
  std::string dist_dir;  // the page's build folder of development builds
};

enum class ExecutionContext { Local, Remote };

struct Grant {
  ExecutionContext context = ExecutionContext::Local;
  std::vector<std::string> windows;   // glob patterns of window labels
  std::vector<std::string> webviews;  // glob patterns of web-view labels
  std::optional<std::string> scope;
};

struct ScopeLists {
  std::vector<Json> allow;
  std::vector<Json> deny;
};

// Which service command keys ("plugin:NAME|CMD") the page may send, from which
// window and origin. Fixed at build time; the framework checks every service
// call against it, application commands never.
struct CommandPermissionTable {
  std::map<std::string, std::vector<Grant>, std::less<>> allowed;
  std::map<std::string, std::vector<Grant>, std::less<>> denied;
  std::map<std::string, ScopeLists, std::less<>> command_scopes;
  std::map<std::string, ScopeLists, std::less<>> global_scopes;

  // True when a grant of the key matches the origin kind and the window label
  // and no denial does.
  bool allows(std::string_view key, std::string_view window_label, std::string_view webview_label,
              bool local_origin) const;
};

// "*" any run of characters except "/", "**" any run, "?" one character.
bool glob_match(std::string_view pattern, std::string_view text);

// Everything the framework needs to start the application, fixed at build time.
struct ApplicationContext {
  std::string product_name;
  std::string version;
  std::string identifier;  // names the per-user folders and single-instance objects
  std::vector<WindowDefinition> windows;
  DevelopmentSettings development;
  std::vector<std::string> installer_icons;
  ServiceSettings service_settings;
  AssetTable assets;
  PackageInfo package;
  CommandPermissionTable permissions;
  std::optional<Icon> default_window_icon;
  // Sent with every HTML document of the asset protocol; empty: none.
  std::string content_security_policy;
};

}  // namespace vorn
