// A tiny HTTP server for tests: listens on 127.0.0.1 only, on a port the system picks, serves one
// connection at a time from its own thread, and stops (bounded) when destroyed.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <mutex>
#include <string>
#include <thread>

namespace testsupport {

// Listens on a loopback port chosen by the system and answers from one server thread, which
// accepts a client, reads its request up to the blank line after the headers, records it, then
// replies, stays silent or streams as the mode says before closing it. The mutex guards only the
// last request text; the request count and the stop flag are atomics the test thread reads or
// sets. Every wait polls in 20 ms steps and checks the stop flag, so the destructor's join returns
// soon even while a client is still connected.
class LoopbackHttpServer {
 public:
  enum class Mode {
    kReply,    // status and body, then close
    kSilent,   // read the request, answer nothing until stopped
    kEndless,  // a 200 header, then body bytes for as long as the client reads
  };

  // If any setup call fails, the constructor returns with port_ still 0 and no thread started, so
  // Listening() is false and the destructor has nothing to join.
  explicit LoopbackHttpServer(Mode mode, int status = 200, std::string body = {}, std::string headers = {})
      : mode_(mode), status_(status), body_(std::move(body)), headers_(std::move(headers)) {
    listener_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 asks the system for a free port; getsockname then reads back the one it gave.
    address.sin_port = 0;
    socklen_t size = sizeof address;
    if (listener_ < 0 || bind(listener_, reinterpret_cast<sockaddr*>(&address), size) != 0 ||
        listen(listener_, 8) != 0 || getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &size) != 0)
      return;
    port_ = ntohs(address.sin_port);
    thread_ = std::thread([this] { Serve(); });
  }

  ~LoopbackHttpServer() {
    // The flag must be set before the join, or a Serve loop waiting on a silent or endless client
    // would never return.
    stop_ = true;
    if (thread_.joinable()) thread_.join();
    if (listener_ >= 0) close(listener_);
  }

  bool Listening() const { return port_ != 0; }
  int Port() const { return port_; }
  std::u16string Url(const std::string& path = "/version.txt") const {
    std::string url = "http://127.0.0.1:" + std::to_string(port_) + path;
    return std::u16string(url.begin(), url.end());
  }
  // Counts only requests whose header end arrived or which reached 64 KiB; a client that closes
  // earlier is not counted.
  int Requests() const { return requests_; }
  std::string LastRequest() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return lastRequest_;
  }

 private:
  // Waits for fd to become ready, in short steps so that a stop is noticed.
  bool WaitReady(int fd, short events) {
    pollfd entry{fd, events, 0};
    while (!stop_) {
      int ready = poll(&entry, 1, 20);
      if (ready > 0) return true;
      if (ready < 0) return false;
    }
    return false;
  }

  void Serve() {
    while (!stop_) {
      if (!WaitReady(listener_, POLLIN)) continue;
      int client = accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
      if (client < 0) continue;
      Handle(client);
      close(client);
    }
  }

  void Handle(int client) {
    std::string request;
    char buffer[1024];
    // Stops at the first blank line or 64 KiB; any request body is read only as far as it came in
    // the same receives.
    while (request.find("\r\n\r\n") == std::string::npos && request.size() < 65536) {
      if (!WaitReady(client, POLLIN)) return;
      ssize_t n = recv(client, buffer, sizeof buffer, 0);
      if (n <= 0) return;
      request.append(buffer, static_cast<size_t>(n));
    }
    {
      std::lock_guard<std::mutex> lock(mutex_);
      lastRequest_ = request;
    }
    ++requests_;
    if (mode_ == Mode::kSilent) {
      while (WaitReady(client, POLLIN))
        if (recv(client, buffer, sizeof buffer, 0) <= 0) return;
    } else if (mode_ == Mode::kReply) {
      // headers_ is inserted as it is, so each of its lines must end in "\r\n", as in "X-Test:
      // 1\r\n".
      SendAll(client, "HTTP/1.1 " + std::to_string(status_) + " Test\r\nContent-Length: " +
                          std::to_string(body_.size()) + "\r\nConnection: close\r\n" + headers_ + "\r\n" + body_);
    } else {
      // No Content-Length is sent, so the body ends only when the connection closes.
      if (!SendAll(client, "HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n")) return;
      const std::string chunk(4096, '7');
      while (!stop_ && SendAll(client, chunk)) {
      }
    }
  }

  bool SendAll(int client, const std::string& bytes) {
    size_t sent = 0;
    while (sent < bytes.size()) {
      if (!WaitReady(client, POLLOUT)) return false;
      // MSG_NOSIGNAL makes a send to a client that hung up fail with an error instead of raising
      // SIGPIPE in the test process.
      ssize_t n = send(client, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
      if (n <= 0) return false;
      sent += static_cast<size_t>(n);
    }
    return true;
  }

  const Mode mode_;
  const int status_;
  const std::string body_;
  const std::string headers_;
  int listener_ = -1;
  int port_ = 0;
  std::atomic<bool> stop_{false};
  std::atomic<int> requests_{0};
  mutable std::mutex mutex_;
  std::string lastRequest_;
  std::thread thread_;
};

}  // namespace testsupport
