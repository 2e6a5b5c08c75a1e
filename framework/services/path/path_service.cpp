/*
 * Turns directory numbers into folders and does path arithmetic for pages. The folders come from
 * GLib, the HOME variable or the application's own paths. The helpers work on the text of a path,
 * so the path need not exist and symbolic links are not followed; resolve additionally reads the
 * current directory. No command keeps state between calls, and a question without an answer is
 * rejected instead of returning an empty path.
 */
#include "path_service.hpp"

#include <glib.h>

#include <cstdlib>

namespace vorn {
namespace {

namespace stdfs = std::filesystem;

// A set, non-empty HOME wins; GLib's answer is the fallback.
stdfs::path home() {
  const char* env = std::getenv("HOME");
  return env && *env ? stdfs::path(env) : stdfs::path(g_get_home_dir());
}

// GLib returns null for a folder the user's desktop settings do not define. The fallback then goes
// under home: with HOME=/home/u, "Music" gives /home/u/Music. GLib owns the returned string, so it
// is copied into the path and not freed.
stdfs::path special(GUserDirectory which, const char* fallback) {
  if (const char* dir = g_get_user_special_dir(which); dir && *dir) return dir;
  return home() / fallback;
}

stdfs::path path_arg(const CommandCall& call) { return stdfs::path(args::text(call, "path")); }

}  // namespace

// The numbers are a contract with the calling pages, so renumbering a case changes what they get.
// Gaps such as 0, 11 and 22 fall through to nullopt. Cases 13 to 17 come from `paths`; the others
// are user or system folders.
std::optional<stdfs::path> standard_directory(int number, const AppPaths& paths) {
  switch (number) {
    case 1:
      return special(G_USER_DIRECTORY_MUSIC, "Music");
    case 2:
      return stdfs::path(g_get_user_cache_dir());
    case 3:
      return stdfs::path(g_get_user_config_dir());
    case 4:
    case 5:
      return stdfs::path(g_get_user_data_dir());
    case 6:
      return special(G_USER_DIRECTORY_DOCUMENTS, "Documents");
    case 7:
      return special(G_USER_DIRECTORY_DOWNLOAD, "Downloads");
    case 8:
      return special(G_USER_DIRECTORY_PICTURES, "Pictures");
    case 9:
      return special(G_USER_DIRECTORY_PUBLIC_SHARE, "Public");
    case 10:
      return special(G_USER_DIRECTORY_VIDEOS, "Videos");
    case 12:
      return stdfs::path(g_get_tmp_dir());
    case 13:
      return paths.config_dir;
    case 14:
    case 15:
      return paths.data_dir;
    case 16:
      return paths.cache_dir;
    case 17:
      return paths.log_dir;
    case 18:
      return special(G_USER_DIRECTORY_DESKTOP, "Desktop");
    case 21:
      return home();
    case 23:
      return special(G_USER_DIRECTORY_TEMPLATES, "Templates");
    default:
      return std::nullopt;
  }
}

namespace {

class PathService : public Service {
 public:
  PathService() : Service("path") {
    command("resolve_directory", [](CommandCall& call) -> Json {
      // The range check comes first, so the cast to int below cannot change the value.
      const auto directory = args::integer(call, "directory", 0, 65535, "u16");
      auto dir = standard_directory(static_cast<int>(directory), call.app->paths());
      if (!dir) throw Rejection("unknown path");
      // Appending an empty path would add a trailing slash, so it is skipped.
      if (auto sub = args::optional_text(call, "path"); sub && !sub->empty()) *dir /= *sub;
      return dir->string();
    });
    command("join", [](CommandCall& call) -> Json {
      // An absolute part discards what came before it: "/a", "b", "/c" gives "/c". Dots are folded
      // at the end, so "a", "..", "b" gives "b".
      stdfs::path out;
      for (const auto& part : args::texts(call, "paths")) out /= part;
      return out.lexically_normal().string();
    });
    command("resolve", [](CommandCall& call) -> Json {
      // Starting from the current directory makes relative parts absolute: in /work, "a" and
      // "../b" give /work/b.
      stdfs::path out = stdfs::current_path();
      for (const auto& part : args::texts(call, "paths")) out /= part;
      return out.lexically_normal().string();
    });
    command("dirname", [](CommandCall& call) -> Json {
      const auto path = path_arg(call).lexically_normal();
      // Refuses "/", which has nothing below its root, and a bare name such as "a".
      if (!path.has_relative_path() || !path.has_parent_path())
        throw Rejection("path has no parent");
      auto parent = path.parent_path();
      if (path.filename().empty()) parent = parent.parent_path();  // "a/b/" names "a/b"
      return parent.string();
    });
    command("basename", [](CommandCall& call) -> Json {
      auto path = path_arg(call).lexically_normal();
      // A trailing slash leaves the filename empty, so "/a/b/" steps up to "/a/b" and answers "b".
      if (path.filename().empty()) path = path.parent_path();
      std::string name = path.filename().string();
      // The suffix is compared as plain text, dot included: "a.tar.gz" with ".gz" gives "a.tar".
      if (auto ext = args::optional_text(call, "ext"); ext && name.ends_with(*ext)) {
        name.resize(name.size() - ext->size());
      }
      return name;
    });
    command("extname", [](CommandCall& call) -> Json {
      // Just the last extension counts: "a.tar.gz" answers "gz". A name like ".bashrc" has none
      // and is rejected.
      const auto ext = path_arg(call).extension().string();
      if (ext.empty()) throw Rejection("path has no extension");
      return ext.substr(1);
    });
    command("normalize",
            [](CommandCall& call) -> Json { return path_arg(call).lexically_normal().string(); });
    command("is_absolute", [](CommandCall& call) -> Json { return path_arg(call).is_absolute(); });
  }
};

}  // namespace

std::unique_ptr<Service> make_path_service() { return std::make_unique<PathService>(); }

}  // namespace vorn
