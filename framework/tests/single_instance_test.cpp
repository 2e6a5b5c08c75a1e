#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>

#include "test_support.hpp"
#include "vorn/services/single_instance.hpp"

namespace vorn {
namespace {

using testing_support::build_app;
using testing_support::Launch;
using testing_support::TempDir;

struct Received {
  std::vector<std::string> args;
  std::string cwd;
  int calls = 0;
};

Builder with_single_instance(Received* received) {
  Builder b;
  b.service(make_single_instance_service(
      [received](App&, const std::vector<std::string>& args, const std::string& cwd) {
        if (received == nullptr) return;
        received->args = args;
        received->cwd = cwd;
        ++received->calls;
      }));
  return b;
}

TEST(SingleInstance, ASecondLaunchHandsOverAndEndsBeforeAnyWindow) {
  TempDir dir;
  Received received;
  Builder first_builder = with_single_instance(&received);
  HeadlessBackend* first_backend = nullptr;
  auto first = build_app(first_builder, dir, first_backend);

  Builder second_builder = with_single_instance(nullptr);
  HeadlessBackend* second_backend = nullptr;
  int code = -1;
  try {
    build_app(second_builder, dir, second_backend,
              Launch{{"/usr/bin/vorn", "vorn://app/c/1", "--flag"}, "/home/someone/elsewhere"});
  } catch (const ExitRequested& e) {
    code = e.code;
  }
  // The build itself ended the launch: no loop ran, no window was made.
  EXPECT_EQ(code, 0);

  first_backend->pump_until([&] { return received.calls == 1; });
  EXPECT_EQ(received.args, (std::vector<std::string>{"/usr/bin/vorn", "vorn://app/c/1", "--flag"}));
  EXPECT_EQ(received.cwd, "/home/someone/elsewhere");
}

TEST(SingleInstance, TheSocketFolderIsPrivateAndAStaleSocketIsReplaced) {
  TempDir dir;
  {
    Builder b = with_single_instance(nullptr);
    HeadlessBackend* backend = nullptr;
    auto app = build_app(b, dir, backend);
    struct stat st {};
    ASSERT_EQ(::stat((dir.path / "run").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
  }
  // A socket file left by an instance that is gone.
  const auto sock = dir.path / "run" / "single-instance.sock";
  const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  std::strcpy(addr.sun_path, sock.c_str());
  ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)), 0);
  ::close(fd);
  ::chmod((dir.path / "run").c_str(), 0755);

  Builder b = with_single_instance(nullptr);
  HeadlessBackend* backend = nullptr;
  EXPECT_NO_THROW(build_app(b, dir, backend));
  struct stat st {};
  ASSERT_EQ(::stat((dir.path / "run").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
}

TEST(SingleInstance, AnOversizedOrMalformedMessageIsIgnored) {
  TempDir dir;
  Received received;
  Builder b = with_single_instance(&received);
  HeadlessBackend* backend = nullptr;
  auto app = build_app(b, dir, backend);
  const auto sock = dir.path / "run" / "single-instance.sock";
  const auto send_raw = [&](const std::string& payload) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    std::strcpy(addr.sun_path, sock.c_str());
    EXPECT_EQ(::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)), 0);
    ::send(fd, payload.data(), payload.size(), MSG_NOSIGNAL);
    ::shutdown(fd, SHUT_WR);
    char ack = 0;
    const ssize_t n = ::recv(fd, &ack, 1, 0);
    ::close(fd);
    return n == 1;
  };
  EXPECT_FALSE(send_raw(std::string(512 * 1024, 'x')));
  EXPECT_FALSE(send_raw("{\"args\": 5}"));
  EXPECT_TRUE(send_raw(R"({"args": ["/usr/bin/vorn"], "cwd": "/"})"));
  backend->pump_until([&] { return received.calls == 1; });
  EXPECT_EQ(received.args, std::vector<std::string>{"/usr/bin/vorn"});
}

}  // namespace
}  // namespace vorn
