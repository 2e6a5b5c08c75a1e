#include "fs_service.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

#include "base64.hpp"
#include "fs_scope.hpp"
#include "vorn/command.hpp"

namespace vorn {
namespace {

namespace stdfs = std::filesystem;

std::string from_base64(const CommandCall& call, const std::string& text) {
  auto bytes = services::decode_base64(text);
  if (!bytes) throw invalid_args("data", call.name, "not valid base64");
  return std::move(*bytes);
}

std::string system_error(const stdfs::path& path) {
  return "failed to open file at path: " + path.string() + " with error: " + std::strerror(errno);
}

class FsService : public Service {
 public:
  explicit FsService(stdfs::path home) : Service("fs"), home_(std::move(home)) {
    async_command("exists", [this](CommandCall& call) -> Json {
      std::error_code ec;
      return stdfs::exists(scoped(call), ec);
    });
    async_command("read_file", [this](CommandCall& call) -> Json {
      const auto path = scoped(call);
      const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
      if (fd < 0) throw Rejection(system_error(path));
      std::string bytes;
      char buf[1 << 16];
      ssize_t n;
      while ((n = ::read(fd, buf, sizeof buf)) > 0) bytes.append(buf, static_cast<size_t>(n));
      const bool failed = n < 0;
      ::close(fd);
      if (failed) throw Rejection(system_error(path));
      return services::encode_base64(
          {reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()});
    });
    async_command("write_file", [this](CommandCall& call) -> Json {
      const auto path = scoped(call);
      const auto bytes = from_base64(call, args::text(call, "data"));
      write(call, path, bytes);
      return nullptr;
    });
  }

  void initialize(App&, const Json&) override {
    if (home_.empty()) {
      if (const char* env = std::getenv("HOME"); env && *env) home_ = env;
    }
  }

 private:
  stdfs::path scoped(const CommandCall& call) const {
    auto resolved = services::fs::resolve_in_scope(args::text(call, "path"), home_);
    if (!resolved.path) throw Rejection(resolved.error);
    return *resolved.path;
  }

  static void write(const CommandCall& call, const stdfs::path& path, const std::string& bytes) {
    const Json options = call.args.value("options", Json::object());
    const bool create_new = options.is_object() && options.value("createNew", false);
    const bool append = options.is_object() && options.value("append", false);
    int flags = O_WRONLY | O_CLOEXEC | O_NOFOLLOW | O_CREAT;
    flags |= create_new ? O_EXCL : 0;
    flags |= append ? O_APPEND : O_TRUNC;
    const int fd = ::open(path.c_str(), flags, 0644);
    if (fd < 0) throw Rejection(system_error(path));
    std::string_view rest = bytes;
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
    if (::close(fd) != 0) throw Rejection(system_error(path));
  }

  stdfs::path home_;
};

}  // namespace

std::unique_ptr<Service> make_fs_service(stdfs::path home) {
  return std::make_unique<FsService>(std::move(home));
}

}  // namespace vorn
