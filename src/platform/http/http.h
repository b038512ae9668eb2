#pragma once
// The web service: HTTPS form posts on one libcurl multi handle, advanced once a frame from an
// engine hook, so no frame ever waits for the network (in the browser, the browser's own
// requests, whose answers arrive between frames). The peer's certificate and host name are
// always verified (the system's CAs, plus an extra bundle when one is named). Only https
// addresses are used, and plain http only to this machine (loopback), for local services.
//
//   Http::Install(engine);                       // once, where the engine is made
//   auto req = Http::PostForm(url, form, {});    // in a routine:
//   co_await WaitUntil{[&] { return req->done(); }};
//   if (req->transportFailed()) ... else use req->status(), req->body()
#include <cstddef>
#include <memory>
#include <string>

namespace sw {

class Engine;
class FormBody;

/// How one exchange is made.
struct HttpOptions {
  /// A PEM bundle of CAs trusted besides the system's (a self-hosted service); empty: none.
  std::string extra_ca_file;
  /// An exchange not finished after this many seconds of real time has failed.
  float timeout_seconds = 30;
  /// A reply body past this many bytes is cut off there (and marked truncated).
  size_t max_body_bytes = size_t{1} << 20;
  /// The form goes as multipart/form-data, for values of hundreds of KB that services refuse
  /// in a URL-encoded form.
  bool multipart = false;
};

/// One exchange, in flight or finished. Dropping it cancels an exchange still in flight.
class HttpRequest {
 public:
  ~HttpRequest();
  HttpRequest(const HttpRequest&) = delete;
  HttpRequest& operator=(const HttpRequest&) = delete;

  bool done() const { return state_ != State::Pending; }
  /// No answer came: no connection, a refused certificate, a broken-off or timed-out exchange,
  /// or an address that may not be used.
  bool transportFailed() const { return state_ == State::TransportFailed; }
  /// The HTTP status of an answer (0 before one).
  long status() const { return status_; }
  /// The reply body, at most the options' limit.
  const std::string& body() const { return body_; }
  /// The body went past the limit and was cut off; the rest was not read.
  bool truncated() const { return truncated_; }
  /// Why the exchange failed, naming the address without its user, query or fragment.
  const std::string& error() const { return error_; }

 private:
  friend class Http;
  friend struct HttpFetchCallbacks;  // the browser's backend
  enum class State { Pending, Finished, TransportFailed };
  HttpRequest() = default;
  void Fail(std::string reason);
  void Finish(int result);  // the backend's own result code
  static size_t Receive(char* data, size_t size, size_t count, void* self);

  State state_ = State::Pending;
  long status_ = 0;
  std::string body_;
  bool truncated_ = false;
  std::string error_;
  std::string address_;  // for messages: scheme, host, port and path only
  std::string request_body_;
  std::string extra_ca_pem_;
  size_t max_body_ = 0;
  void* easy_ = nullptr;     // CURL*, or the browser's emscripten_fetch_t*
  [[maybe_unused]] void* headers_ = nullptr;  // curl_slist* (the desktop's backend)
  [[maybe_unused]] char error_buffer_[256] = {};
};

class Http {
 public:
  /// Starts a POST of a URL-encoded form. A refused address, or an extra CA bundle that cannot
  /// be read, gives a request that has already failed in transport.
  static std::unique_ptr<HttpRequest> PostForm(const std::string& url, const FormBody& form,
                                               const HttpOptions& options);
  /// Starts a GET of `url` (a file the service serves), as PostForm does a post.
  static std::unique_ptr<HttpRequest> Get(const std::string& url, const HttpOptions& options);
  /// Moves every exchange on without blocking and marks the finished ones done.
  static void Poll();
  /// Polls once a frame, at the start of each of the engine's frames. Returns the hook's id.
  static int Install(Engine& engine);
  /// Exchanges started and not yet done.
  static int InFlight();

  /// Whether an address may be used: https anywhere, http only to a loopback host.
  static bool AddressAllowed(const std::string& url, std::string* reason = nullptr);
  /// The address for messages: scheme, host, port and path, never user, query or fragment.
  static std::string AddressForLog(const std::string& url);

 private:
  static std::unique_ptr<HttpRequest> PostForm(const std::string& url, const FormBody& form,
                                               const HttpOptions& options, bool post);
};

}  // namespace sw
