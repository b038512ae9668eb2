// What an exchange is asked for and does with its answer, the same whichever backend carries
// it (curl on the desktop, the browser's fetch in the page).
#include <algorithm>
#include <string>

#include "platform/http/form_body.h"
#include "platform/http/http.h"

namespace sw {

std::unique_ptr<HttpRequest> Http::Get(const std::string& url, const HttpOptions& options) {
  return PostForm(url, FormBody(), options, false);
}

std::unique_ptr<HttpRequest> Http::PostForm(const std::string& url, const FormBody& form,
                                            const HttpOptions& options) {
  return PostForm(url, form, options, true);
}

void HttpRequest::Fail(std::string reason) {
  state_ = State::TransportFailed;
  error_ = address_ + ": " + reason;
}

size_t HttpRequest::Receive(char* data, size_t size, size_t count, void* self) {
  auto* r = static_cast<HttpRequest*>(self);
  size_t n = size * count;
  size_t room = r->max_body_ - std::min(r->max_body_, r->body_.size());
  if (n > room) {
    // Taking less than was offered stops the transfer: the rest is never read.
    r->body_.append(data, room);
    r->truncated_ = true;
    return 0;
  }
  r->body_.append(data, n);
  return n;
}

}  // namespace sw
