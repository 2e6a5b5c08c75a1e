/*
 * Lets the page test, read and write files below the home folder, with contents carried as Base64.
 * Each command first passes its path through scoped, then works only on the canonical path it
 * returns. Writing also needs granted_for, which decides from the downloads folder and the user's
 * dialog choices whether the target may be created or replaced. The commands run on worker
 * threads; the folders are settled in initialize and only read afterwards, while the grants object
 * does its own locking.
 */
#include "fs_service.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

#include "base64.hpp"
#include "file_grants.hpp"
#include "fs_scope.hpp"
#include "path/path_service.hpp"
#include "vorn/app.hpp"
#include "vorn/command.hpp"

namespace vorn {
namespace {

namespace stdfs = std::filesystem;

std::string from_base64(const CommandCall& call, const std::string& text) {
  auto bytes = services::decode_base64(text);
  if (!bytes) throw invalid_args("data", call.name, "not valid base64");
  return std::move(*bytes);
}

// Reads errno, so call it before any other call that could change it, such as close.
std::string system_error(const stdfs::path& path) {
  return "failed to open file at path: " + path.string() + " with error: " + std::strerror(errno);
}

// U+061C, U+200E, U+200F, U+202A to U+202E and U+2066 to U+2069 in UTF-8: they
// make "invoice\u202Efdp.exe" show as "invoiceexe.pdf".
bool has_bidi_control(std::string_view name) {
  // The bound leaves room for the two-byte form; the three-byte forms check i + 2 themselves.
  // U+202E is E2 80 AE, so its last byte falls in the range AA to AE.
  for (std::size_t i = 0; i + 1 < name.size(); ++i) {
    const auto b0 = static_cast<unsigned char>(name[i]);
    const auto b1 = static_cast<unsigned char>(name[i + 1]);
    if (b0 == 0xD8 && b1 == 0x9C) return true;
    if (b0 != 0xE2 || i + 2 >= name.size()) continue;
    const auto b2 = static_cast<unsigned char>(name[i + 2]);
    if (b1 == 0x80 && (b2 == 0x8E || b2 == 0x8F || (b2 >= 0xAA && b2 <= 0xAE))) return true;
    if (b1 == 0x81 && b2 >= 0xA6 && b2 <= 0xA9) return true;
  }
  return false;
}

// Opens a regular file for reading. O_NONBLOCK keeps a FIFO or a device from
// holding the worker in open(); anything but a regular file is refused.
int open_regular_file(const stdfs::path& path) {
  // The path is already canonical, so a symlink as its last part appeared after the check;
  // O_NOFOLLOW makes the open fail then.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
  if (fd < 0) throw Rejection(system_error(path));
  struct stat st {};
  // The type is checked on the open descriptor, so the file examined is the very file that is
  // read.
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    throw Rejection("not a regular file: " + path.string());
  }
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return fd;
}

class FsService : public Service {
 public:
  FsService(std::shared_ptr<services::fs::FileGrants> grants, stdfs::path home,
            stdfs::path downloads)
      : Service("fs"),
        grants_(std::move(grants)),
        home_(std::move(home)),
        downloads_(std::move(downloads)) {
    async_command("exists", [this](CommandCall& call) -> Json {
      std::error_code ec;
      // With ec an error of the file system answers false instead of throwing; a path outside the
      // scope still rejects.
      return stdfs::exists(scoped(call), ec);
    });
    async_command("read_file", [this](CommandCall& call) -> Json {
      const auto path = scoped(call);
      const int fd = open_regular_file(path);
      std::string bytes;
      char buf[1 << 16];
      ssize_t n;
      while ((n = ::read(fd, buf, sizeof buf)) > 0) bytes.append(buf, static_cast<size_t>(n));
      const bool failed = n < 0;
      ::close(fd);
      if (failed) throw Rejection(system_error(path));
      // The bytes go back as Base64 because a JSON string must be valid UTF-8 and file contents
      // need not be.
      return services::encode_base64(
          {reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()});
    });
    async_command("write_file", [this](CommandCall& call) -> Json {
      const auto path = scoped(call);
      // The data is decoded and the grant is checked before the file is opened, so a bad call
      // leaves an existing file untouched.
      const auto bytes = from_base64(call, args::text(call, "data"));
      write(call, path, bytes, granted_for(call, path));
      return nullptr;
    });
  }

