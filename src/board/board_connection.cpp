/*
 * Carries one client's requests and answers over a non-blocking socket, plain or TLS, trying each
 * transfer first and sleeping in Wait only when the socket has nothing to give or no room. The
 * server calls AcceptTls once if it uses TLS, then WaitForRequest and StartRequest for each
 * request, after which the HTTP library drives read and write. Those two share deadline_, which
 * StartRequest sets and the first write of an answer moves on. A null ssl_ selects the plain
 * socket calls.
 */
#include "board/board_connection.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace sw::board {
namespace {

void Address(const sockaddr_storage& a, std::string& ip, int& port) {
  char text[INET6_ADDRSTRLEN] = {};
  if (a.ss_family == AF_INET) {
    const auto& v4 = reinterpret_cast<const sockaddr_in&>(a);
    inet_ntop(AF_INET, &v4.sin_addr, text, sizeof text);
    port = ntohs(v4.sin_port);
  } else if (a.ss_family == AF_INET6) {
    const auto& v6 = reinterpret_cast<const sockaddr_in6&>(a);
    inet_ntop(AF_INET6, &v6.sin6_addr, text, sizeof text);
    port = ntohs(v6.sin6_port);
  }
  ip = text;
  // An IPv4 client of a dual-stack socket is the same client as over IPv4.
  if (ip.rfind("::ffff:", 0) == 0 && ip.find('.') != std::string::npos) ip.erase(0, 7);
}

}  // namespace

