#include "board/board_http_server.h"

#include <arpa/inet.h>
#include <fmt/format.h>
#include <netinet/in.h>
#include <openssl/err.h>
#include <signal.h>
#include <pthread.h>
#include <sys/socket.h>

#include <charconv>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <stdexcept>

#include "board/board_connection.h"
#include "board/board_limits.h"

namespace sw::board {
namespace {

using Clock = std::chrono::steady_clock;

// What the log line of the request being answered on this thread says.
struct Exchange {
  Clock::time_point started;
  int code = kOk;
  std::optional<int> board;
  std::string detail;
  bool close = false;
  // Set by the logger; if it is still false after process_request, the request got no answer.
  bool logged = false;
};
// One per thread is enough because a connection stays on its worker to the end, and the handlers
// can reach it without the library passing it along.
thread_local Exchange current;

std::chrono::nanoseconds Seconds(double s) {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::duration<double>(s));
}

std::string OpenSslError() {
  // Takes the oldest error and drops the rest, so they are not reported for a later failure.
  const unsigned long e = ERR_get_error();
  ERR_clear_error();
  if (e == 0) return "unknown error";
  char text[256];
  ERR_error_string_n(e, text, sizeof text);
  return text;
}

void Answer(httplib::Response& res, const ServiceReply& reply) {
  res.status = reply.http_status;
  res.set_content(reply.body, reply.content_type);
  if (reply.retry_after > 0) res.set_header("Retry-After", std::to_string(reply.retry_after));
  if (reply.close) res.set_header("Connection", "close");
  if (reply.http_status == 405)
    res.set_header("Allow", reply.code == kMethodNotAllowed && reply.body.find("GET") !=
                                                                  std::string::npos
                                ? "GET"
                                : "POST");
  current.code = reply.code;
  current.board = reply.board;
  current.detail = reply.detail;
  current.close = current.close || reply.close;
}

// Multipart fields as one URL-encoded form; a field named twice stays twice, so the form is
// refused as a URL-encoded one would be.
std::string UrlEncodedForm(const httplib::MultipartFormDataMap& fields) {
  static const char* hex = "0123456789ABCDEF";
  std::string out;
  auto put = [&](const std::string& text) {
    for (unsigned char c : text) {
      if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
        out.push_back(static_cast<char>(c));
      } else {
        out.push_back('%');
        out.push_back(hex[c >> 4]);
        out.push_back(hex[c & 15]);
      }
    }
  };
  for (const auto& [name, field] : fields) {
    if (!out.empty()) out.push_back('&');
    put(name);
    out.push_back('=');
    put(field.content);
  }
  return out;
}

// Only what the service itself names goes into the log: anything else a client sent could
// carry a key.
const char* LoggedPath(const std::string& path) {
  for (const char* p : {kStorePath, kAllScoresPath, kRenamePath, kSubmitRunPath, kRunStatusPath})
    if (path == p) return p;
  // A run's number is the service's own too.
  if (BoardService::IsRecordingPath(path)) return path.c_str();
  return "(other path)";
}

const char* LoggedMethod(const std::string& method) {
  for (const char* m : {"GET", "HEAD", "POST", "PUT", "DELETE", "PATCH", "OPTIONS"})
    if (method == m) return m;
  return "(other method)";
}

std::optional<std::size_t> ContentLength(const httplib::Request& req, bool& unreadable) {
  unreadable = false;
  if (!req.has_header("Content-Length")) return std::nullopt;
  const std::string text = req.get_header_value("Content-Length");
  std::size_t n = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
  if (ec == std::errc::result_out_of_range) return SIZE_MAX;
  if (ec != std::errc() || end != text.data() + text.size() ||
      req.get_header_value_count("Content-Length") > 1)
    unreadable = true;
  return n;
}

// Small stacks: thousands of connections may be open, and none goes deep (TLS, the HTTP library,
// a database call). A sanitizer's instrumented frames take several times as much.
#if defined(__SANITIZE_ADDRESS__)
constexpr std::size_t kConnectionStack = std::size_t{4} << 20;
#else
constexpr std::size_t kConnectionStack = std::size_t{1} << 20;
#endif

