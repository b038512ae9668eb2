// The desktop's web service, on libcurl; the browser's is http_fetch.cpp.
#ifndef __EMSCRIPTEN__
#include "platform/http/http.h"

#include <arpa/inet.h>
#include <curl/curl.h>
#include <openssl/err.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <system_error>

#include "platform/files/files.h"
#include "platform/http/form_body.h"
#include "platform/loop/engine.h"

namespace sw {
namespace {

// The request's error buffer is as large as libcurl writes.
static_assert(CURL_ERROR_SIZE <= 256);

// A CA bundle is a few hundred kilobytes at most; anything far larger is not one.
constexpr std::uintmax_t kLargestCaBundle = 8u << 20;

// libcurl's global state and the one multi handle every exchange runs on.
struct Service {
  // Requests add their easy handles here and must take them off again before cleaning them up,
  // which both Finish and the destructor do.
  CURLM* multi = nullptr;
  // Counts the exchanges added to multi and still Pending. It goes up once in PostForm and down
  // once, in Finish or in the destructor of a request dropped early.
  int in_flight = 0;
  Service() {
    curl_global_init(CURL_GLOBAL_DEFAULT);
    multi = curl_multi_init();
  }
  ~Service() {
    curl_multi_cleanup(multi);
    multi = nullptr;
    curl_global_cleanup();
    gone = true;
  }
  // Set as the service is destroyed at program exit. Being a plain static bool it can still be
  // read then, so a request or caller that outlives the service knows not to touch it.
  static inline bool gone = false;
};

Service& TheService() {
  static Service service;
  return service;
}

std::string Lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

bool IsLoopbackHost(std::string host) {
  host = Lower(std::move(host));
  if (host.size() >= 2 && host.front() == '[' && host.back() == ']')
    host = host.substr(1, host.size() - 2);
  if (host == "localhost" || host == "::1") return true;
  in_addr v4{};
  if (inet_pton(AF_INET, host.c_str(), &v4) == 1)
    return (ntohl(v4.s_addr) >> 24) == 127;  // 127.0.0.0/8
  return false;
}

// The parts of an address, by libcurl's own parser (the one that will use it).
struct AddressParts {
  bool valid = false;
  std::string scheme, host;
};

AddressParts Parse(const std::string& url) {
  AddressParts out;
  CURLU* u = curl_url();
  if (!u) return out;
  // With no flags set, libcurl guesses no scheme, so an address written without one stays invalid.
  if (curl_url_set(u, CURLUPART_URL, url.c_str(), 0) == CURLUE_OK) {
    char* scheme = nullptr;
    char* host = nullptr;
    if (curl_url_get(u, CURLUPART_SCHEME, &scheme, 0) == CURLUE_OK &&
        curl_url_get(u, CURLUPART_HOST, &host, 0) == CURLUE_OK) {
      out.valid = true;
      out.scheme = Lower(scheme);
      out.host = host;
    }
    // Either pointer may still be null here, which curl_free accepts.
    curl_free(scheme);
    curl_free(host);
  }
  curl_url_cleanup(u);
  return out;
}

// Adds the named bundle's certificates to the system's, in the store of a new TLS connection.
CURLcode AddExtraCa(CURL* /*easy*/, void* ssl_ctx, void* user) {
  const auto* pem = static_cast<const std::string*>(user);
  X509_STORE* store = SSL_CTX_get_cert_store(static_cast<SSL_CTX*>(ssl_ctx));
  // The cast to int holds because ReadCaBundle refuses files over 8 MiB. The BIO reads the string
  // in place without copying it, so the PEM text must outlive it.
  BIO* bio = BIO_new_mem_buf(pem->data(), static_cast<int>(pem->size()));
  if (!store || !bio) {
    BIO_free(bio);
    return CURLE_OUT_OF_MEMORY;
  }
  STACK_OF(X509_INFO)* infos = PEM_X509_INFO_read_bio(bio, nullptr, nullptr, nullptr);
  BIO_free(bio);
  int added = 0;
  if (infos) {
    for (int i = 0; i < sk_X509_INFO_num(infos); ++i) {
      X509_INFO* info = sk_X509_INFO_value(infos, i);
      // The store takes its own reference to the certificate, so the whole list can be freed
      // below. Entries without a certificate, such as a lone key, are skipped.
      if (info->x509 && X509_STORE_add_cert(store, info->x509) == 1) ++added;
    }
    sk_X509_INFO_pop_free(infos, X509_INFO_free);
  }
  // Reading PEM to its end leaves an error in OpenSSL's per-thread queue, which the TLS code could
  // later take for a failure of its own.
  ERR_clear_error();
  // A bundle that gave no certificate fails the connection instead of quietly going on with the
  // system's CAs alone.
  return added > 0 ? CURLE_OK : CURLE_SSL_CACERT_BADFILE;
}

bool ReadCaBundle(const std::string& path, std::string& out, std::string& reason) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) {
    reason = "the CA bundle " + path + " is not a readable file";
    return false;
  }
  auto size = std::filesystem::file_size(path, ec);
  if (ec || size > kLargestCaBundle) {
    reason = "the CA bundle " + path + " is too large to be one";
    return false;
  }
  std::string error;
  if (!files::ReadFile(path, out, &error)) {
    reason = "cannot read the CA bundle " + path + ": " + error;
    return false;
  }
  return true;
}

}  // namespace

