#include "presence_probe.hpp"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <system_error>
#include <thread>

namespace vorn::shell {
namespace {

// A quiet client is left after this long; a chatty one after the total.
constexpr int kDrainQuietMillis = 200;
constexpr auto kDrainTotal = std::chrono::milliseconds(1000);
// Connections drained at the same time; beyond this one is closed at once.
constexpr int kMaxDraining = 8;
std::atomic<int> draining{0};

// The answer fits any socket buffer: it never waits for the client.
void write_all(int fd, std::string_view data) {
  while (!data.empty()) {
    const ssize_t n = send(fd, data.data(), data.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    data.remove_prefix(static_cast<size_t>(n));
  }
}

// Closing a socket that still holds unread request bytes makes the kernel
// send a reset, and the client may lose the answer it has not read yet. So
// after the answer the write side is shut and the request read away until the
// client closes or a short wait passes.
void drain_and_close(int fd) {
  shutdown(fd, SHUT_WR);
  std::array<char, 4096> sink{};
  const auto deadline = std::chrono::steady_clock::now() + kDrainTotal;
  while (std::chrono::steady_clock::now() < deadline) {
    pollfd p{fd, POLLIN, 0};
    const int ready = poll(&p, 1, kDrainQuietMillis);
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) break;
    const ssize_t n = recv(fd, sink.data(), sink.size(), 0);
    if (n <= 0) break;
  }
  close(fd);
}

}  // namespace

int bind_presence_listener(std::uint16_t port) {
  const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  const int on = 1;
  setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_port = htons(port);
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || listen(fd, 16) != 0) {
    close(fd);
    return -1;
  }
  return fd;
}

void serve_presence(int listener) {
  while (true) {
    const int conn = accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
    if (conn < 0) continue;
    // Every client is answered at once; slow ones are drained beside the
    // accepting loop, so they never keep the next client waiting.
    write_all(conn, kPresenceAnswer);
    if (draining.fetch_add(1) >= kMaxDraining) {
      draining.fetch_sub(1);
      shutdown(conn, SHUT_WR);
      close(conn);
      continue;
    }
    try {
      std::thread([conn] {
        drain_and_close(conn);
        draining.fetch_sub(1);
      }).detach();
    } catch (const std::system_error&) {
      draining.fetch_sub(1);
      close(conn);
    }
  }
}

void presence_probe() {
  const int listener = bind_presence_listener(kPresencePort);
  if (listener < 0) return;
  serve_presence(listener);
}

}  // namespace vorn::shell
