#pragma once

#include <string>
#include <vector>

#include "nav_guard_rules.hpp"
#include "vorn/app.hpp"

namespace vorn::shell {

// Unminimises, shows and focuses the window `main`, in this order; nothing
// when there is no such window.
void show_main_window(App& app);

// The window-event handler: a close request hides the window instead.
void hide_on_close(App& app, Window& window, WindowEvent& event);

// Tray menu picks: `show` brings the window back, `quit` exits with 0.
void on_tray_menu_event(App& app, const std::string& item_id);

// Tray icon events: only the release of the left button shows the window.
void on_tray_icon_event(App& app, const TrayIconEvent& event);

// A later launch: its arguments go to the deep-link service, then the window
// is shown. The working directory is not used.
void on_second_instance(App& app, const std::vector<std::string>& args,
                        const std::string& working_directory);

// True in a development build (VORN_DEVELOPMENT), the only one that shows the
// development server's page.
bool development_build();

// The navigation hook of "nav-guard": the embedded page (and, in a development
// build, the development server) pass, and the support chat's origin in a
// frame of the page; anything else is refused and logged at Warn, target
// `app_lib`.
bool guard_navigation(App& app, Window& window, const Navigation& navigation);

// Set-up: the tray ("Abrir Vorn" / "Sair", tooltip "Vorn", the stored
// picture or the default window icon) and the presence-probe thread.
void install_tray(App& app);
void start_presence_probe();

// The stored tray picture, and whether it decodes as an image.
std::span<const std::uint8_t> tray_icon_png();
bool png_decodes(std::span<const std::uint8_t> png);

}  // namespace vorn::shell