// After Finish easy_ is null and nothing is left to release. Otherwise this cancels the exchange;
// a request that failed during setup still has its handle freed, but was never counted, hence the
// check for Pending.
HttpRequest::~HttpRequest() {
  if (!easy_ || Service::gone) return;
  Service& s = TheService();
  curl_multi_remove_handle(s.multi, static_cast<CURL*>(easy_));
  curl_easy_cleanup(static_cast<CURL*>(easy_));
  curl_slist_free_all(static_cast<curl_slist*>(headers_));
  if (state_ == State::Pending) --s.in_flight;
}

void HttpRequest::Finish(int curl_result) {
  Service& s = TheService();
  auto* easy = static_cast<CURL*>(easy_);
  curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status_);
  auto result = static_cast<CURLcode>(curl_result);
  // Receive returns 0 once the body passes its limit, which libcurl reports as a write error. With
  // truncated_ set that is an answer cut short, not a failure. Any HTTP status counts as finished,
  // a 404 too.
  if (result == CURLE_OK || (truncated_ && result == CURLE_WRITE_ERROR)) {
    state_ = State::Finished;
  } else {
    std::string detail = error_buffer_[0] ? error_buffer_ : curl_easy_strerror(result);
    Fail(detail);
  }
  --s.in_flight;
  curl_multi_remove_handle(s.multi, easy);
  curl_easy_cleanup(easy);
  curl_slist_free_all(static_cast<curl_slist*>(headers_));
  easy_ = nullptr;
  headers_ = nullptr;
}

// Always returns a request, never null: whatever goes wrong before the start comes back as one
// that has already failed, with its reason. Once easy_ is set, the request's destructor frees the
// handle on each early return.
std::unique_ptr<HttpRequest> Http::PostForm(const std::string& url, const FormBody& form,
                                            const HttpOptions& options, bool post) {
  std::unique_ptr<HttpRequest> r(new HttpRequest);
  r->address_ = AddressForLog(url);
  std::string reason;
  if (!AddressAllowed(url, &reason)) {
    r->Fail(reason);
    return r;
  }
  const bool tls = Parse(url).scheme == "https";
  // Plain http to this machine has no certificate to check.
  if (tls && !options.extra_ca_file.empty() &&
      !ReadCaBundle(options.extra_ca_file, r->extra_ca_pem_, reason)) {
    r->Fail(reason);
    return r;
  }
  Service& s = TheService();
  CURL* e = curl_easy_init();
  if (!s.multi || !e) {
    curl_easy_cleanup(e);
    r->Fail("the web service could not start");
    return r;
  }
  r->easy_ = e;
  std::string content_type = "Content-Type: application/x-www-form-urlencoded";
  if (options.multipart) {
    // A boundary that no value holds.
    std::string boundary = "spellwave-form-boundary";
    // A value holding the boundary would end its part early. Each clash lengthens it, to
    // "spellwave-form-boundary-x" and so on, and all values are searched again; the loop ends
    // because the boundary at last outgrows them.
    for (bool clash = true; clash;) {
      clash = false;
      for (const auto& [name, value] : form.fields())
        if (value.find(boundary) != std::string::npos) clash = true;
      if (clash) boundary += "-x";
    }
    std::string& body = r->request_body_;
    for (const auto& [name, value] : form.fields())
      body += "--" + boundary + "\r\nContent-Disposition: form-data; name=\"" + name +
              "\"\r\n\r\n" + value + "\r\n";
    body += "--" + boundary + "--\r\n";
    content_type = "Content-Type: multipart/form-data; boundary=" + boundary;
  } else {
    r->request_body_ = form.Encode();
  }
  r->max_body_ = options.max_body_bytes;
  auto* headers = curl_slist_append(nullptr, content_type.c_str());
  headers = curl_slist_append(headers, "Expect:");  // no wait for "100 Continue"
  r->headers_ = headers;
  // 30 seconds give 30000 ms. The floor of 1 matters because libcurl takes 0 to mean no time limit
  // at all.
  const long timeout_ms = std::max(1L, static_cast<long>(options.timeout_seconds * 1000.0f));

  curl_easy_setopt(e, CURLOPT_URL, url.c_str());
  curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, tls ? "https" : "http");
  // Only the address given was checked by AddressAllowed, so a redirect is not followed; the
  // caller gets its 3xx status as the answer.
  curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 0L);
  curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
  curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
  // A proxy has no business between the game and a service on this machine.
  curl_easy_setopt(e, CURLOPT_NOPROXY, "localhost,127.0.0.1,::1");
  curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, timeout_ms);
  if (post) {
    curl_easy_setopt(e, CURLOPT_POST, 1L);
    curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE,
                     static_cast<curl_off_t>(r->request_body_.size()));
    // libcurl keeps this pointer without copying the bytes, so the body lives in the request until
    // the exchange ends. The size set above lets it hold zero bytes.
    curl_easy_setopt(e, CURLOPT_POSTFIELDS, r->request_body_.c_str());
    curl_easy_setopt(e, CURLOPT_HTTPHEADER, headers);
  } else {
    curl_easy_setopt(e, CURLOPT_HTTPGET, 1L);
  }
  curl_easy_setopt(e, CURLOPT_USERAGENT, "spellwave/" SPELLWAVE_VERSION);
  curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &HttpRequest::Receive);
  curl_easy_setopt(e, CURLOPT_WRITEDATA, r.get());
  curl_easy_setopt(e, CURLOPT_ERRORBUFFER, r->error_buffer_);
  // Poll gets from a finished handle back to its request through this pointer.
  curl_easy_setopt(e, CURLOPT_PRIVATE, r.get());
  if (!r->extra_ca_pem_.empty()) {
    // A cached store is shared between connections; the bundle goes into a fresh one each time.
    curl_easy_setopt(e, CURLOPT_CA_CACHE_TIMEOUT, 0L);
    curl_easy_setopt(e, CURLOPT_SSL_CTX_DATA, &r->extra_ca_pem_);
    if (curl_easy_setopt(e, CURLOPT_SSL_CTX_FUNCTION, &AddExtraCa) != CURLE_OK) {
      r->Fail("this build's TLS library cannot add a CA bundle");
      return r;
    }
  }
  // Counted only after the add succeeds: on failure the state is no longer Pending, so the
  // destructor leaves in_flight alone.
  if (curl_multi_add_handle(s.multi, e) != CURLM_OK) {
    r->Fail("the web service could not start the exchange");
    return r;
  }
  ++s.in_flight;
  return r;
}

