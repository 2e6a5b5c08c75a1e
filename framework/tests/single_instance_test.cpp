/*
 * Checks that a second launch hands its arguments to the running instance over a Unix socket and
 * then ends. The first instance listens from its build on and acknowledges a message before its
 * loop runs, but the callback is held back until the loop is going and the window exists. Tests
 * therefore build the app, send messages, and only then call `run_until` to see what arrived. Some
 * use a real second build, others write to the socket themselves to send broken, early or slow
 * input.
 */
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>

#include <poll.h>

#include <future>
#include <thread>

#include "test_support.hpp"
#include "vorn/services/deep_link.hpp"
#include "vorn/services/single_instance.hpp"

namespace vorn {
namespace {

using testing_support::build_app;
using testing_support::Launch;
using testing_support::TempDir;

// Collects what the callback saw. `window_existed` starts true and is only ever combined with
// `&&`, so one call without a window leaves it false for good.
struct Received {
  std::vector<std::string> args;
  std::string cwd;
  int calls = 0;
  bool window_existed = true;
};

// Passing null suits instances whose callback results do not matter. A non-null `received` must
// outlive the app, because the callback keeps the pointer.
Builder with_single_instance(Received* received) {
  Builder b;
  b.service(make_single_instance_service(
      [received](App& app, const std::vector<std::string>& args, const std::string& cwd) {
        if (received == nullptr) return;
        received->args = args;
        received->cwd = cwd;
        ++received->calls;
        received->window_existed = received->window_existed && app.window("main") != nullptr;
      }));
  return b;
}

// Runs the first instance's loop until `received` has `calls` hand-overs.
void run_until(App& app, Received& received, int calls) {
  auto& backend = dynamic_cast<HeadlessBackend&>(app.backend());
  // The posted task runs once `app.run()` has started the loop, and it keeps pumping from inside
  // until enough calls have come in. It then asks for exit code 0, which `run` returns below.
  backend.post([&] {
    backend.pump_until([&] { return received.calls >= calls; });
    app.exit(0);
  });
  EXPECT_EQ(app.run(), 0);
}

std::filesystem::path socket_of(const TempDir& dir) {
  return dir.path / "run" / "single-instance.sock";
}

int connect_to(const std::filesystem::path& sock) {
  const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  std::strcpy(addr.sun_path, sock.c_str());
  EXPECT_EQ(::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)), 0);
  return fd;
}

// Sends a whole hand-over; true when the instance acknowledged it.
bool send_raw(const std::filesystem::path& sock, const std::string& payload) {
  // Closing the sending side after the payload marks the end of the message while the
  // acknowledgement can still be read.
  const int fd = connect_to(sock);
  ::send(fd, payload.data(), payload.size(), MSG_NOSIGNAL);
  ::shutdown(fd, SHUT_WR);
  char ack = 0;
  const ssize_t n = ::recv(fd, &ack, 1, 0);
  ::close(fd);
  // One byte received is the acknowledgement; 0 or -1 means the connection ended without it.
  return n == 1;
}

TEST(SingleInstance, ASecondLaunchHandsOverAndEndsBeforeAnyWindow) {
  TempDir dir;
  Received received;
  Builder first_builder = with_single_instance(&received);
  HeadlessBackend* first_backend = nullptr;
  auto first = build_app(first_builder, dir, first_backend);

  Builder second_builder = with_single_instance(nullptr);
  HeadlessBackend* second_backend = nullptr;
  // Stays -1 if the build returns normally, so the check for 0 also proves that `ExitRequested`
  // was thrown.
  int code = -1;
  try {
    build_app(second_builder, dir, second_backend,
              Launch{{"/usr/bin/vorn", "vorn://app/c/1", "--flag"}, "/home/someone/elsewhere"});
  } catch (const ExitRequested& e) {
    code = e.code;
  }
  // The build itself ended the launch: no loop ran, no window was made.
  EXPECT_EQ(code, 0);

  // The message was accepted during the second build, but the first instance runs its callback
  // only now that its loop is started.
  run_until(*first, received, 1);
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
  // Binding creates the socket file and closing the descriptor does not remove it, which leaves
  // what a crashed instance would leave.
  const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  std::strcpy(addr.sun_path, sock.c_str());
  // Binding fails if the path already exists, so success also shows that the first instance
  // removed its socket file when it ended.
  ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)), 0);
  ::close(fd);
  ::chmod((dir.path / "run").c_str(), 0755);

  Builder b = with_single_instance(nullptr);
  HeadlessBackend* backend = nullptr;
  // The folder was opened to 0755 just before, so this build has to tighten it again as well as
  // replace the socket. Taking the dead socket for a running instance would end the build with
  // `ExitRequested`.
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
  const auto sock = socket_of(dir);
  // The first message is 524288 bytes long and the second has a number where the argument list
  // belongs. Neither is acknowledged, and the valid one after them shows that the listener is
  // still working.
  EXPECT_FALSE(send_raw(sock, std::string(512 * 1024, 'x')));
  EXPECT_FALSE(send_raw(sock, "{\"args\": 5}"));
  EXPECT_TRUE(send_raw(sock, R"({"args": ["/usr/bin/vorn"], "cwd": "/"})"));
  run_until(*app, received, 1);
  EXPECT_EQ(received.args, std::vector<std::string>{"/usr/bin/vorn"});
}

