/*
 * Accepts a link passed on the command line and tells the pages about it. initialize reads the
 * accepted schemes first, then hands the launch arguments to handle_args, which keeps a matching
 * link in `current_` and emits it. A page that was not yet listening can still fetch it with
 * get_current.
 */
#include "vorn/services/deep_link.hpp"

#include <glib.h>

#include <algorithm>

#include "vorn/app.hpp"

namespace vorn {

std::optional<std::string> url_scheme(std::string_view text) {
  const std::string s(text);
  GError* error = nullptr;
  GUri* uri = g_uri_parse(s.c_str(), G_URI_FLAGS_NONE, &error);
  if (uri == nullptr) {
    g_clear_error(&error);
    return std::nullopt;
  }
  // Copied before the unref, since the returned string belongs to `uri`.
  std::string scheme = g_uri_get_scheme(uri);
  g_uri_unref(uri);
  std::transform(scheme.begin(), scheme.end(), scheme.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return scheme;
}

DeepLinkService::DeepLinkService() : Service("deep-link") {
  command("get_current", [this](CommandCall&) -> Json {
    return current_ ? Json::array({*current_}) : Json(nullptr);
  });
}

void DeepLinkService::initialize(App& app, const Json& settings) {
  schemes_.clear();
  if (settings.is_object() && settings.contains("desktop")) {
    const Json& desktop = settings["desktop"];
    if (desktop.is_object() && desktop.contains("schemes") && desktop["schemes"].is_array()) {
      for (const Json& s : desktop["schemes"]) {
        if (s.is_string()) schemes_.push_back(s.get<std::string>());
      }
    }
  }
  handle_args(app, app.launch_args());
}

void DeepLinkService::handle_args(App& app, const std::vector<std::string>& args) {
  // A link counts only as the second of exactly two arguments; with further arguments nothing is
  // taken.
  if (args.size() != 2) return;
  const auto scheme = url_scheme(args[1]);
  if (!scheme || std::find(schemes_.begin(), schemes_.end(), *scheme) == schemes_.end()) return;
  // Stored before the event goes out, so a listener that calls get_current already gets this link.
  current_ = args[1];
  app.emit("deep-link://new-url", Json::array({args[1]}));
}

std::unique_ptr<Service> make_deep_link_service() { return std::make_unique<DeepLinkService>(); }

}  // namespace vorn