BoardConnection::BoardConnection(int fd) : fd_(fd) {
  const int flags = fcntl(fd_, F_GETFL, 0);
  // The SSL calls take no per-call flag such as MSG_DONTWAIT, so on a blocking socket they could
  // sleep past the deadline.
  if (flags >= 0) fcntl(fd_, F_SETFL, flags | O_NONBLOCK);
  // An answer leaves as its head and its body: without this the body's last part could wait
  // for the client's delayed acknowledgement of the head.
  int yes = 1;
  setsockopt(fd_, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
  int port = 0;
  get_remote_ip_and_port(remote_, port);
}

BoardConnection::~BoardConnection() {
  Close(false);
}

bool BoardConnection::Wait(short events, Clock::time_point deadline) const {
  for (;;) {
    // Worked out afresh on each pass, so a signal that interrupts poll does not lengthen the wait.
    // Fractions are cut: 0.9 ms left counts as 0 and is a timeout.
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    if (left <= 0) return false;
    pollfd p{fd_, events, 0};
    const int n = ::poll(&p, 1, static_cast<int>(std::min<long long>(left, 1 << 30)));
    // A hang-up or socket error also counts as ready; the caller's next read or write reports it.
    if (n > 0) return true;
    if (n < 0 && errno != EINTR) return false;
  }
}

bool BoardConnection::AcceptTls(SSL_CTX* ctx, Clock::time_point deadline) {
  ssl_ = SSL_new(ctx);
  // On failure ssl_ stays set, and Close frees it.
  if (!ssl_ || SSL_set_fd(ssl_, fd_) != 1) return false;
  for (;;) {
    const int rc = SSL_accept(ssl_);
    if (rc == 1) return true;
    const int error = SSL_get_error(ssl_, rc);
    if (error == SSL_ERROR_WANT_READ) {
      if (!Wait(POLLIN, deadline)) return false;
    } else if (error == SSL_ERROR_WANT_WRITE) {
      if (!Wait(POLLOUT, deadline)) return false;
    } else {
      // OpenSSL's error queue belongs to the thread, and entries left in it could make a later
      // SSL_get_error misjudge another call.
      ERR_clear_error();
      return false;
    }
  }
}

bool BoardConnection::WaitForRequest(Clock::duration idle, const std::function<bool()>& stopping) {
  // Bytes OpenSSL has already decrypted no longer show up in poll, so a request that came along
  // with the previous one would be waited for in vain.
  if (ssl_ && SSL_pending(ssl_) > 0) return true;
  const auto end = Clock::now() + idle;
  while (Clock::now() < end) {
    if (stopping && stopping()) return false;
    // Short waits, so a service that is stopping lets its idle connections go at once.
    if (Wait(POLLIN, std::min(end, Clock::now() + std::chrono::milliseconds(100)))) {
      // MSG_PEEK leaves the byte in place for read.
      char c;
      // A peer that closed has nothing more to ask.
      return ::recv(fd_, &c, 1, MSG_PEEK | MSG_DONTWAIT) > 0;
    }
  }
  return false;
}

void BoardConnection::StartRequest(Clock::duration allowed) {
  allowed_ = allowed;
  deadline_ = Clock::now() + allowed;
  writing_ = false;
}

bool BoardConnection::is_readable() const {
  return (ssl_ && SSL_pending(ssl_) > 0) || Wait(POLLIN, deadline_);
}

bool BoardConnection::is_writable() const {
  return Wait(POLLOUT, deadline_);
}

ssize_t BoardConnection::read(char* ptr, size_t size) {
  if (size == 0) return 0;
  for (;;) {
    if (ssl_) {
      const int n = SSL_read(ssl_, ptr, static_cast<int>(std::min<size_t>(size, 1 << 30)));
      if (n > 0) return n;
      const int error = SSL_get_error(ssl_, n);
      if (error == SSL_ERROR_ZERO_RETURN) return 0;
      if (error == SSL_ERROR_WANT_READ) {
        if (!Wait(POLLIN, deadline_)) return -1;
      } else if (error == SSL_ERROR_WANT_WRITE) {
        // TLS may have to send protocol data of its own before it can go on reading, and the
        // reverse holds in write.
        if (!Wait(POLLOUT, deadline_)) return -1;
      } else {
        ERR_clear_error();
        return -1;
      }
    } else {
      const ssize_t n = ::recv(fd_, ptr, size, MSG_DONTWAIT);
      if (n >= 0) return n;
      if (errno == EINTR) continue;
      if (errno != EAGAIN && errno != EWOULDBLOCK) return -1;
      if (!Wait(POLLIN, deadline_)) return -1;
    }
  }
}

// With 10 s allowed, an answer begun 30 s after the request started has until 40 s, and its later
// writes share that limit. The count returned may be less than `size`.
ssize_t BoardConnection::write(const char* ptr, size_t size) {
  if (!writing_) {
    // The answer gets time of its own: a slow database does not eat into a client's reading.
    writing_ = true;
    deadline_ = Clock::now() + allowed_;
  }
  if (size == 0) return 0;
  for (;;) {
    if (ssl_) {
      const int n = SSL_write(ssl_, ptr, static_cast<int>(std::min<size_t>(size, 1 << 30)));
      if (n > 0) return n;
      const int error = SSL_get_error(ssl_, n);
      if (error == SSL_ERROR_WANT_WRITE) {
        if (!Wait(POLLOUT, deadline_)) return -1;
      } else if (error == SSL_ERROR_WANT_READ) {
        if (!Wait(POLLIN, deadline_)) return -1;
      } else {
        ERR_clear_error();
        return -1;
      }
    } else {
      // MSG_NOSIGNAL turns a write to a departed peer into an error instead of a SIGPIPE.
      const ssize_t n = ::send(fd_, ptr, size, MSG_DONTWAIT | MSG_NOSIGNAL);
      if (n >= 0) return n;
      if (errno == EINTR) continue;
      if (errno != EAGAIN && errno != EWOULDBLOCK) return -1;
      if (!Wait(POLLOUT, deadline_)) return -1;
    }
  }
}

void BoardConnection::get_remote_ip_and_port(std::string& ip, int& port) const {
  sockaddr_storage a{};
  socklen_t len = sizeof a;
  ip.clear();
  port = 0;
  if (::getpeername(fd_, reinterpret_cast<sockaddr*>(&a), &len) == 0) Address(a, ip, port);
}

void BoardConnection::get_local_ip_and_port(std::string& ip, int& port) const {
  sockaddr_storage a{};
  socklen_t len = sizeof a;
  ip.clear();
  port = 0;
  if (::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len) == 0) Address(a, ip, port);
}

void BoardConnection::Close(bool unread) {
  if (fd_ < 0) return;
  if (ssl_) {
    SSL_shutdown(ssl_);  // one try at close_notify; the socket is non-blocking
    SSL_free(ssl_);
    ssl_ = nullptr;
    ERR_clear_error();
  }
  // Closing a socket with unread input makes TCP send a reset, which can cost the client the
  // answer. The draining stops after 500 ms or 1 MiB, which is 256 full buffers.
  if (unread) {
    ::shutdown(fd_, SHUT_WR);
    const auto end = Clock::now() + std::chrono::milliseconds(500);
    char sink[4096];
    for (std::size_t drained = 0; drained < (1 << 20) && Wait(POLLIN, end);) {
      const ssize_t n = ::recv(fd_, sink, sizeof sink, MSG_DONTWAIT);
      if (n <= 0 && !(n < 0 && (errno == EAGAIN || errno == EINTR))) break;
      if (n > 0) drained += static_cast<std::size_t>(n);
    }
  }
  ::close(fd_);
  // Makes a second Close, such as the destructor's, do nothing; the number may by then belong to
  // another thread's connection.
  fd_ = -1;
}

}  // namespace sw::board
