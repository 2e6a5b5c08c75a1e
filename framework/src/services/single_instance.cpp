/*
 * Makes a second launch pass its arguments to the instance already running and then leave.
 * initialize takes a file lock and tries to connect to a Unix socket in a private folder: if that
 * works, hand_over sends the arguments as JSON and waits for a one-byte answer; if not,
 * listen_here binds the socket and starts a thread. That thread reads hand-overs and either queues
 * them in `held_` or posts them to the loop, depending on `ready_`, which `mutex_` guards together
 * with the queue. on_exit or the destructor stops the thread.
 */
#include "vorn/services/single_instance.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <poll.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <deque>
#include <mutex>
#include <stdexcept>
#include <thread>

#include "vorn/app.hpp"

namespace vorn {
namespace {

// A hand-over is a small JSON text; anything longer is not ours.
constexpr std::size_t kMaxMessage = 256 * 1024;
// A whole hand-over, however slowly its bytes come, ends within this.
constexpr auto kConnectionDeadline = std::chrono::seconds(2);
// The second launch waits this long for the running instance's answer.
constexpr timeval kAnswerTimeout{5, 0};

std::runtime_error system_error(const std::string& what) {
  return std::runtime_error("single-instance: " + what + ": " + std::strerror(errno));
}

// The socket's folder: ours alone (0700, owned by us, no symlink).
void prepare_private_folder(const std::filesystem::path& dir) {
  std::error_code ec;
  std::filesystem::create_directories(dir.parent_path(), ec);
  if (::mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST)
    throw system_error("mkdir " + dir.string());
  struct stat st {};
  // lstat does not follow links, so a symlink at this place fails the folder test even if it
  // points to a folder of the user.
  if (::lstat(dir.c_str(), &st) != 0) throw system_error("stat " + dir.string());
  if (!S_ISDIR(st.st_mode) || st.st_uid != ::getuid()) {
    throw std::runtime_error("single-instance: " + dir.string() +
                             " is not a folder of the current user");
  }
  if ((st.st_mode & 0777) != 0700 && ::chmod(dir.c_str(), 0700) != 0) {
    throw system_error("chmod " + dir.string());
  }
}

sockaddr_un address_of(const std::filesystem::path& path) {
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  const std::string p = path.string();
  // The terminating zero needs a byte too, so a path exactly as long as sun_path is refused.
  if (p.size() >= sizeof(addr.sun_path)) {
    throw std::runtime_error("single-instance: socket path too long: " + p);
  }
  std::memcpy(addr.sun_path, p.c_str(), p.size() + 1);
  return addr;
}

// The kernel supplies the peer's user id, so it does not depend on what the peer sends. A failed
// query counts as a foreign user.
bool peer_is_same_user(int fd) {
  ucred cred{};
  socklen_t len = sizeof(cred);
  if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &len) != 0) return false;
  return cred.uid == ::getuid();
}

