/*
 * Passes web addresses to a hook that opens them, after IsAllowed has checked their form. A
 * refused address, a missing hook and a hook that fails each log a warning and make Open return
 * false.
 */
#include "platform/ui/url_opener.h"

#include <cctype>
#include <utility>

#include "platform/log/log.h"

namespace sw::ui {
namespace {

std::function<int(const std::string&)>& Hook() {
  static std::function<int(const std::string&)> hook;
  return hook;
}

// Only `s` is lowered, so `prefix` must be given in lower case. The cast matters because
// std::tolower is undefined for negative char values.
bool StartsWithNoCase(std::string_view s, std::string_view prefix) {
  if (s.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(s[i])) != prefix[i]) return false;
  return true;
}

}  // namespace

bool UrlOpener::IsAllowed(std::string_view url) {
  size_t rest = 0;
  if (StartsWithNoCase(url, "https://")) {
    rest = 8;
  } else if (StartsWithNoCase(url, "http://")) {
    rest = 7;
  } else {
    return false;
  }
  for (unsigned char c : url)
    if (c <= 0x20 || c == 0x7F) return false;  // spaces and control characters
  // The host ends at the first slash, question mark or hash, and anything up to its last @ is user
  // information. "user@name:80" leaves "name:80" and passes; "user@" and ":80" name no host and
  // fail.
  size_t host_end = url.find_first_of("/?#", rest);
  std::string_view host =
      url.substr(rest, host_end == std::string_view::npos ? url.npos : host_end - rest);
  size_t at = host.rfind('@');
  if (at != std::string_view::npos) host = host.substr(at + 1);
  return !host.empty() && host.front() != ':';
}

bool UrlOpener::Open(std::string_view url) {
  if (!IsAllowed(url)) {
    std::string shown;
    // Logs at most 200 bytes, with control characters replaced so that they cannot break up the
    // log line.
    for (unsigned char c : url.substr(0, 200))
      shown += c < 0x20 || c == 0x7F ? '?' : static_cast<char>(c);
    Log::Warning("Refused to open \"" + shown + "\": not an http or https web address");
    return false;
  }
  std::string u(url);
  int rc = Hook() ? Hook()(u) : -1;
  if (rc != 0) {
    Log::Warning("Could not open \"" + u + "\" in the browser");
    return false;
  }
  return true;
}

void UrlOpener::SetHook(std::function<int(const std::string&)> hook) {
  Hook() = std::move(hook);
}

}  // namespace sw::ui