void Http::Poll() {
  Service& s = TheService();
  if (s.in_flight == 0) return;
  int running = 0;
  curl_multi_perform(s.multi, &running);
  int left = 0;
  // One perform can end several exchanges, so the queue is drained. Finish removes and frees the
  // handle, after which the message must not be read again.
  while (CURLMsg* m = curl_multi_info_read(s.multi, &left)) {
    if (m->msg != CURLMSG_DONE) continue;
    HttpRequest* r = nullptr;
    curl_easy_getinfo(m->easy_handle, CURLINFO_PRIVATE, &r);
    CURLcode result = m->data.result;  // read before Finish frees the handle
    if (r) r->Finish(result);
  }
}

int Http::Install(Engine& engine) {
  return engine.AddHook(Engine::Phase::Poll, [] { Http::Poll(); });
}

int Http::InFlight() {
  // Asking TheService() after its destruction would hand back a dead object, so gone is tested
  // first.
  return Service::gone ? 0 : TheService().in_flight;
}

bool Http::AddressAllowed(const std::string& url, std::string* reason) {
  auto fail = [reason](const char* why) {
    if (reason) *reason = why;
    return false;
  };
  AddressParts parts = Parse(url);
  if (!parts.valid) return fail("not a valid address");
  if (parts.scheme == "https") return true;
  if (parts.scheme == "http") {
    if (IsLoopbackHost(parts.host)) return true;
    return fail("plain http is only used for this machine; use https");
  }
  return fail("only https addresses are used");
}

std::string Http::AddressForLog(const std::string& url) {
  // Stays the result when parsing fails, so the raw text, which may hold a password, does not
  // reach a message.
  std::string out = "(not a valid address)";
  CURLU* u = curl_url();
  if (!u) return out;
  if (curl_url_set(u, CURLUPART_URL, url.c_str(), 0) == CURLUE_OK) {
    // Setting a part to null removes it: an address ending in /a?k=1#f is written ending in /a.
    for (CURLUPart part : {CURLUPART_USER, CURLUPART_PASSWORD, CURLUPART_OPTIONS, CURLUPART_QUERY,
                           CURLUPART_FRAGMENT})
      curl_url_set(u, part, nullptr, 0);
    char* text = nullptr;
    if (curl_url_get(u, CURLUPART_URL, &text, 0) == CURLUE_OK) out = text;
    curl_free(text);
  }
  curl_url_cleanup(u);
  return out;
}

}  // namespace sw
#endif  // __EMSCRIPTEN__