// One thread a connection, at most `most` at once: a connection waiting for its bytes holds no
// worker. Past `most`, the accepting loop waits for one to end.
class ConnectionThreads : public httplib::TaskQueue {
 public:
  explicit ConnectionThreads(std::size_t most) : most_(most) {}

  void enqueue(std::function<void()> fn) override {
    {
      std::unique_lock lock(mutex_);
      changed_.wait(lock, [this] { return open_ < most_; });
      ++open_;
    }
    auto* task = new Task{this, std::move(fn)};
    pthread_attr_t attr;
    pthread_attr_init(&attr);
    pthread_attr_setstacksize(&attr, kConnectionStack);
    pthread_attr_setdetachstate(&attr, PTHREAD_CREATE_DETACHED);
    pthread_t thread;
    const int rc = pthread_create(&thread, &attr, &ConnectionThreads::Run, task);
    pthread_attr_destroy(&attr);
    if (rc != 0) Run(task);  // no thread to be had: served here, holding the accepting loop up
  }

  void shutdown() override {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return open_ == 0; });
  }

 private:
  struct Task {
    ConnectionThreads* owner;
    std::function<void()> fn;
  };

  static void* Run(void* arg) {
    std::unique_ptr<Task> task(static_cast<Task*>(arg));
    task->fn();
    ConnectionThreads* owner = task->owner;
    task.reset();
    // Told under the lock: once it is let go, shutdown may return and the queue be gone.
    std::lock_guard lock(owner->mutex_);
    --owner->open_;
    owner->changed_.notify_all();
    return nullptr;
  }

  std::mutex mutex_;
  std::condition_variable changed_;
  std::size_t open_ = 0;
  const std::size_t most_;
};

}  // namespace

// Names other than "localhost" are not looked up and count as not loopback. For IPv4 the whole 127
// block counts, read from the top byte in host order.
bool IsLoopbackHost(const std::string& host) {
  if (host == "localhost") return true;
  in_addr v4{};
  if (inet_pton(AF_INET, host.c_str(), &v4) == 1) return (ntohl(v4.s_addr) >> 24) == 127;
  in6_addr v6{};
  if (inet_pton(AF_INET6, host.c_str(), &v6) == 1) return IN6_IS_ADDR_LOOPBACK(&v6);
  return false;
}

