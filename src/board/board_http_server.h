#pragma once
// BoardHttpServer: the leaderboard protocol over HTTP/1.1 (plain, for a reverse proxy on this
// machine, or HTTPS itself), on the HTTP library's server with connections of its own: each
// connection is read and answered on a thread of its own, and only the service's work on a
// request takes one of the --threads workers, so clients that send slowly cost a socket, not
// service. Each request has a deadline as a whole, a form past 4 KiB is refused before it is
// read, and the log gets one line per request naming neither its key nor its body.
#include <httplib.h>
#include <openssl/ssl.h>

#include <memory>
#include <semaphore>
#include <string>
#include <vector>

#include "board/board_log.h"
#include "board/board_service.h"

namespace sw::board {

struct ServerSettings {
  /// Where to listen; port 0 takes any free port.
  std::string host = "127.0.0.1";
  int port = 8787;
  /// PEM files of the certificate (chain) and its key; both empty serves plain HTTP.
  std::string tls_cert;
  std::string tls_key;
  /// Requests the service works on at once (connections are not limited by it).
  int threads = 64;
  /// Seconds a request may take to arrive whole, and again its answer to leave.
  double request_seconds = 10;
  /// Seconds an open connection is kept waiting for its next request.
  double idle_seconds = 1;
  /// Requests on one connection before it is closed (so waiting connections get their turn).
  int requests_per_connection = 5;
  /// Take the client's address from the last X-Forwarded-For entry when the peer is this
  /// machine (a reverse proxy in front); otherwise the header is ignored.
  bool trust_forwarded_for = false;
  /// Origins of web pages (scheme://host[:port]) whose scripts may read the answers: a
  /// request from one of them is answered with CORS headers. Others get none, and their
  /// browsers keep the answers from them.
  std::vector<std::string> cors_origins;
};

class BoardHttpServer : public httplib::Server {
 public:
  /// Throws std::runtime_error when the certificate or key cannot be used.
  BoardHttpServer(BoardService& service, BoardLog& log, ServerSettings settings);
  ~BoardHttpServer() override;

  /// Binds the listening socket; returns the port, or throws std::runtime_error.
  int Bind();
  /// Serves until Stop (from any thread); false when listening failed.
  bool Serve();
  void Stop() { stop(); }
  bool tls() const { return tls_ != nullptr; }

 private:
  bool process_and_close_socket(socket_t sock) override;
  /// The client's address as the rate limits and the log see it.
  std::string ClientAddress(const httplib::Request& req) const;
  /// The listed origin the request comes from, or null.
  const std::string* CorsOrigin(const httplib::Request& req) const;

  BoardService& service_;
  BoardLog& log_;
  ServerSettings settings_;
  SSL_CTX* tls_ = nullptr;
  /// The workers: one is taken for the service's work on each request.
  std::unique_ptr<std::counting_semaphore<>> workers_;
};

/// Whether `host` is this machine only ("localhost", 127.0.0.0/8, ::1).
bool IsLoopbackHost(const std::string& host);

}  // namespace sw::board
