// The browser's web service: each exchange is one of the browser's own requests (Emscripten's
// fetch), whose answer arrives between frames; the browser checks certificates against its own
// trust and applies the page's CORS rules. The addresses allowed are the desktop's.
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#include <emscripten/fetch.h>

#include <algorithm>
#include <cstring>

#include "platform/http/form_body.h"
#include "platform/http/http.h"
#include "platform/loop/engine.h"

namespace sw {
namespace {

int g_in_flight = 0;

// The browser's own parser: the scheme (lower case, no colon) and host of an address.
// clang-format off
EM_JS(int, ParseAddressJs, (const char* url, char* scheme, int scheme_size, char* host,
                            int host_size), {
  try {
    const u = new URL(UTF8ToString(url));
    stringToUTF8(u.protocol.slice(0, -1).toLowerCase(), scheme, scheme_size);
    stringToUTF8(u.hostname, host, host_size);
    return 1;
  } catch (e) {
    return 0;
  }
});

// The address without user, password, query or fragment; 0 when it is none.
EM_JS(int, AddressForLogJs, (const char* url, char* out, int out_size), {
  try {
    const u = new URL(UTF8ToString(url));
    u.username = "";
    u.password = "";
    u.search = "";
    u.hash = "";
    stringToUTF8(u.href, out, out_size);
    return 1;
  } catch (e) {
    return 0;
  }
});
// clang-format on

struct AddressParts {
  bool valid = false;
  std::string scheme, host;
};

AddressParts Parse(const std::string& url) {
  char scheme[32] = {}, host[256] = {};
  AddressParts out;
  out.valid = ParseAddressJs(url.c_str(), scheme, sizeof scheme, host, sizeof host) == 1;
  out.scheme = scheme;
  out.host = host;
  return out;
}

bool IsLoopbackHost(std::string host) {
  std::transform(host.begin(), host.end(), host.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  if (host.size() >= 2 && host.front() == '[' && host.back() == ']')
    host = host.substr(1, host.size() - 2);
  if (host == "localhost" || host == "::1") return true;
  // The URL parser writes an IPv4 host in its four-number form.
  return host.rfind("127.", 0) == 0 &&
         std::count(host.begin(), host.end(), '.') == 3 &&
         host.find_first_not_of("0123456789.") == std::string::npos;
}

}  // namespace

// Called by the browser's request as it ends, between frames, with the request's user data.
struct HttpFetchCallbacks {
  static void Done(emscripten_fetch_t* fetch) {
    auto* r = static_cast<HttpRequest*>(fetch->userData);
    if (!r || r->easy_ != fetch) return;
    // An answer of any status counts; status 0 is no answer (refused, unreachable, CORS).
    r->status_ = fetch->status;
    if (fetch->status != 0 && fetch->numBytes > 0)
      HttpRequest::Receive(const_cast<char*>(fetch->data), 1,
                           static_cast<size_t>(fetch->numBytes), r);
    r->Finish(fetch->status != 0 ? 1 : 0);
  }
};

HttpRequest::~HttpRequest() {
  if (!easy_) return;
  // Closing a request in flight aborts it; its callbacks never come.
  emscripten_fetch_close(static_cast<emscripten_fetch_t*>(easy_));
  if (state_ == State::Pending) --g_in_flight;
}

// `answered`: 1 when the server answered (any status), 0 when no answer came.
void HttpRequest::Finish(int answered) {
  auto* fetch = static_cast<emscripten_fetch_t*>(easy_);
  easy_ = nullptr;
  --g_in_flight;
  if (answered) {
    state_ = State::Finished;
  } else {
    const char* text = fetch && fetch->statusText[0] ? fetch->statusText : "";
    Fail(*text ? std::string(text)
               : std::string("no answer (the service is unreachable, or does not let this page "
                             "read its answers)"));
  }
  if (fetch) emscripten_fetch_close(fetch);
}

std::unique_ptr<HttpRequest> Http::PostForm(const std::string& url, const FormBody& form,
                                            const HttpOptions& options, bool post) {
  std::unique_ptr<HttpRequest> r(new HttpRequest);
  r->address_ = AddressForLog(url);
  std::string reason;
  if (!AddressAllowed(url, &reason)) {
    r->Fail(reason);
    return r;
  }
  // The browser trusts the certificates it trusts: an extra bundle cannot be added here.
  if (post) r->request_body_ = form.Encode();
  r->max_body_ = options.max_body_bytes;

  emscripten_fetch_attr_t attr;
  emscripten_fetch_attr_init(&attr);
  std::strcpy(attr.requestMethod, post ? "POST" : "GET");
  attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
  attr.timeoutMSecs =
      static_cast<unsigned>(std::max(1.0f, options.timeout_seconds * 1000.0f));
  // A form post is a simple request: the browser sends it without asking the service first.
  static const char* const kHeaders[] = {"Content-Type", "application/x-www-form-urlencoded",
                                         nullptr};
  if (post) {
    attr.requestHeaders = kHeaders;
    attr.requestData = r->request_body_.data();
    attr.requestDataSize = r->request_body_.size();
  }
  attr.userData = r.get();
  attr.onsuccess = &HttpFetchCallbacks::Done;
  attr.onerror = &HttpFetchCallbacks::Done;
  emscripten_fetch_t* fetch = emscripten_fetch(&attr, url.c_str());
  if (!fetch) {
    r->Fail("the browser could not start the exchange");
    return r;
  }
  r->easy_ = fetch;
  ++g_in_flight;
  return r;
}

// The browser moves the exchanges on by itself; their ends arrive between frames.
void Http::Poll() {}

int Http::Install(Engine& engine) {
  return engine.AddHook(Engine::Phase::Poll, [] { Http::Poll(); });
}

int Http::InFlight() {
  return g_in_flight;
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
  char out[2048] = {};
  if (AddressForLogJs(url.c_str(), out, sizeof out) != 1) return "(not a valid address)";
  return out;
}

}  // namespace sw
#endif  // __EMSCRIPTEN__
