/*
 * Checks the parts of the HTTP client that need no server: encoding a form, deciding which
 * addresses may be contacted, writing an address for the log, and the life of a request. A refused
 * request comes back already finished with its error set, while an accepted one stays in flight as
 * long as its handle is held.
 */
#include "platform/http/http.h"

#include <gtest/gtest.h>

#include "platform/http/form_body.h"

namespace sw {
namespace {

TEST(FormBody, FieldsKeepTheirOrderAndEncodeEveryByteButTheSafeOnes) {
  FormBody form;
  // Text outside ASCII is escaped byte by byte in UTF-8, so the euro sign becomes three escapes. A
  // space turns into a plus, and a real plus must therefore be escaped as %2B. The tilde is
  // escaped as well.
  form.Add("b", "x y").Add("a&=", "1+1=2&3").Add("n", 42LL).Add("u", "ção€").Add("s", "*-._~!");
  EXPECT_EQ(form.Encode(),
            "b=x+y&a%26%3D=1%2B1%3D2%263&n=42&u=%C3%A7%C3%A3o%E2%82%AC&s=*-._%7E%21");
  EXPECT_EQ(FormBody().Encode(), "");
  EXPECT_EQ(FormBody().Add("k", "").Encode(), "k=");
}

TEST(HttpAddress, HttpsAnywhereAndPlainHttpOnlyToThisMachine) {
  struct Case {
    const char* url;
    bool allowed;
  };
  for (const Case& c :
       {Case{"https://lb.example.com/api", true}, Case{"HTTPS://LB.EXAMPLE.COM", true},
        Case{"http://127.0.0.1:8080", true}, Case{"http://127.10.0.3", true},
        Case{"http://localhost:9000/x", true}, Case{"http://[::1]:9000", true},
        Case{"http://lb.example.com", false}, Case{"http://127.0.0.1.example.com", false},
        Case{"http://10.0.0.1", false}, Case{"ftp://127.0.0.1", false},
        Case{"file:///etc/passwd", false}, Case{"lb.example.com", false}, Case{"", false}}) {
    SCOPED_TRACE(c.url);
    std::string reason;
    EXPECT_EQ(Http::AddressAllowed(c.url, &reason), c.allowed);
    EXPECT_EQ(reason.empty(), c.allowed);
  }
}

TEST(HttpAddress, MessagesNameTheAddressWithoutUserQueryOrFragment) {
  EXPECT_EQ(Http::AddressForLog("https://me:pw@lb.example.com:8443/a/b?key=s3cret#frag"),
            "https://lb.example.com:8443/a/b");
  // Text that cannot be parsed is not echoed even in part, since there is no telling which piece
  // of it is secret.
  EXPECT_EQ(Http::AddressForLog("not an address s3cret"), "(not a valid address)");
}

TEST(HttpRequest, RefusedAddressesAndUnreadableBundlesFailAtOnceWithoutTheNetwork) {
  FormBody form;
  form.Add("api_key", "s3cret");
  auto plain = Http::PostForm("http://lb.example.com/x?api_key=s3cret", form, {});
  ASSERT_TRUE(plain->done());
  EXPECT_TRUE(plain->transportFailed());
  // The key is in both the address and the form, and the error text may repeat neither.
  EXPECT_EQ(plain->error().find("s3cret"), std::string::npos) << plain->error();
  EXPECT_NE(plain->error().find("https"), std::string::npos) << plain->error();

  HttpOptions options;
  // The address itself is allowed, so the failure can come only from the bundle, which has to be
  // read before the exchange starts.
  options.extra_ca_file = "no/such/bundle.pem";
  auto bundle = Http::PostForm("https://127.0.0.1:9/x", form, options);
  ASSERT_TRUE(bundle->done());
  EXPECT_TRUE(bundle->transportFailed());
  EXPECT_NE(bundle->error().find("bundle"), std::string::npos) << bundle->error();
  EXPECT_EQ(Http::InFlight(), 0);
}

TEST(HttpRequest, DroppingARequestCancelsItsExchange) {
  auto r = Http::PostForm("https://127.0.0.1:9/x", FormBody(), {});
  EXPECT_FALSE(r->done());
  EXPECT_EQ(Http::InFlight(), 1);
  // The handle owns the exchange: letting go of it takes the count in flight from 1 to 0, with no
  // call to cancel.
  r.reset();
  EXPECT_EQ(Http::InFlight(), 0);
  Http::Poll();  // nothing is left to finish
}

}  // namespace
}  // namespace sw
