/*
 * Drives the shell's commands, window handlers, navigation guard and services through a headless
 * backend and checks the JSON answers, window state, log text and files on disk. A test makes a
 * builder with shell_builder, joins it to shell_context and works on the window `main` inside the
 * app; run_shell does this for tests that need no folder of their own. Tests that check the exit
 * code or need their own set-up call build_app and run themselves. Log lines, launched programs
 * and file modes are read after the app has ended, so the folder and the vectors that hold them
 * are declared before it.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sstream>

#include <sys/stat.h>

#include "command_dispatcher.hpp"
#include "command_permissions.hpp"
#include "fs/fs_service.hpp"
#include "linux_desktop.hpp"
#include "shell/shell_service.hpp"
#include "shell_handlers.hpp"
#include "test_support.hpp"
#include "vorn/context/application_context.hpp"
#include "vorn/services/deep_link.hpp"
#include "vorn/services/log_service.hpp"

namespace vorn::shell {
namespace {

using testing_support::main_window;
using testing_support::run_app;
using testing_support::TempDir;

// The test context with the page's real grants, the development address and
// a second window.
ApplicationContext shell_context() {
  auto c = testing_support::test_context();
  // The real table replaces the one of the test context, so the refusals checked below come from
  // the page's real grants.
  c.permissions = context::build_command_permission_table();
  c.development.dev_url = "http://127.0.0.1:5174";
  WindowDefinition other;
  other.label = "other";
  other.title = "Other";
  c.windows.push_back(other);
  // A target needs one of these prefixes and at least one more character. With `tel:5511` the
  // `\w+` gives back its last digit to satisfy `.+`; a bare `/` leaves nothing for it and does not
  // match.
  c.service_settings["shell"] =
      Json{{"open", R"(((mailto:\w+)|(tel:\w+)|(https?://\w+)|(/)|([a-zA-Z]:[\\/])).+)"}};
  return c;
}

// A successful answer as the tests compare it: the whole object, so an extra field in a reply
// makes the comparison fail.
Json ok(const Json& value) { return {{"ok", true}, {"value", value}}; }
// The answer without its request id.
Json answer(Json reply) {
  // The reply is a parameter by value, so the caller's object keeps its id.
  reply.erase("id");
  return reply;
}
// Empty for a successful answer, and also for one without `ok` or without an error text. A check
// for a non-empty result therefore proves a refusal.
std::string error_of(const Json& answer) {
  return answer.value("ok", true) ? "" : answer.value("error", "");
}

// `home` becomes the root of the file service, with `Downloads` below it. `launched` may be null;
// otherwise it receives each argument vector and must outlive the app, as only the pointer is
// kept. The default grants are made anew for each call, so two builders share none unless the
// caller passes the same object.
Builder shell_builder(const std::filesystem::path& home,
                      std::vector<std::vector<std::string>>* launched = nullptr,
                      std::shared_ptr<services::fs::FileGrants> grants =
                          std::make_shared<services::fs::FileGrants>()) {
  Builder builder;
  builder.service(make_navigation_service("nav-guard", guard_navigation));
  // The real dispatcher with a desktop that has no handlers and no idle
  // reading, one per app, as the badge it keeps is.
  struct Quiet : DesktopFacilities {
    bool scheme_has_handler(std::string_view) override { return false; }
    bool open_url(std::string_view) override { return false; }
    bool reveal_in_file_manager(std::string_view) override { return true; }
    // No reading is reported as -1.0 by `get_idle_seconds`, which the permission test relies on.
    std::optional<std::uint32_t> idle_millis() override { return std::nullopt; }
    // The badge is the one facility without a fixed answer: it goes to a real LinuxDesktop, so a
    // label that is set twice can be told from a change.
    bool set_badge(const std::optional<std::string>& label) override {
      return badge.set_badge(label);
    }
    LinuxDesktop badge;
  };
  // The dispatcher takes the desktop by reference, so the handler shares ownership of it. Copies
  // of the handler would still see the same badge.
  builder.command_handler([desktop = std::make_shared<Quiet>()](CommandCall& call) {
    return dispatch_native_command(call, *desktop);
  });
  // Records the argument vector and reports success, so the tests start no program.
  builder.service(make_shell_service([launched](const std::vector<std::string>& argv) {
    if (launched) launched->push_back(argv);
    return true;
  }));
  builder.service(make_deep_link_service());
  builder.service(make_fs_service(grants, home, home / "Downloads"));
  builder.service(make_log_service(LogLevel::Info));
  builder.window_event_handler(hide_on_close);
  return builder;
}

// Runs `body` inside the shell's app, with its services over a fresh home and
// the shell's context, and ends the app after it.
void run_shell(const std::function<void(App&)>& body) {
  // Declared before the builder and so removed after it, when the app no longer uses the folder.
  TempDir dir;
  auto builder = shell_builder(dir.path);
  run_app(builder, dir, body, {}, shell_context());
}

// The grant depends on three things at once: the key, the calling window and the address that
// window shows. Each refusal below changes one of them from the call that is answered first.
TEST(ShellPermissions, GrantsServiceKeysToMainAtTheLocalOriginOnly) {
  TempDir dir;
  std::filesystem::create_directories(dir.path / "home");
  auto builder = shell_builder(dir.path / "home");
  run_app(
      builder, dir,
      [&](App& app) {
        HeadlessWindow& main = main_window(app);
        const Json args = {{"path", (dir.path / "home" / "x").string()}};
        // The file does not exist, so a permitted call answers false. That is a success, which a
        // refusal cannot be mistaken for.
        EXPECT_EQ(answer(main.invoke("plugin:fs|exists", args)), ok(false));
        // These keys are refused even to `main` at its local address. The exact ACL text shows
        // that the refusal is not about the arguments, which carry both a label and a path to suit
        // either kind of key.
        for (const char* key : {"plugin:window|show", "plugin:window|set_focus",
                                "plugin:window|unminimize", "plugin:fs|read_text_file",
                                "plugin:shell|execute", "plugin:window-state|save_window_state"}) {
          EXPECT_EQ(error_of(main.invoke(key, {{"label", "main"}, {"path", "/"}})),
                    std::string("Command ") + key + " not allowed by ACL");
        }
        // This window exists because shell_context adds it; the cast result is dereferenced
        // unchecked.
        auto& other = *dynamic_cast<HeadlessWindow*>(app.window("other"));
        EXPECT_EQ(error_of(other.invoke("plugin:fs|exists", args)),
                  "Command plugin:fs|exists not allowed by ACL");
        // The page shown in `main` moved to a remote address: no service at all.
        main.set_url("https://evil.example/");
        // Same window, key and arguments as the call answered above: only the address differs.
        EXPECT_EQ(error_of(main.invoke("plugin:fs|exists", args)),
                  "Command plugin:fs|exists not allowed by ACL");
        // Own commands skip the table: they answer from any caller.
        EXPECT_EQ(answer(main.invoke("get_idle_seconds")), ok(-1.0));
        EXPECT_EQ(answer(other.invoke("set_dock_badge", {{"label", nullptr}})), ok(nullptr));
      },
      {}, shell_context());
}

// Pins the JSON type of each native command's answer, as the page depends on it: null where there
// is nothing to report, a boolean for done or not done, a number or a string for a reading. Wrong
// arguments and unknown names follow.
TEST(ShellCommands, EveryNativeCommandAnswersItsTypeThroughTheChannel) {
  run_shell([&](App& app) {
    HeadlessWindow& w = main_window(app);
    EXPECT_EQ(answer(w.invoke("set_dock_badge", {{"label", "3"}})), ok(nullptr));
    EXPECT_EQ(answer(w.invoke("set_nav_enabled", {{"back", true}, {"forward", false}})),
              ok(nullptr));
    // False because the quiet desktop has no handler for the scheme and opens nothing.
    EXPECT_EQ(answer(w.invoke("open_native_url", {{"url", "spotify:track:1"}})), ok(false));
    EXPECT_EQ(answer(w.invoke("reveal_in_file_manager", {{"path", "/home/u/a.pdf"}})), ok(true));
    EXPECT_EQ(answer(w.invoke("remove_delivered_notifications", {{"identifiers", {"a"}}})),
              ok(nullptr));
    EXPECT_EQ(answer(w.invoke("send_chat_notification", {{"title", "t"},
                                                         {"body", "b"},
                                                         {"route", "/c/1"},
                                                         {"identifier", "i"},
                                                         {"threadId", "x"}})),
              ok(false));
    // Whole and fractional numbers are mixed on purpose: 90 and 25.5 must both be accepted as
    // colour parts.
    EXPECT_EQ(answer(w.invoke("set_titlebar_color",
                              {{"r", 90}, {"g", 25.5}, {"b", 128}, {"dark", true}})),
              ok(nullptr));
    EXPECT_EQ(answer(w.invoke("play_notification_sound")), ok(false));
    EXPECT_TRUE(w.invoke("get_idle_seconds")["value"].is_number());
    // Both texts are accepted, as the answer depends on the session bus of the machine that runs
    // the test.
    const auto status = w.invoke("notification_permission_status")["value"];
    ASSERT_TRUE(status.is_string());
    EXPECT_TRUE(status == "granted" || status == "unsupported") << status;
    EXPECT_EQ(answer(w.invoke("request_native_notification_permission")), ok(false));

    EXPECT_EQ(error_of(w.invoke("set_dock_badge", {{"label", 5}})),
              "invalid args `label` for command `set_dock_badge`: invalid type: integer `5`, "
              "expected a string");
    // Command names match exactly: neither a capital letter nor a trailing space is forgiven. The
    // two spaces in the second message are the command's own and the one before `not found`.
    EXPECT_EQ(error_of(w.invoke("Get_idle_seconds")), "Command Get_idle_seconds not found");
    EXPECT_EQ(error_of(w.invoke("get_idle_seconds ")), "Command get_idle_seconds  not found");
  });
}

// One window is carried through all steps. It is hidden again before each step that should show
// it, so a visible window proves that this step acted.
TEST(ShellWindow, ClosingHidesAndTheTrayOrASecondLaunchBringsItBack) {
  run_shell([&](App& app) {
    HeadlessWindow& w = main_window(app);
    // False means that the handler prevented the close; the window still exists and the later
    // steps go on using it.
    EXPECT_FALSE(w.request_close());
    EXPECT_FALSE(w.is_visible());

    on_tray_menu_event(app, "show");
    EXPECT_TRUE(w.is_visible());
    EXPECT_TRUE(w.is_focused());

    // Only the release of the left button acts.
    w.hide();
    // Minimised as well as hidden, so that the accepted click has to undo both.
    w.minimize();
    using K = TrayIconEvent::Kind;
    using B = TrayIconEvent::Button;
    using S = TrayIconEvent::State;
    // Each event differs from the accepted one (Click, Left, Up) in a single field, so the checks
    // of kind, button and state in on_tray_icon_event are each tested alone.
    for (const TrayIconEvent e :
         {TrayIconEvent{K::Click, B::Left, S::Down}, TrayIconEvent{K::Click, B::Right, S::Up},
          TrayIconEvent{K::Click, B::Middle, S::Up}, TrayIconEvent{K::DoubleClick, B::Left, S::Up},
          TrayIconEvent{K::Enter, B::Left, S::Up}, TrayIconEvent{K::Move, B::Left, S::Up},
          TrayIconEvent{K::Leave, B::Left, S::Up}}) {
      on_tray_icon_event(app, e);
      EXPECT_FALSE(w.is_visible());
    }
    on_tray_icon_event(app, {K::Click, B::Left, S::Up});
    EXPECT_TRUE(w.is_visible());
    EXPECT_FALSE(w.geometry().minimized);

    on_tray_menu_event(app, "Show");  // ids are exact
    // The page subscribes before the launches, so a delivered link appears as a script evaluated
    // in the window and can be counted.
    w.invoke("plugin:event|listen", {{"event", "deep-link://new-url"}, {"handler", 4}});
    w.hide();
    on_second_instance(app, {"/usr/bin/vorn", "https://x.example"}, "/elsewhere");
    EXPECT_TRUE(w.is_visible());
    EXPECT_EQ(w.evaluated_scripts().size(), 0u);
    w.hide();
    on_second_instance(app, {"/usr/bin/vorn", "vorn://app/c/1"}, "/elsewhere");
    EXPECT_TRUE(w.is_visible());
    // One script for the launch with a link. Its payload holds the link alone, without the program
    // path that came first in the arguments.
    ASSERT_EQ(w.evaluated_scripts().size(), 1u);
    EXPECT_NE(w.evaluated_scripts()[0].find("deep-link://new-url"), std::string::npos);
    EXPECT_NE(w.evaluated_scripts()[0].find(R"(["vorn://app/c/1"])"), std::string::npos);
  });
}

// `quit` asks for exit code 0 first, so the later exit(7) has no effect. `unknown` does nothing,
// so the loop ends with 7, which proves that the item was ignored.
TEST(ShellWindow, QuitFromTheTrayExitsWithZero) {
  for (const auto& [item, code] : {std::pair{"quit", 0}, std::pair{"unknown", 7}}) {
    TempDir dir;
    auto builder = shell_builder(dir.path);
    // The callback owns a copy of the text, as it runs later than the line that makes it.
    builder.setup([item = std::string(item)](App& app) {
      on_tray_menu_event(app, item);
      app.exit(7);  // ignored when the tray already asked to exit
    });
    HeadlessBackend* backend = nullptr;
    auto app = testing_support::build_app(builder, dir, backend, {}, shell_context());
    EXPECT_EQ(app->run(), code) << item;
  }
}

// Installs the tray from set-up and exits at once; the headless backend keeps the description, so
// it can be examined after the loop has ended.
TEST(ShellSetup, TheTrayHasItsMenuTooltipAndPicture) {
  TempDir dir;
  auto builder = shell_builder(dir.path);
  builder.setup([](App& app) {
    install_tray(app);
    app.exit(0);
  });
  HeadlessBackend* backend = nullptr;
  auto app = testing_support::build_app(builder, dir, backend, {}, shell_context());
  app->run();
  ASSERT_EQ(backend->trays().size(), 1u);
  const auto& tray = backend->trays()[0];
  // Stops the test here if the count is wrong, as the lines below index both entries.
  ASSERT_EQ(tray.menu.size(), 2u);
  EXPECT_EQ(tray.menu[0].id, "show");
  EXPECT_EQ(tray.menu[0].label, "Abrir Vorn");
  EXPECT_EQ(tray.menu[1].id, "quit");
  EXPECT_EQ(tray.menu[1].label, "Sair");
  EXPECT_FALSE(tray.menu_on_left_click);
  EXPECT_EQ(tray.tooltip, "Vorn");
  // install_tray fills `icon_png` only when the stored picture decodes, so this also shows that
  // the default window icon was not needed.
  EXPECT_TRUE(png_decodes(tray.icon_png));
  // Three bytes that are no PNG must make png_decodes answer false.
  const std::uint8_t garbage[] = {1, 2, 3};
  EXPECT_FALSE(png_decodes(garbage));
}

TEST(ShellNavigation, ForeignNavigationIsRefusedAndLoggedWithSecretsMasked) {
  // Its own home: the log is read after the app has ended.
  TempDir dir;
  auto builder = shell_builder(dir.path);
  std::filesystem::path log_file;
  run_app(
      builder, dir,
      [&](App& app) {
        HeadlessWindow& w = main_window(app);
        EXPECT_TRUE(w.navigate("app://localhost/c/1?tab=2"));
        // The development server only in a development build.
        EXPECT_EQ(w.navigate("http://127.0.0.1:5174/login"), development_build());
        // The app scheme is not enough by itself: the host has to match too.
        EXPECT_FALSE(w.navigate("app://other/index.html"));
        // Carries one value in the query and one in the fragment, so the log check below covers
        // the masking of both.
        EXPECT_FALSE(w.navigate("https://accounts.example/cb?code=SECRET#token=T0K"));
        EXPECT_FALSE(w.navigate("http://localhost/"));
        // The support chat: in a frame of the page only, never the window.
        const std::string chat = std::string(support_widget_origin()) + "/widget/frame.html";
        // Both a known subframe and a frame of unknown kind may load the support chat.
        EXPECT_TRUE(w.navigate(chat, NavigationFrame::Sub));
        EXPECT_TRUE(w.navigate(chat, NavigationFrame::Unknown));
        // Frame loads do not change the address of the window itself.
        EXPECT_EQ(w.url(), "app://localhost/c/1?tab=2");
        // The added `?main` gives this refusal a log line of its own, which the last checks tell
        // apart from the two frame loads that were allowed.
        EXPECT_FALSE(w.navigate(chat + "?main", NavigationFrame::Main));
        EXPECT_FALSE(w.navigate("https://accounts.example/sub", NavigationFrame::Sub));
        // The path is taken while the app and its log service exist; the file is read after they
        // have ended.
        log_file = app.service_as<LogService>("log")->file();
      },
      {}, shell_context());
  std::stringstream text;
  text << std::ifstream(log_file).rdbuf();
  const auto log = text.str();
  // Parameter names stay readable and only their values are masked: `code=SECRET` becomes
  // `code=***`, and the fragment is treated alike.
  EXPECT_NE(
      log.find("[nav-guard] navegação bloqueada: https://accounts.example/cb?code=***#token=***"),
      std::string::npos)
      << log;
  EXPECT_NE(log.find("app_lib"), std::string::npos);
  EXPECT_EQ(log.find("SECRET"), std::string::npos);
  EXPECT_EQ(log.find("T0K"), std::string::npos);
  EXPECT_NE(log.find("[nav-guard] navegação bloqueada: http://localhost/"), std::string::npos);
  // `main` has no `=`, so there is no name to keep and the whole query becomes `***`.
  EXPECT_NE(log.find("navegação bloqueada: " + std::string(support_widget_origin()) +
                     "/widget/frame.html?***"),
            std::string::npos)
      << log;
  EXPECT_NE(log.find("navegação bloqueada: https://accounts.example/sub"), std::string::npos);
  // The line break belongs to the search: it finds only a line that ends in `frame.html`, which
  // would be an allowed frame load logged as blocked. Without it the `?***` line above would match
  // as well.
  EXPECT_EQ(log.find("navegação bloqueada: " + std::string(support_widget_origin()) +
                     "/widget/frame.html\n"),
            std::string::npos);
}

// Six calls give four log lines. The first null meets an empty badge and the second "3" repeats
// the first, so neither is a change; "3", the dot, null and the label with a line break are.
TEST(ShellCommands, EachChangeOfTheDockBadgeIsLoggedSinceNoDockShowsIt) {
  TempDir dir;
  auto builder = shell_builder(dir.path);
  std::filesystem::path log_file;
  run_app(
      builder, dir,
      [&](App& app) {
        HeadlessWindow& w = main_window(app);
        // none at start: clearing it changes nothing
        for (const Json& label : {Json(nullptr), Json("3"), Json("3"), Json("●"), Json(nullptr),
                                  Json("2\nWARN forged")}) {
          // The page gets the same null whether or not the label changed; only the log tells the
          // difference.
          EXPECT_EQ(answer(w.invoke("set_dock_badge", {{"label", label}})), ok(nullptr));
        }
        log_file = app.service_as<LogService>("log")->file();
      },
      {}, shell_context());
  std::ifstream in(log_file);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) {
    // Cuts off what the log puts before the command name, so the comparisons below do not depend
    // on it.
    if (const auto at = line.find("set_dock_badge"); at != std::string::npos) {
      EXPECT_NE(line.find("app_lib"), std::string::npos) << line;
      lines.push_back(line.substr(at));
    }
  }
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0], "set_dock_badge \"3\"");
  EXPECT_EQ(lines[1], "set_dock_badge \"●\"");
  EXPECT_EQ(lines[2], "set_dock_badge null");
  // a line break in the label stays inside its line
  EXPECT_TRUE(lines[3].starts_with("set_dock_badge \"2\\")) << lines[3];
  // The end of the label is on the same line as its start, closing quote included, so the label
  // could not begin a log line of its own.
  EXPECT_NE(lines[3].find("WARN forged\""), std::string::npos) << lines[3];
}

// A file makes the round trip through write, exists and read, then paths outside the permitted
// folders are tried in both directions.
TEST(ShellServices, FilesStayInTheHomeFolderAndTravelAsBase64) {
  TempDir dir;
  const auto home = dir.path / "home";
  std::filesystem::create_directories(home / "Downloads");
  std::filesystem::create_directories(dir.path / "outside");
  // The link lies in the download folder but leads out of it, so a check of the path's text alone
  // would let `Downloads/out/x` pass.
  std::filesystem::create_directory_symlink(dir.path / "outside", home / "Downloads" / "out");
  auto builder = shell_builder(home);
  run_app(
      builder, dir,
      [&](App& app) {
        HeadlessWindow& w = main_window(app);
        const auto file = (home / "Downloads" / "a.txt").string();
        const Json write = {
            {"path", file}, {"data", "aGVsbG8="}, {"options", {{"createNew", true}}}};
        // Creates the file. The same request is sent again below and must fail, because
        // `createNew` does not accept an existing file.
        EXPECT_EQ(answer(w.invoke("plugin:fs|write_file", write)), ok(nullptr));
        EXPECT_EQ(answer(w.invoke("plugin:fs|exists", {{"path", file}})), ok(true));
        EXPECT_EQ(answer(w.invoke("plugin:fs|read_file", {{"path", file}})), ok("aGVsbG8="));
        EXPECT_NE(error_of(w.invoke("plugin:fs|write_file", write)), "");  // createNew: exists
        // Four kinds of refused path: a hidden file directly in the home folder, a climb with
        // `..`, a way out through the symlink, and an absolute path elsewhere.
        const std::string refused[] = {
            (home / ".bashrc").string(),
            (home / "Downloads" / ".." / ".." / "outside" / "x").string(),
            (home / "Downloads" / "out" / "x").string(), "/etc/passwd"};
        for (const auto& bad : refused) {
          // The message repeats the path as the page sent it, not the resolved one.
          EXPECT_EQ(error_of(w.invoke("plugin:fs|write_file", {{"path", bad}, {"data", "eA=="}})),
                    "forbidden path: " + bad);
          EXPECT_EQ(error_of(w.invoke("plugin:fs|read_file", {{"path", bad}})),
                    "forbidden path: " + bad);
        }
        // The `..` path and the symlink path both resolve to this file, so one check covers both.
        EXPECT_FALSE(std::filesystem::exists(dir.path / "outside" / "x"));
        // The path is one that may be written, so the error can only concern the data.
        EXPECT_EQ(error_of(w.invoke("plugin:fs|write_file", {{"path", file}, {"data", "%%%"}})),
                  "invalid args `data` for command `write_file`: not valid base64");
      },
      {}, shell_context());
}

// A compromised page cannot replace a program in the home folder: writes go
// to the download folders and to files chosen for saving, and never keep an
// exec bit; reads take regular files only.
TEST(ShellServices, WritesGoOnlyWhereTheUserSentThem) {
  TempDir dir;
  const auto home = dir.path / "home";
  namespace stdfs = std::filesystem;
  stdfs::create_directories(home / "Downloads");
  stdfs::create_directories(home / "bin");
  stdfs::create_directories(home / "Chosen");
  // Ten bytes, line break included; the size is compared after the run to show that the file was
  // left alone. The temporary stream closes at the end of the statement, before the mode is set.
  std::ofstream(home / "bin" / "tool") << "#!/bin/sh\n";
  stdfs::permissions(home / "bin" / "tool", stdfs::perms(0755));
  std::ofstream(home / "Downloads" / "old.sh") << "x";
  stdfs::permissions(home / "Downloads" / "old.sh", stdfs::perms(0755));
  std::ofstream(home / "report.sh") << "x";
  stdfs::permissions(home / "report.sh", stdfs::perms(0755));
  // Opening a FIFO for reading normally blocks until a writer appears, and none does here.
  ASSERT_EQ(::mkfifo((home / "pipe").c_str(), 0600), 0);
  // The test keeps a share of the grants, so it can add to them while the app runs, as a choice in
  // a dialog would.
  auto grants = std::make_shared<services::fs::FileGrants>();
  auto builder = shell_builder(home, nullptr, grants);
  // Returns the error text, empty on success. With `create_new` false the call may replace an
  // existing file, as far as the service permits it.
  const auto write = [](HeadlessWindow& w, const stdfs::path& p, bool create_new) {
    return error_of(w.invoke(
        "plugin:fs|write_file",
        {{"path", p.string()}, {"data", "aGVsbG8="}, {"options", {{"createNew", create_new}}}}));
  };
  run_app(
      builder, dir,
      [&](App& app) {
        HeadlessWindow& w = main_window(app);
        // Being below the home folder is not enough: a replacement, a new file and a file in a
        // folder not yet granted are each refused.
        EXPECT_NE(write(w, home / "bin" / "tool", false), "");
        EXPECT_NE(write(w, home / "new.txt", true), "");
        EXPECT_NE(write(w, home / "Chosen" / "a.txt", true), "");
        // The downloads folder takes new files, never a replacement.
        EXPECT_EQ(write(w, home / "Downloads" / "a.txt", true), "");
        EXPECT_NE(write(w, home / "Downloads" / "old.sh", false), "");
        EXPECT_NE(write(w, home / "Downloads" / "sub" / "a.txt", true), "");
        // A name that reads backwards ("invoice\u202Efdp.exe" shows as ...exe.pdf).
        for (const char* spoof : {"invoice\u202Efdp.exe", "a\u2066b.txt", "c\u200Fd.txt"}) {
          EXPECT_NE(write(w, home / "Downloads" / spoof, true), "") << spoof;
          // A refused name must leave no file behind, not even an empty one.
          EXPECT_FALSE(stdfs::exists(home / "Downloads" / spoof)) << spoof;
        }
        // What the user picks in the dialogs.
        grants->grant_folder(home / "Chosen");
        // The very call that failed before the grant now succeeds, so the grant made the
        // difference.
        EXPECT_EQ(write(w, home / "Chosen" / "a.txt", true), "");
        // A grant for one file permits replacing it, which the download folder does not.
        grants->grant_file(home / "report.sh");
        EXPECT_EQ(write(w, home / "report.sh", false), "");
        // A FIFO is refused at once instead of holding a worker.
        EXPECT_EQ(error_of(w.invoke("plugin:fs|read_file", {{"path", (home / "pipe").string()}})),
                  "not a regular file: " + (home / "pipe").string());
      },
      {}, shell_context());
  EXPECT_EQ(stdfs::file_size(home / "bin" / "tool"), 10u);
  EXPECT_EQ(stdfs::file_size(home / "Downloads" / "old.sh"), 1u);
  EXPECT_FALSE(stdfs::exists(home / "new.txt"));
  // The new content: eight base64 characters, one of them padding, give five bytes in place of the
  // single one written at the start.
  EXPECT_EQ(stdfs::file_size(home / "report.sh"), 5u);
  // The file had mode 0755 before the write; none of its three exec bits may remain.
  EXPECT_EQ(stdfs::status(home / "report.sh").permissions() & stdfs::perms(0111),
            stdfs::perms::none);
  // The chosen folder is still granted after a restart.
  services::fs::FileGrants again;
  // A second grants object reads what the first one stored under the app's config folder, which
  // stands for a restart.
  again.open(dir.path / "config" / "file-grants.json");
  EXPECT_TRUE(again.is_granted_folder(stdfs::weakly_canonical(home / "Chosen")));
  // Unlike the folder, a single granted file is not remembered.
  EXPECT_FALSE(again.is_granted_file(stdfs::weakly_canonical(home / "report.sh")));
}

// Accepted targets reach the launcher and refused ones do not; the recorded vectors show exactly
// which arguments it would have been given.
TEST(ShellServices, TheOpenerGetsLinksAndExistingFoldersAsAnArgumentVector) {
  TempDir dir;
  std::vector<std::vector<std::string>> launched;
  auto builder = shell_builder(dir.path, &launched);
  // This file exists and its path is absolute, yet it is refused below: of local paths, only
  // folders are opened.
  std::ofstream(dir.path / "file.pdf") << "x";
  run_app(
      builder, dir,
      [&](App& app) {
        HeadlessWindow& w = main_window(app);
        const std::string accepted[] = {"https://example.com/a b;rm -rf ~",
                                        "mailto:a@b.c?subject=Oi&attach=/home/u/.ssh/id_rsa&"
                                        "Attachment=x&body=b",
                                        "tel:5511", dir.path.string()};
        for (const auto& target : accepted) {
          EXPECT_EQ(answer(w.invoke("plugin:shell|open", {{"path", target}})), ok(nullptr))
              << target;
        }
        // A long link is refused, not a crash.
        EXPECT_NE(error_of(w.invoke("plugin:shell|open",
                                    {{"path", "https://example.com/" + std::string(40000, 'a')}})),
                  "");
        // Two schemes that are not in the pattern, a bare `/` with no character after it, a file
        // instead of a folder, a folder that does not exist and a relative path.
        const std::string refused[] = {"file:///etc/passwd",
                                       "/",
                                       "javascript:alert(1)",
                                       (dir.path / "file.pdf").string(),
                                       (dir.path / "missing").string(),
                                       "relative/path"};
        for (const auto& target : refused) {
          EXPECT_NE(error_of(w.invoke("plugin:shell|open", {{"path", target}})), "") << target;
        }
      },
      {}, shell_context());
  // Four accepted targets, four launches: neither the long link nor a refused target got as far as
  // the launcher.
  ASSERT_EQ(launched.size(), 4u);
  // The space and the `;` stay within one argument, so they separate nothing.
  EXPECT_EQ(launched[0],
            (std::vector<std::string>{"xdg-open", "https://example.com/a b;rm -rf ~"}));
  EXPECT_EQ(launched[3], (std::vector<std::string>{"xdg-open", dir.path.string()}));
  // A mail link never names files to attach.
  EXPECT_EQ(launched[1], (std::vector<std::string>{"xdg-open", "mailto:a@b.c?subject=Oi&body=b"}));
}

}  // namespace
}  // namespace vorn::shell

namespace vorn::shell {
namespace {

// Pins the answers of the path commands: plain strings, an extension without its dot, and errors
// that name the argument at fault.
TEST(ShellServices, PathHelpersAnswerThePageShapes) {
  run_shell([&](App& app) {
    HeadlessWindow& w = main_window(app);
    EXPECT_EQ(answer(w.invoke("plugin:path|join", {{"paths", {"/home/u/Downloads", "a.pdf"}}})),
              ok("/home/u/Downloads/a.pdf"));
    EXPECT_EQ(answer(w.invoke("plugin:path|dirname", {{"path", "/home/u/Downloads/a.pdf"}})),
              ok("/home/u/Downloads"));
    EXPECT_EQ(answer(w.invoke("plugin:path|basename", {{"path", "/home/u/a.pdf"}})), ok("a.pdf"));
    EXPECT_EQ(answer(w.invoke("plugin:path|extname", {{"path", "/home/u/a.pdf"}})), ok("pdf"));
    // The folder depends on the user's machine, so only its form is checked: an absolute path.
    const auto downloads = w.invoke("plugin:path|resolve_directory", {{"directory", 7}});
    ASSERT_TRUE(downloads["value"].is_string()) << downloads;
    EXPECT_TRUE(std::filesystem::path(downloads["value"].get<std::string>()).is_absolute());
    // A string of digits is not converted to a number.
    EXPECT_EQ(error_of(w.invoke("plugin:path|resolve_directory", {{"directory", "7"}})),
              "invalid args `directory` for command `resolve_directory`: invalid type: string "
              "\"7\", expected u16");
    // 2^32 + 7 is not the downloads folder.
    for (const Json& out_of_range : {Json(4294967303u), Json(-1), Json(65536)}) {
      // The range has to be checked before narrowing: cut to 16 bits, 4294967303 would become 7,
      // 65536 would become 0 and -1 would become 65535, all of them valid u16 values.
      EXPECT_EQ(error_of(w.invoke("plugin:path|resolve_directory", {{"directory", out_of_range}})),
                "invalid args `directory` for command `resolve_directory`: invalid value: integer "
                "`" +
                    out_of_range.dump() + "`, expected u16");
    }
    // The root is an error, not its own parent.
    EXPECT_EQ(error_of(w.invoke("plugin:path|dirname", {{"path", "/"}})), "path has no parent");
  });
}

}  // namespace
}  // namespace vorn::shell
