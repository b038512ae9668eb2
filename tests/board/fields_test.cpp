// The checks of every field, and the strict reading of forms.
#include <gtest/gtest.h>

#include "board/board_fields.h"
#include "board/form_fields.h"

namespace sw::board {
namespace {

TEST(BoardFields, NamesAreOneToThirtyTwoCharactersOfCleanUtf8) {
  struct Case {
    std::string text;
    const char* reason;  // empty: taken
  };
  const std::string thirty_two_letters(32, 'a');
  std::string thirty_two_wide;
  for (int i = 0; i < 32; ++i) thirty_two_wide += "\xE2\x82\xAC";  // the euro sign, 3 bytes
  for (const Case& c : {
           Case{"Ana", ""}, Case{"Zo\xC3\xAB & Ana = 1+1", ""}, Case{thirty_two_letters, ""},
           Case{thirty_two_wide, ""},  // 96 bytes, 32 characters
           Case{"\xF0\x9F\x98\x80 smile", ""}, Case{"", "username is empty"},
           Case{thirty_two_letters + "b", "longer than 32 characters"},
           Case{thirty_two_wide + "\xE2\x82\xAC", "longer than 32 characters"},
           Case{"bad\xFF", "not valid UTF-8"}, Case{"\xC3", "not valid UTF-8"},  // cut off
           Case{"\xC0\xAF", "not valid UTF-8"},                                  // overlong "/"
           Case{"\xED\xA0\x80", "not valid UTF-8"},                              // a surrogate
           Case{"\xF4\x90\x80\x80", "not valid UTF-8"},                          // past U+10FFFF
           Case{std::string("a\0b", 3), "control character"},
           Case{"tab\there", "control character"}, Case{"line\nbreak", "control character"},
           Case{"del\x7F", "control character"}, Case{"c1\xC2\x85", "control character"},  // U+0085
       }) {
    SCOPED_TRACE(c.text);
    Checked<std::string> r = CheckName(c.text, "username");
    if (*c.reason == 0) {
      ASSERT_TRUE(r) << r.reason;
      EXPECT_EQ(*r.value, c.text);
    } else {
      EXPECT_FALSE(r);
      EXPECT_NE(r.reason.find(c.reason), std::string::npos) << r.reason;
    }
  }
}

TEST(BoardFields, ScoresAreDecimalNumbersFromZeroToOneBillion) {
  struct Case {
    const char* text;
    long long points;  // -1: refused
    const char* reason;
  };
  for (const Case& c : {Case{"11110", 11110, ""},
                        Case{"0", 0, ""},
                        Case{"1000000000", 1000000000, ""},
                        Case{"12.75", 12, ""},
                        Case{"007", 7, ""},
                        Case{"1000000001", -1, "above"},
                        Case{"99999999999999999999999", -1, "above"},
                        Case{"-5", -1, "negative"},
                        Case{"-0", -1, "negative"},
                        Case{"", -1, "empty"},
                        Case{"abc", -1, "not a number"},
                        Case{"1e5", -1, "not a number"},
                        Case{"inf", -1, "not a number"},
                        Case{"nan", -1, "not a number"},
                        Case{" 5", -1, "not a number"},
                        Case{"+5", -1, "not a number"},
                        Case{"5.", -1, "not a number"},
                        Case{".5", -1, "not a number"},
                        Case{"1.2.3", -1, "not a number"},
                        Case{"0x10", -1, "not a number"}}) {
    SCOPED_TRACE(c.text);
    Checked<long long> r = CheckScore(c.text);
    if (c.points >= 0) {
      ASSERT_TRUE(r) << r.reason;
      EXPECT_EQ(*r.value, c.points);
    } else {
      EXPECT_FALSE(r);
      EXPECT_NE(r.reason.find(c.reason), std::string::npos) << r.reason;
    }
  }
}

TEST(BoardFields, BoardIdsAreWholeNumbersOf32Bits) {
  EXPECT_EQ(*CheckBoardId("7").value, 7);
  EXPECT_EQ(*CheckBoardId("-3").value, -3);
  EXPECT_EQ(*CheckBoardId("2147483647").value, 2147483647);
  for (const char* bad : {"", "2147483648", "7a", " 7", "+7", "-", "1.0", "0x7"})
    EXPECT_FALSE(CheckBoardId(bad)) << bad;
}

TEST(FormFields, DecodesLikeTheClientEncodes) {
  std::string why;
  auto form = FormFields::Parse(
      "api_key=test-key&score=11110&username=Zo%C3%AB+%26+Ana+%3D+1%2B1&board_id=7&empty=", &why);
  ASSERT_TRUE(form) << why;
  EXPECT_EQ(*form->Find("username"), "Zo\xC3\xAB & Ana = 1+1");
  EXPECT_EQ(*form->Find("score"), "11110");
  EXPECT_EQ(*form->Find("empty"), "");
  EXPECT_EQ(form->Find("old_name"), nullptr);
  EXPECT_EQ(form->size(), 5u);
}

TEST(FormFields, AmbiguousFormsAreRefusedWhole) {
  for (const char* bad :
       {"a=1&a=2", "score=1&score=1", "a=%zz", "a=%4", "a=1%", "=5", "%61=1&a=2"}) {
    std::string why;
    EXPECT_FALSE(FormFields::Parse(bad, &why)) << bad;
    EXPECT_FALSE(why.empty());
  }
}

}  // namespace
}  // namespace sw::board
