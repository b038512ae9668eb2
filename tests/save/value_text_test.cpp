// Text forms of values and the rules for reading them back.
#include "save/value_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

namespace {

using namespace Core::Management;

TEST(ValueText, WrittenForms) {
  struct Case {
    SaveValue value;
    const char* text;
  };
  const Case cases[] = {
      {true, "True"},
      {false, "False"},
      {0, "0"},
      {-42, "-42"},
      {INT32_MIN, "-2147483648"},
      {1234567, "1234567"},
      {0.1f, "0.1"},
      {-2.5f, "-2.5"},
      {1e-10f, "1e-10"},
      {3.4028235e38f, "3.4028235e+38"},
      {std::string("a<b>&\"c"), "a<b>&\"c"},
  };
  for (const Case& c : cases) {
    // value() throws on an empty optional, so a value that is wrongly refused fails the test here.
    EXPECT_EQ(ValueToText(c.value).value(), c.text);
  }
  // NaN and infinity have no text form and give an empty optional, which matches ParseFloatText
  // refusing "nan" and "inf".
  EXPECT_FALSE(ValueToText(std::numeric_limits<float>::quiet_NaN()).has_value());
  EXPECT_FALSE(ValueToText(std::numeric_limits<float>::infinity()).has_value());
  EXPECT_FALSE(ValueToText(std::string("\xC3")).has_value());  // cut-off UTF-8
}

// The bits run from 1, the smallest denormal, to just below 0x7F800000, the pattern of infinity.
// That gives 200 finite values, each also tried with its sign flipped.
TEST(ValueText, EveryFloatTextReadsBackExactly) {
  // A spread of bit patterns, not just round decimals.
  for (std::uint32_t bits = 1; bits < 0x7F800000u; bits += 0x00A3F1C7u) {
    float f;
    std::memcpy(&f, &bits, sizeof f);
    for (float v : {f, -f}) {
      auto back = ParseFloatText(ValueToText(v).value());
      ASSERT_TRUE(back.has_value()) << bits;
      // Comparing bytes means the text must carry enough digits to restore every bit.
      EXPECT_EQ(std::memcmp(&*back, &v, sizeof v), 0) << bits;
    }
  }
}

TEST(ValueText, ReadingRules) {
  struct BoolCase {
    const char* text;
    // An empty optional means the text must be refused, which is not the same as reading false.
    std::optional<bool> value;
  };
  for (BoolCase c : {BoolCase{"True", true},
                     {"  fAlSe\n", false},
                     {"TRUE", true},
                     {"1", std::nullopt},
                     {"yes", std::nullopt},
                     {"", std::nullopt},
                     {"true x", std::nullopt}}) {
    // Two empty optionals compare equal and an empty one never equals a held value, so this one
    // check covers accepted and refused texts.
    EXPECT_EQ(ParseBoolText(c.text), c.value) << c.text;
  }
  struct IntCase {
    const char* text;
    std::optional<std::int32_t> value;
  };
  // Spaces around the number and a leading plus are accepted. 2147483648 is one above INT32_MAX
  // and must be refused, not wrapped to INT32_MIN.
  for (IntCase c : {IntCase{"5", 5},
                    {" -17 ", -17},
                    {"+8", 8},
                    {"2147483647", INT32_MAX},
                    {"-2147483648", INT32_MIN},
                    {"2147483648", std::nullopt},
                    {"99999999999999999999", std::nullopt},
                    {"1,000", std::nullopt},
                    {"abc", std::nullopt},
                    {"1.5", std::nullopt},
                    {"-", std::nullopt},
                    {"", std::nullopt}}) {
    EXPECT_EQ(ParseIntText(c.text), c.value) << c.text;
  }
  struct FloatCase {
    const char* text;
    std::optional<float> value;
  };
  for (FloatCase c : {FloatCase{"1.5", 1.5f},
                      {"-0.25", -0.25f},
                      {"+3", 3.0f},
                      {"2e3", 2000.0f},
                      {"1.5E-2", 0.015f},
                      {".5", 0.5f},
                      {"5.", 5.0f},
                      {" 7 ", 7.0f},
                      {"inf", std::nullopt},
                      {"nan", std::nullopt},
                      {"0x10", std::nullopt},
                      {"1e", std::nullopt},
                      {"1,5", std::nullopt},
                      {"1e99", std::nullopt},
                      {".", std::nullopt},
                      {"", std::nullopt}}) {
    // The match is exact: 1.5E-2 must give the same float as the literal 0.015f. 1e99 is too large
    // for a float and gives no value instead of infinity.
    EXPECT_EQ(ParseFloatText(c.text), c.value) << c.text;
  }
}

// A digit, hyphen or dot may stand inside a name but not start it. Letters beyond ASCII pass when
// their UTF-8 is whole: C3 A9 is accepted, a lone C3 is not.
TEST(ValueText, ElementNames) {
  for (const char* ok :
       {"soul_orbs", "i3_Unlocked", "_x", "a-b.c", "score_23", "\xC3\xA9t\xC3\xA9"}) {
    EXPECT_TRUE(IsValidElementName(ok)) << ok;
  }
  for (const char* bad : {"", "1abc", "-a", ".a", "a b", "ns:key", "a<b", "a&b", "\xC3"}) {
    EXPECT_FALSE(IsValidElementName(bad)) << bad;
  }
}

}  // namespace
