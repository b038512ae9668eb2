#pragma once
// The service as a client meets it: spellwave-board serve on a loopback port over a migrated
// database with one key, and raw sockets for requests no well-behaved client would send.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>

#include "board_fixture.h"

namespace sw::test {

/// A loopback TCP connection to `port`; -1 when it cannot connect.
inline int ConnectLoopback(int port) {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(static_cast<uint16_t>(port));
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

inline bool SendAll(int fd, const std::string& data) {
  for (std::size_t sent = 0; sent < data.size();) {
    const ssize_t n = ::send(fd, data.data() + sent, data.size() - sent, MSG_NOSIGNAL);
    if (n <= 0) return false;
    sent += static_cast<std::size_t>(n);
  }
  return true;
}

/// Everything the peer sends until it closes or `seconds` pass.
inline std::string ReadUntilClosed(int fd, double seconds) {
  std::string out;
  const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  char buf[4096];
  while (std::chrono::steady_clock::now() < end) {
    pollfd p{fd, POLLIN, 0};
    if (::poll(&p, 1, 50) <= 0) continue;
    const ssize_t n = ::recv(fd, buf, sizeof buf, 0);
    if (n <= 0) break;
    out.append(buf, static_cast<std::size_t>(n));
  }
  return out;
}

/// One raw exchange: sends `request`, returns what came back before the connection closed.
inline std::string RawExchange(int port, const std::string& request, double seconds = 5) {
  const int fd = ConnectLoopback(port);
  if (fd < 0) return {};
  SendAll(fd, request);
  ::shutdown(fd, SHUT_WR);
  std::string reply = ReadUntilClosed(fd, seconds);
  ::close(fd);
  return reply;
}

/// A form post as the client sends it.
inline std::string FormRequest(const std::string& path, const std::string& body) {
  return "POST " + path +
         " HTTP/1.1\r\nHost: 127.0.0.1\r\n"
         "Content-Type: application/x-www-form-urlencoded\r\nContent-Length: " +
         std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
}

class WireTest : public BackendTest {
 protected:
  /// Migrates the database, adds a key for board 7, and starts serving with `extra` options.
  void Serve(std::vector<std::string> extra = {}) {
    auto store = Open();
    key = AddKey(*store, 7);
    std::vector<std::string> args = {"serve", "--db", db, "--listen", "127.0.0.1:0"};
    args.insert(args.end(), extra.begin(), extra.end());
    service = std::make_unique<BoardProcess>(args, folder.path(), "serve");
    port = service->WaitForPort();
    ASSERT_GT(port, 0) << service->Log();
  }
  std::string StoreBody(const std::string& name, long long points) const {
    return "api_key=" + key + "&score=" + std::to_string(points) + "&username=" + name +
           "&board_id=7";
  }

  std::string key;
  std::unique_ptr<BoardProcess> service;
  int port = 0;
};

}  // namespace sw::test