BoardHttpServer::BoardHttpServer(BoardService& service, BoardLog& log, ServerSettings settings)
    : service_(service), log_(log), settings_(std::move(settings)) {
  // A peer that goes away while TLS writes to it must not end the process.
  ::signal(SIGPIPE, SIG_IGN);
  if (!settings_.tls_cert.empty() || !settings_.tls_key.empty()) {
    tls_ = SSL_CTX_new(TLS_server_method());
    if (!tls_) throw std::runtime_error("TLS: " + OpenSslError());
    SSL_CTX_set_min_proto_version(tls_, TLS1_2_VERSION);
    SSL_CTX_set_options(tls_, SSL_OP_NO_RENEGOTIATION | SSL_OP_NO_COMPRESSION);
    SSL_CTX_set_mode(tls_, SSL_MODE_ENABLE_PARTIAL_WRITE | SSL_MODE_ACCEPT_MOVING_WRITE_BUFFER);
    if (SSL_CTX_use_certificate_chain_file(tls_, settings_.tls_cert.c_str()) != 1)
      throw std::runtime_error("cannot use the certificate " + settings_.tls_cert + ": " +
                               OpenSslError());
    if (SSL_CTX_use_PrivateKey_file(tls_, settings_.tls_key.c_str(), SSL_FILETYPE_PEM) != 1)
      throw std::runtime_error("cannot use the key " + settings_.tls_key + ": " + OpenSslError());
    if (SSL_CTX_check_private_key(tls_) != 1)
      throw std::runtime_error("the key " + settings_.tls_key + " is not the certificate's");
  }

  workers_ = std::make_unique<std::counting_semaphore<>>(std::max(1, settings_.threads));
  new_task_queue = [] { return new ConnectionThreads(kMaxOpenConnections); };
  set_socket_options([](socket_t sock) {
    int yes = 1;
    setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
  });
  set_tcp_nodelay(true);
  // Each path's own limit is checked before its body is read (BoardService::Admit).
  set_payload_max_length(kMaxRunFormBytes);

  // Everything is checked before a body is read; what passes reaches the POST handlers.
  set_pre_routing_handler([this](const httplib::Request& req, httplib::Response& res) {
    // A listed page's browser asks first whether it may post (a form post needs no asking,
    // but a browser may ask all the same).
    if (req.method == "OPTIONS" && CorsOrigin(req)) {
      res.status = 204;
      res.set_header("Access-Control-Allow-Methods", "POST");
      res.set_header("Access-Control-Allow-Headers", "Content-Type");
      res.set_header("Access-Control-Max-Age", "600");
      current.code = kOk;
      return HandlerResponse::Handled;
    }
    bool unreadable = false;
    const auto length = ContentLength(req, unreadable);
    std::optional<ServiceReply> reply;
    if (unreadable) {
      reply = BoardService::Error(400, kUnreadableRequest, "the Content-Length cannot be read");
      reply->close = true;
    } else {
      reply = service_.Admit(req.method, req.path, length, req.has_header("Transfer-Encoding"),
                             req.get_header_value("Content-Encoding"), ClientAddress(req));
    }
    if (!reply) return HandlerResponse::Unhandled;
    Answer(res, *reply);
    return HandlerResponse::Handled;
  });
  Get(R"(/api/v1/leaderboards/runs/(\d+))", [this](const httplib::Request& req,
                                                     httplib::Response& res) {
    workers_->acquire();
    struct Release {
      std::counting_semaphore<>& s;
      ~Release() { s.release(); }
    } release{*workers_};
    Answer(res, service_.Get(req.path));
  });
  // Every answer to a listed page's request says the page may read it.
  set_post_routing_handler([this](const httplib::Request& req, httplib::Response& res) {
    if (const std::string* origin = CorsOrigin(req)) {
      res.set_header("Access-Control-Allow-Origin", *origin);
      res.set_header("Vary", "Origin");
    }
  });
  for (const char* path : {kStorePath, kAllScoresPath, kRenamePath, kSubmitRunPath,
                           kRunStatusPath}) {
    Post(path, [this, path](const httplib::Request& req, httplib::Response& res) {
      // The request has arrived whole: only now does it take a worker.
      workers_->acquire();
      struct Release {
        std::counting_semaphore<>& s;
        ~Release() { s.release(); }
      } release{*workers_};
      // A day's run comes as multipart/form-data (the HTTP library refuses URL-encoded forms
      // past 8 KiB); its fields are read as the same form would be.
      if (path == std::string_view(kSubmitRunPath) && req.is_multipart_form_data()) {
        Answer(res, service_.Handle(path, "application/x-www-form-urlencoded",
                                    UrlEncodedForm(req.files)));
        return;
      }
      Answer(res, service_.Handle(path, req.get_header_value("Content-Type"), req.body));
    });
  }
  // Answers the library makes itself (a request line it cannot read, a body past the limit)
  // get a status object too.
  set_error_handler([](const httplib::Request&, httplib::Response& res) {
    if (!res.body.empty()) return;
    ServiceReply r =
        res.status == 413
            ? BoardService::Error(413, kFormTooLarge, "the form is too large")
            : BoardService::Error(res.status, kUnreadableRequest, "the request could not be read");
    res.set_content(r.body, "application/json");
    current.code = r.code;
    current.close = true;
  });
  set_exception_handler([](const httplib::Request&, httplib::Response& res, std::exception_ptr e) {
    std::string what = "unknown";
    try {
      if (e) std::rethrow_exception(e);
    } catch (const std::exception& x) {
      what = x.what();
    } catch (...) {
    }
    Answer(res,
           BoardService::Error(500, kStorageUnavailable, "the service failed; try again later"));
    current.detail = "internal error: " + what;
  });
  set_logger([this](const httplib::Request& req, const httplib::Response& res) {
    const double ms =
        std::chrono::duration<double, std::milli>(Clock::now() - current.started).count();
    std::string line =
        fmt::format("{} {} {} {} code={}", ClientAddress(req), LoggedMethod(req.method),
                    LoggedPath(req.path), res.status, current.code);
    if (current.board) line += fmt::format(" board={}", *current.board);
    line += fmt::format(" {:.1f} ms", ms);
    if (!current.detail.empty()) line += " (" + current.detail + ")";
    log_.Write(line);
    current.logged = true;
  });
}