// The first instance has its listener but no window system yet when the
// second launch arrives: the hand-over waits for the loop, in order.
TEST(SingleInstance, HandOversDuringStartUpArriveInOrderOnceTheWindowExists) {
  TempDir dir;
  Received received;
  std::vector<std::string> order;
  Builder b;
  b.service(make_single_instance_service(
      [&](App& app, const std::vector<std::string>& args, const std::string&) {
        order.push_back(args.back());
        received.window_existed = received.window_existed && app.window("main") != nullptr;
        // Passes the arguments on to the deep-link service, so the last hand-over decides the
        // current link.
        app.service_as<DeepLinkService>("deep-link")->handle_args(app, args);
        ++received.calls;
      }));
  b.service(make_deep_link_service());
  BuildOptions options;
  options.paths = AppPaths::under(dir.path);
  options.args = std::vector<std::string>{"/usr/bin/vorn"};
  // The backend is made during `build`, after the listener is up, which makes this the place to
  // send launches to an instance that is still starting.
  options.make_backend = [&]() -> std::unique_ptr<Backend> {
    // Both launches are acknowledged while this instance is still starting.
    for (const char* link : {"vorn://app/one", "vorn://app/two"}) {
      const Json message = {{"args", {"/usr/bin/vorn", link}}, {"cwd", "/"}};
      // Waiting on `get()` blocks the building thread, so the acknowledgement cannot depend on
      // that thread or its loop.
      EXPECT_TRUE(std::async(std::launch::async, send_raw, socket_of(dir), message.dump()).get());
    }
    return std::make_unique<HeadlessBackend>();
  };
  auto app = b.build(testing_support::test_context(), std::move(options));
  // Both messages are acknowledged by now, yet the callback has not run: accepting and delivering
  // are separate steps.
  EXPECT_EQ(received.calls, 0);
  run_until(*app, received, 2);
  EXPECT_EQ(order, (std::vector<std::string>{"vorn://app/one", "vorn://app/two"}));
  EXPECT_TRUE(received.window_existed);
  // The page asking at boot hears the last link.
  EXPECT_EQ(testing_support::main_window(*app).invoke("plugin:deep-link|get_current")["value"],
            Json::array({"vorn://app/two"}));
}

// A peer that trickles bytes is cut off at the connection's deadline; the
// next launch is served.
TEST(SingleInstance, ASlowPeerIsCutOffAndTheNextLaunchIsServed) {
  TempDir dir;
  Received received;
  Builder b = with_single_instance(&received);
  HeadlessBackend* backend = nullptr;
  auto app = build_app(b, dir, backend);
  const int slow = connect_to(socket_of(dir));
  bool closed = false;
  // Far longer than any deadline the service may keep: a byte each half second.
  for (int i = 0; i < 120 && !closed; ++i) {
    ::send(slow, "{", 1, MSG_NOSIGNAL);
    pollfd p{slow, POLLIN, 0};
    // The poll sets the pace as well: it waits up to 500 ms for the other side, so 120 rounds last
    // about a minute at most.
    if (::poll(&p, 1, 500) > 0) {
      char c = 0;
      // A result of 0 is an orderly close and -1 an error such as a reset; both count as being cut
      // off.
      closed = ::recv(slow, &c, 1, 0) <= 0;
    }
  }
  ::close(slow);
  EXPECT_TRUE(closed);
  EXPECT_TRUE(send_raw(socket_of(dir), R"({"args": ["/usr/bin/vorn", "x"], "cwd": "/"})"));
  run_until(*app, received, 1);
}

}  // namespace
}  // namespace vorn
