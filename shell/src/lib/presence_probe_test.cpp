#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "presence_probe.hpp"

namespace vorn::shell {
namespace {

std::uint16_t port_of(int fd) {
  sockaddr_in addr{};
  socklen_t len = sizeof addr;
  getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
  return ntohs(addr.sin_port);
}

int connect_to(std::uint16_t port) {
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_port = htons(port);
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  EXPECT_EQ(connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
  return fd;
}

std::string read_to_end(int fd) {
  std::string out;
  char buf[256];
  ssize_t n;
  while ((n = read(fd, buf, sizeof buf)) > 0) out.append(buf, static_cast<size_t>(n));
  return out;
}

TEST(PresenceProbe, AnswerIsTheFixedNinetyEightBytes) {
  EXPECT_EQ(kPresenceAnswer.size(), 98u);
  EXPECT_TRUE(kPresenceAnswer.ends_with("\r\n\r\nok"));
}

TEST(PresenceProbe, EveryConnectionGetsTheWholeAnswer) {
  const int listener = bind_presence_listener(0);
  ASSERT_GE(listener, 0);
  const auto port = port_of(listener);
  std::thread([listener] { serve_presence(listener); }).detach();

  // A client that sends a request it never expects to be read, one that sends
  // a large body, and one that sends nothing: each reads the answer whole.
  const std::string requests[] = {"GET /ping HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n",
                                  "POST /other HTTP/1.1\r\n\r\n" + std::string(64 * 1024, 'x'), ""};
  for (const auto& request : requests) {
    const int fd = connect_to(port);
    if (!request.empty()) {
      ASSERT_EQ(send(fd, request.data(), request.size(), MSG_NOSIGNAL),
                static_cast<ssize_t>(request.size()));
    }
    EXPECT_EQ(read_to_end(fd), kPresenceAnswer);
    close(fd);
  }
}

// Chatty clients that never close do not hold the next one back: it is
// answered while they are still being read, not after each had its second.
TEST(PresenceProbe, SlowClientsDoNotDelayANormalOne) {
  const int listener = bind_presence_listener(0);
  ASSERT_GE(listener, 0);
  const auto port = port_of(listener);
  std::thread([listener] { serve_presence(listener); }).detach();
  std::atomic<bool> done{false};
  std::atomic<int> cut_off{0};
  std::vector<std::thread> slow;
  for (int i = 0; i < 15; ++i) {
    const int fd = connect_to(port);
    slow.emplace_back([fd, &done, &cut_off] {
      // A byte now and then until the server closes its side for good.
      while (!done) {
        if (send(fd, "x", 1, MSG_NOSIGNAL) < 0) {
          ++cut_off;
          break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
      }
      close(fd);
    });
  }
  const int normal = connect_to(port);
  EXPECT_EQ(read_to_end(normal), kPresenceAnswer);
  const int cut_before_answer = cut_off;
  done = true;
  for (auto& t : slow) t.join();
  close(normal);
  // Serving one at a time, every slow client but the last had been cut off.
  EXPECT_LT(cut_before_answer, 14);
}

TEST(PresenceProbe, ATakenPortIsReportedNotStolen) {
  const int first = bind_presence_listener(0);
  ASSERT_GE(first, 0);
  EXPECT_EQ(bind_presence_listener(port_of(first)), -1);
  close(first);
}

}  // namespace
}  // namespace vorn::shell