BoardHttpServer::~BoardHttpServer() {
  if (tls_) SSL_CTX_free(tls_);
}

// Returns the port in use, which for a configured 0 is the one the system picked. Failure is
// thrown, not returned.
int BoardHttpServer::Bind() {
  int port = settings_.port;
  if (port == 0) {
    port = bind_to_any_port(settings_.host);
    if (port <= 0) port = -1;
  } else if (!bind_to_port(settings_.host, port)) {
    port = -1;
  }
  if (port < 0)
    throw std::runtime_error(fmt::format("cannot listen on {}:{}", settings_.host, settings_.port));
  // The library's backlog is a handful; many clients connecting at once would wait for SYN
  // retries. Listening again on the bound socket raises it.
  ::listen(svr_sock_, SOMAXCONN);
  return port;
}

bool BoardHttpServer::Serve() {
  return listen_after_bind();
}

const std::string* BoardHttpServer::CorsOrigin(const httplib::Request& req) const {
  if (settings_.cors_origins.empty() || !req.has_header("Origin")) return nullptr;
  const std::string origin = req.get_header_value("Origin");
  for (const std::string& o : settings_.cors_origins)
    if (o == origin) return &o;
  return nullptr;
}

// The header counts only when the setting is on and the peer is on this machine, as a reverse
// proxy in front would be. Proxies append, so the last entry is the nearest one's: "a, b" gives b.
// If that is not an IP address, the peer's own address stands.
std::string BoardHttpServer::ClientAddress(const httplib::Request& req) const {
  if (settings_.trust_forwarded_for && IsLoopbackHost(req.remote_addr) &&
      req.has_header("X-Forwarded-For")) {
    std::string list = req.get_header_value("X-Forwarded-For");
    std::string last = list.substr(list.rfind(',') == std::string::npos ? 0 : list.rfind(',') + 1);
    last.erase(0, last.find_first_not_of(' '));
    last.erase(last.find_last_not_of(' ') + 1);
    in6_addr a6{};
    in_addr a4{};
    if (inet_pton(AF_INET, last.c_str(), &a4) == 1 || inet_pton(AF_INET6, last.c_str(), &a6) == 1)
      return last;
  }
  return req.remote_addr;
}

bool BoardHttpServer::process_and_close_socket(socket_t sock) {
  // Owns the socket from here on, so the early return after a failed handshake closes it too.
  BoardConnection connection(sock);
  const auto allowed = Seconds(settings_.request_seconds);
  if (tls_ && !connection.AcceptTls(tls_, Clock::now() + allowed)) return false;
  // stop() closes the listening socket at once; is_running() stays true until every
  // connection has ended, which is what this waits for.
  const auto stopping = [this] { return svr_sock_ == INVALID_SOCKET; };
  const std::function<void(httplib::Request&)> setup = [&](httplib::Request& req) {
    if (connection.ssl()) req.ssl = connection.ssl();
  };
  // Clears what this worker's previous connection left; otherwise a connection that ends before
  // its first request would hand an old close flag to Close below.
  current = Exchange{};
  const int most = std::max(1, settings_.requests_per_connection);
  for (int n = 0; n < most; ++n) {
    // A new connection has as long as a request to start one; an open one as long as idling.
    if (!connection.WaitForRequest(n == 0 ? allowed : Seconds(settings_.idle_seconds), stopping))
      break;
    connection.StartRequest(allowed);
    current = Exchange{};
    current.started = Clock::now();
    bool closed = false;
    // The second argument tells the library that this is the last request the connection may
    // carry.
    const bool answered = process_request(connection, n + 1 == most, closed, setup);
    if (!current.logged) {
      // Begun and never answered: it did not arrive whole in time, or the client left.
      log_.Write(fmt::format(
          "{} request dropped unanswered after {:.0f} ms: it did not arrive "
          "whole within {} s, or the client left",
          connection.RemoteAddress(),
          std::chrono::duration<double, std::milli>(Clock::now() - current.started).count(),
          settings_.request_seconds));
      break;
    }
    if (!answered || closed || current.close) break;
  }
  // An answer that asked for closing may have gone out with part of the request unread, so the
  // same flag makes Close drain the socket first.
  connection.Close(current.close);
  return true;
}

}  // namespace sw::board