bool write_all(int fd, const std::string& data) {
  std::size_t done = 0;
  while (done < data.size()) {
    // send may take only part of the data, hence the loop. MSG_NOSIGNAL turns a closed peer into
    // an error return; without it SIGPIPE could end the process.
    const ssize_t n = ::send(fd, data.data() + done, data.size() - done, MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

// Reads until the peer stops writing; nothing when it sends too much or has
// not finished by the deadline.
std::optional<std::string> read_all(int fd, std::size_t limit,
                                    std::chrono::steady_clock::time_point deadline) {
  std::string out;
  char buf[4096];
  for (;;) {
    // Worked out anew each round, so a peer that sends a byte now and then cannot stretch the
    // total time.
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return std::nullopt;
    pollfd p{fd, POLLIN, 0};
    const int ready = ::poll(&p, 1, static_cast<int>(left.count()));
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) return std::nullopt;
    // Does not block, even if poll reported data that is gone by now; waiting is left to poll,
    // which is given the time left.
    const ssize_t n = ::recv(fd, buf, sizeof(buf), MSG_DONTWAIT);
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    if (n < 0) return std::nullopt;
    if (n == 0) return out;
    out.append(buf, static_cast<std::size_t>(n));
    if (out.size() > limit) return std::nullopt;
  }
}

class SingleInstanceService : public Service {
 public:
  explicit SingleInstanceService(SecondInstanceCallback callback)
      : Service("single-instance"), callback_(std::move(callback)) {}

  ~SingleInstanceService() override { stop(); }

  void initialize(App& app, const Json& settings) override {
    (void)settings;
    prepare_private_folder(app.paths().runtime_dir);
    socket_path_ = app.paths().runtime_dir / "single-instance.sock";
    // Two launches at the same moment: the lock makes one of them first.
    const auto lock_path = app.paths().runtime_dir / "single-instance.lock";
    const int lock = ::open(lock_path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (lock < 0) throw system_error("open " + lock_path.string());
    while (::flock(lock, LOCK_EX) != 0 && errno == EINTR) {
    }
    struct Unlock {
      int fd;
      // Closing the descriptor releases the lock. This happens when initialize returns or throws,
      // thus after listen_here has the socket listening, and a launch waiting for the lock then
      // finds it.
      ~Unlock() { ::close(fd); }
    } unlock{lock};
    if (hand_over(app)) throw ExitRequested{0};
    if (!listen_here(app)) {
      throw std::runtime_error("single-instance: cannot listen on " + socket_path_.string());
    }
  }

  // The loop runs and the windows exist: hand-overs held so far are delivered
  // in their order, later ones go straight to the loop.
  void on_ready(App& app) override {
    std::deque<HandOver> held;
    {
      // Swapping the queue and setting `ready_` under one lock leaves no gap in which a hand-over
      // could be queued and then forgotten. The callbacks run after the lock is released, so they
      // do not hold up the thread.
      std::lock_guard lock(mutex_);
      held.swap(held_);
      ready_ = &app;
    }
    for (auto& h : held) deliver(app, h);
  }

  void on_exit(App& app) override {
    (void)app;
    stop();
  }

 private:
  // True when a running instance took this launch's arguments.
  bool hand_over(App& app) {
    const sockaddr_un addr = address_of(socket_path_);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) throw system_error("socket");
    // No socket file, or one nobody listens on, makes connect fail: this launch becomes the first
    // instance.
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof(addr)) != 0) {
      ::close(fd);
      return false;
    }
    bool delivered = false;
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &kAnswerTimeout, sizeof(kAnswerTimeout));
    if (peer_is_same_user(fd)) {
      const Json message = {{"args", app.launch_args()}, {"cwd", app.working_directory()}};
      // Invalid UTF-8 in an argument is replaced, where dump would otherwise throw. The shutdown
      // that follows marks the end of the message for read_all.
      if (write_all(fd, message.dump(-1, ' ', false, Json::error_handler_t::replace))) {
        ::shutdown(fd, SHUT_WR);
        char ack = 0;
        delivered = ::recv(fd, &ack, 1, 0) == 1 && ack == '1';
      }
    }
    ::close(fd);
    // Something accepted the connection, so falling through to listen_here would take the socket
    // away from a live instance; the launch fails instead.
    if (!delivered)
      throw std::runtime_error("single-instance: the running instance did not answer");
    return true;
  }

  bool listen_here(App& app) {
    const sockaddr_un addr = address_of(socket_path_);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) throw system_error("socket");
    // Nobody answered: what is left there is a dead instance's socket.
    ::unlink(socket_path_.c_str());
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof(addr)) != 0) {
      ::close(fd);
      if (errno == EADDRINUSE) return false;
      throw system_error("bind " + socket_path_.string());
    }
    ::chmod(socket_path_.c_str(), 0600);
    if (::listen(fd, 8) != 0) {
      ::close(fd);
      throw system_error("listen");
    }
    (void)app;
    listen_fd_ = fd;
    thread_ = std::thread([this, fd] { serve(fd); });
    return true;
  }

  struct HandOver {
    std::vector<std::string> args;
    std::string cwd;
  };

  void deliver(App& app, const HandOver& h) {
    if (callback_) callback_(app, h.args, h.cwd);
  }

  void serve(int listen_fd) {
    while (!stopping_) {
      const int fd = ::accept4(listen_fd, nullptr, nullptr, SOCK_CLOEXEC);
      if (fd < 0) {
        if (errno == EINTR || errno == ECONNABORTED) continue;
        return;
      }
      if (peer_is_same_user(fd)) handle(fd);
      ::close(fd);
    }
  }

  void handle(int fd) {
    auto text = read_all(fd, kMaxMessage, std::chrono::steady_clock::now() + kConnectionDeadline);
    if (!text) return;
    // With exceptions off, bad JSON yields a discarded value, which is_object rejects. On any
    // return before the answer the sender sees the connection close and reports failure.
    Json message = Json::parse(*text, nullptr, false);
    if (!message.is_object() || !message.contains("args") || !message["args"].is_array()) return;
    std::vector<std::string> args;
    for (const Json& a : message["args"]) {
      if (!a.is_string()) return;
      args.push_back(a.get<std::string>());
    }
    std::string cwd = message.value("cwd", Json("")).is_string()
                          ? message.value("cwd", std::string())
                          : std::string();
    {
      // Before the loop runs there is nothing to post to: the hand-over waits.
      std::lock_guard lock(mutex_);
      HandOver h{std::move(args), std::move(cwd)};
      if (ready_ == nullptr) {
        held_.push_back(std::move(h));
      } else {
        App* app = ready_;
        app->post([this, app, h = std::move(h)] { deliver(*app, h); });
      }
    }
    // Confirms that the hand-over is queued or posted, not that the callback has run.
    write_all(fd, "1");
  }

  void stop() {
    // A second call finds -1 and does nothing, so on_exit and the destructor may both call this.
    if (listen_fd_ < 0) return;
    stopping_ = true;
    ::shutdown(listen_fd_, SHUT_RDWR);
    // The shutdown wakes the blocked accept4, so the join can finish. Closing the descriptor comes
    // after it, when serve no longer uses the number.
    if (thread_.joinable()) thread_.join();
    ::close(listen_fd_);
    listen_fd_ = -1;
    ::unlink(socket_path_.c_str());
  }

  SecondInstanceCallback callback_;
  std::filesystem::path socket_path_;
  int listen_fd_ = -1;
  std::atomic<bool> stopping_{false};
  std::thread thread_;
  std::mutex mutex_;
  App* ready_ = nullptr;  // set once the loop runs
  std::deque<HandOver> held_;
};

}  // namespace

std::unique_ptr<Service> make_single_instance_service(SecondInstanceCallback on_second_instance) {
  return std::make_unique<SingleInstanceService>(std::move(on_second_instance));
}

}  // namespace vorn