  void initialize(App& app, const Json&) override {
    // A home folder given to the constructor wins over HOME. If both are empty, resolve_in_scope
    // refuses every path.
    if (home_.empty()) {
      if (const char* env = std::getenv("HOME"); env && *env) home_ = env;
    }
    if (downloads_.empty()) downloads_ = standard_directory(7, app.paths()).value_or(stdfs::path());
    grants_->open(app.paths().config_dir / "file-grants.json");
  }

 private:
  stdfs::path scoped(const CommandCall& call) const {
    auto resolved = services::fs::resolve_in_scope(args::text(call, "path"), home_);
    if (!resolved.path) throw Rejection(resolved.error);
    return *resolved.path;
  }

  // NewFile forces exclusive creation in write; AnyWrite leaves that to the page's "createNew"
  // option.
  enum class Grant { NewFile, AnyWrite };

  // Writes go where the user sent them: new files directly inside the
  // downloads folder or a folder chosen in a dialog, and the files chosen in a
  // save dialog. Nothing else of the home folder is written.
  Grant granted_for(const CommandCall& call, const stdfs::path& path) const {
    // A file chosen in a save dialog is accepted before the name check, so that check applies only
    // to names the page supplies.
    if (grants_->is_granted_file(path)) return Grant::AnyWrite;
    if (has_bidi_control(path.filename().native())) {
      throw Rejection("forbidden path: " + args::text(call, "path") +
                      " has bidirectional control characters in its name");
    }
    std::error_code ec;
    // On failure this yields an empty path, and then only the granted folders count.
    const auto downloads =
        downloads_.empty() ? stdfs::path() : stdfs::weakly_canonical(downloads_, ec);
    const auto folder = path.parent_path();
    // The parent must match exactly: "a.pdf" directly in the downloads folder passes, "sub/a.pdf"
    // does not unless "sub" was itself granted.
    if ((!downloads.empty() && folder == downloads) || grants_->is_granted_folder(folder)) {
      return Grant::NewFile;
    }
    throw Rejection("forbidden path: " + args::text(call, "path") +
                    " is neither in the download folder nor a file chosen for saving");
  }

  static void write(const CommandCall& call, const stdfs::path& path, const std::string& bytes,
                    Grant grant) {
    // Options may be null or of another type; the is_object tests below then leave both switches
    // off.
    const Json options = call.args.value("options", Json::object());
    // In a download folder only new files: what is there stays as it is.
    const bool create_new =
        grant == Grant::NewFile || (options.is_object() && options.value("createNew", false));
    const bool append = options.is_object() && options.value("append", false);
    int flags = O_WRONLY | O_CLOEXEC | O_NOFOLLOW | O_CREAT;
    // O_EXCL makes the existence check and the creation one step, so a file that appears meanwhile
    // is not overwritten.
    flags |= create_new ? O_EXCL : 0;
    flags |= append ? O_APPEND : O_TRUNC;
    const int fd = ::open(path.c_str(), flags, 0644);
    if (fd < 0) throw Rejection(system_error(path));
    // A replaced file keeps no exec, set-user or set-group bit: the page
    // writes data, never programs.
    struct stat st {};
    // The mask covers the exec, set-user, set-group and sticky bits: 0755 & 07111 is 0111, so the
    // mode becomes 0755 & 0666 = 0644. A file at 0644 needs no change.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) ||
        ((st.st_mode & 07111) != 0 && ::fchmod(fd, st.st_mode & 0666) != 0)) {
      // The text is built before close, which could change errno.
      const auto error = system_error(path);
      ::close(fd);
      throw Rejection(error);
    }
    std::string_view rest = bytes;
    // One write may take only part of the data, so the loop drops what was written and goes on; an
    // interrupted call is repeated.
    while (!rest.empty()) {
      const ssize_t n = ::write(fd, rest.data(), rest.size());
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) {
        const auto error = system_error(path);
        ::close(fd);
        throw Rejection(error);
      }
      rest.remove_prefix(static_cast<size_t>(n));
    }
    // Some file systems report a failed write only on close, so its result counts too.
    if (::close(fd) != 0) throw Rejection(system_error(path));
  }

  std::shared_ptr<services::fs::FileGrants> grants_;
  stdfs::path home_;
  stdfs::path downloads_;
};

}  // namespace

std::unique_ptr<Service> make_fs_service(std::shared_ptr<services::fs::FileGrants> grants,
                                         stdfs::path home, stdfs::path downloads) {
  return std::make_unique<FsService>(std::move(grants), std::move(home), std::move(downloads));
}

}  // namespace vorn
