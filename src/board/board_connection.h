#pragma once
// BoardConnection: one accepted connection as the HTTP library reads and writes it, over plain
// TCP or TLS, with a deadline on the whole of each request: its bytes must all arrive, and its
// answer leave, within the time allowed, however the client spaces them. A client that sends
// one byte a second is cut off when the deadline passes, not kept for as long as it likes.
#include <httplib.h>
#include <openssl/ssl.h>

#include <chrono>
#include <functional>
#include <string>

namespace sw::board {

class BoardConnection : public httplib::Stream {
 public:
  using Clock = std::chrono::steady_clock;

  /// Takes the socket (made non-blocking here) and closes it in Close or the destructor.
  explicit BoardConnection(int fd);
  ~BoardConnection() override;
  BoardConnection(const BoardConnection&) = delete;
  BoardConnection& operator=(const BoardConnection&) = delete;

  /// Runs the TLS handshake, which must end by `deadline`; false when it fails.
  bool AcceptTls(SSL_CTX* ctx, Clock::time_point deadline);
  /// Waits up to `idle` for the first byte of a request, giving up early once `stopping` holds;
  /// false when none came or the peer closed.
  bool WaitForRequest(Clock::duration idle, const std::function<bool()>& stopping);
  /// The request that starts now must be read by `deadline`; its answer gets as long again
  /// from its first byte written.
  void StartRequest(Clock::duration allowed);
  /// Ends the connection; with `unread` set, whatever the client still sends is read and
  /// dropped for a moment first, so it gets the answer rather than a reset.
  void Close(bool unread);

  SSL* ssl() const { return ssl_; }
  /// The peer's address ("127.0.0.1", "::1"), as it was when the connection was accepted (a
  /// peer that has gone still has one for the log).
  const std::string& RemoteAddress() const { return remote_; }

  bool is_readable() const override;
  bool is_writable() const override;
  ssize_t read(char* ptr, size_t size) override;
  ssize_t write(const char* ptr, size_t size) override;
  void get_remote_ip_and_port(std::string& ip, int& port) const override;
  void get_local_ip_and_port(std::string& ip, int& port) const override;
  socket_t socket() const override { return fd_; }

 private:
  /// Waits until the socket can be read (POLLIN) or written (POLLOUT) before the deadline.
  bool Wait(short events, Clock::time_point deadline) const;

  int fd_;
  std::string remote_;
  SSL* ssl_ = nullptr;
  Clock::duration allowed_{};
  Clock::time_point deadline_{};
  bool writing_ = false;
};

}  // namespace sw::board
