// Only http and https addresses reach the system's browser.
#include "platform/ui/url_opener.h"

#include <gtest/gtest.h>

namespace sw::test {
namespace {

TEST(UrlOpener, PassesOnlyWebAddresses) {
  std::vector<std::string> opened;
  // The hook takes the place of the system's opener and returns 0 for success, so the test sees
  // which addresses get through.
  ui::UrlOpener::SetHook([&](const std::string& u) {
    opened.push_back(u);
    return 0;
  });
  struct Case {
    const char* url;
    bool allowed;
  };
  // An accepted address starts with http or https in either case, then "://" and a host. Missing
  // hosts, blanks, line breaks and other schemes are refused.
  const Case cases[] = {
      {"https://example.com/invite", true},
      {"http://example.com", true},
      {"HTTPS://Example.com?q=1", true},
      {"https://user@example.com:8080/x#y", true},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"mailto:someone@example.com", false},
      {"steam://run/1", false},
      {"https://", false},
      {"https:///path", false},
      {"http:example.com", false},
      {"https://exa mple.com", false},
      {"https://example.com/\n--flag", false},
      {"", false},
      {"  https://example.com", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    EXPECT_EQ(ui::UrlOpener::IsAllowed(c.url), c.allowed);
    size_t before = opened.size();
    EXPECT_EQ(ui::UrlOpener::Open(c.url), c.allowed);
    // A refused address must not even reach the hook.
    EXPECT_EQ(opened.size(), before + (c.allowed ? 1 : 0));
  }
  // A failure of the system's opener is reported, not hidden.
  ui::UrlOpener::SetHook([](const std::string&) { return -1; });
  // This address is accepted, so the false can only come from the hook's -1.
  EXPECT_FALSE(ui::UrlOpener::Open("https://example.com"));
  // The hook outlasts the test unless it is taken out.
  ui::UrlOpener::SetHook(nullptr);
}

}  // namespace
}  // namespace sw::test
