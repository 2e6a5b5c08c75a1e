/*
 * Opens links and folders in the user's default programs. Clicks on "_blank" links reach the open
 * command through a page script, and pages can also call it directly. Each target must pass the
 * configured pattern, then the folder check if it is a path, before the launcher gets it.
 */
#include "shell_service.hpp"

#include <gio/gio.h>

#include <filesystem>
#include <optional>

#include "open_pattern.hpp"
#include "vorn/app.hpp"

namespace vorn {
namespace {

bool spawn_detached(const std::vector<std::string>& argv) {
  // GLib wants a null-terminated array of pointers. They borrow from argv, which outlives the
  // call. No child pid is requested, so GLib reaps the process itself.
  std::vector<gchar*> args;
  for (const auto& a : argv) args.push_back(const_cast<gchar*>(a.c_str()));
  args.push_back(nullptr);
  return g_spawn_async(nullptr, args.data(), nullptr,
                       static_cast<GSpawnFlags>(G_SPAWN_SEARCH_PATH | G_SPAWN_STDOUT_TO_DEV_NULL |
                                                G_SPAWN_STDERR_TO_DEV_NULL),
                       nullptr, nullptr, nullptr, nullptr) != FALSE;
}

// Opens links with target "_blank" through the opener instead of a new web view.
constexpr const char* kLinkScript = R"JS((function () {
  document.addEventListener("click", function (event) {
    if (event.defaultPrevented) return;
    var el = event.target;
    while (el && !(el.tagName === "A")) el = el.parentElement;
    if (!el || el.target !== "_blank") return;
    var href = el.getAttribute("href") || "";
    if (!/^(https?:\/\/|mailto:|tel:)/.test(href)) return;
    event.preventDefault();
    window.__VORN_IPC__.invoke("plugin:shell|open", { path: el.href });
  });
})();)JS";

class ShellService : public Service {
 public:
  explicit ShellService(Launcher launcher) : Service("shell"), launcher_(std::move(launcher)) {
    // An empty launcher means the real one; a caller can pass its own to avoid starting programs.
    if (!launcher_) launcher_ = spawn_detached;
    command("open", [this](CommandCall& call) -> Json {
      open(args::text(call, "path"));
      return nullptr;
    });
  }

  // Without a text value under "open" no pattern is set, and open then refuses every target.
  void initialize(App&, const Json& settings) override {
    if (settings.is_object() && settings.contains("open") && settings["open"].is_string()) {
      pattern_.emplace(settings["open"].get<std::string>());
    }
  }

  std::vector<std::string> page_scripts() const override { return {kLinkScript}; }

 private:
  void open(const std::string& target) {
    // The pattern is checked first, so a refused text causes no disk access.
    if (!pattern_ || !pattern_->matches(target)) {
      throw Rejection("scope not allowed: the configured scope does not allow `" + target + "`");
    }
    if (services::shell::looks_like_path(target)) {
      // With an error code, a failed lookup counts as "not a folder" instead of throwing.
      std::error_code ec;
      if (!std::filesystem::is_directory(target, ec)) {
        throw Rejection("only existing folders can be opened: `" + target + "`");
      }
    }
    // Attachments are removed after matching, so the pattern sees the text as the page sent it.
    if (!launcher_({"xdg-open", services::shell::without_attachments(target)})) {
      throw Rejection("failed to start the system opener");
    }
  }

  Launcher launcher_;
  std::optional<services::shell::OpenPattern> pattern_;
};

}  // namespace

std::unique_ptr<Service> make_shell_service(Launcher launcher) {
  return std::make_unique<ShellService>(std::move(launcher));
}

}  // namespace vorn
