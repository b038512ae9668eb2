/*
 * Drives OptionReader through a small command line and checks the values it stores and the exact
 * text of its error messages. ReadAll is the one loop over the arguments: it asks for the next
 * argument, picks the reading call by name and hands over the field to fill. Mistakes aren't
 * returned by those calls; the reader keeps the first one, Next then ends the loop, and the tests
 * look at the error afterwards.
 */
#include "platform/cli/option_reader.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace sw::cli {
namespace {

// A small program's command line: --count N (1 to 9), --seed S, --name NAME (a or b), --path
// FILE, --empty-ok TEXT, --flag, --help (or -h), and words.
struct Read {
  // Optional, so that an option left out differs from one given as zero.
  std::optional<long> count;
  std::optional<uint64_t> seed;
  std::string name, path, any;
  bool flag = false;
  bool help = false;
  std::vector<std::string> words;
  std::string error;
};

Read ReadAll(std::vector<std::string> args) {
  Read r;
  OptionReader in(std::move(args));
  while (in.Next()) {
    // This is the option's full name: -h arrives here as --help, which is why ReadAll has no
    // branch for it and why --help followed by -h counts as given twice.
    const std::string& a = in.arg();
    if (a == "--count")
      in.WholeFromTo(1, 9, r.count);
    else if (a == "--seed")
      in.Count64(r.seed);
    else if (a == "--name")
      in.Choice([](const std::string& v) { return v == "a" || v == "b"; }, "a or b", r.name);
    else if (a == "--path")
      in.Value(r.path);
    else if (a == "--empty-ok")
      in.AnyValue(r.any);
    else if (a == "--flag")
      r.flag = true;
    else if (a == "--help")
      r.help = true;
    else if (!in.IsOption())
      r.words.push_back(a);
    else
      in.Unknown();
  }
  r.error = in.error();
  return r;
}

TEST(OptionReader, ReadsEachKindOfValue) {
  // The seed is the largest 64-bit unsigned value, and a lone dash is read as a word, not an
  // option.
  const Read r = ReadAll({"--count", "9", "--seed", "18446744073709551615", "--name", "b", "--path",
                          "x.json", "--empty-ok", "", "word", "--flag", "-"});
  ASSERT_EQ(r.error, "");
  EXPECT_EQ(r.count, 9);
  EXPECT_EQ(r.seed, 18446744073709551615u);
  EXPECT_EQ(r.name, "b");
  EXPECT_EQ(r.path, "x.json");
  EXPECT_EQ(r.any, "");
  EXPECT_TRUE(r.flag);
  EXPECT_EQ(r.words, (std::vector<std::string>{"word", "-"}));
  EXPECT_TRUE(ReadAll({"-h"}).help);
  // A value is the next argument whatever it looks like.
  EXPECT_EQ(ReadAll({"--path", "--flag"}).path, "--flag");
}

TEST(OptionReader, SaysTheFirstMistakeInOneLine) {
  struct Case {
    std::vector<std::string> args;
    std::string error;
  };
  // Both ends of each range are tried just outside: 0 and 10 for a range of 1 to 9, and one more
  // than the largest 64-bit number for the seed.
  const Case cases[] = {
      {{"--count", "0"}, "bad value for --count: '0' (expected a whole number from 1 to 9)"},
      {{"--count", "10"}, "bad value for --count: '10' (expected a whole number from 1 to 9)"},
      {{"--count", "3x"}, "bad value for --count: '3x' (expected a whole number from 1 to 9)"},
      {{"--count", "99999999999999999999"},
       "bad value for --count: '99999999999999999999' (expected a whole number from 1 to 9)"},
      {{"--seed", "-1"}, "bad value for --seed: '-1' (expected a whole number of at least 0)"},
      {{"--seed", "18446744073709551616"},
       "bad value for --seed: '18446744073709551616' (expected a whole number of at least 0)"},
      {{"--name", "c"}, "bad value for --name: 'c' (expected a or b)"},
      {{"--path", ""}, "bad value for --path: it is empty"},
      {{"--path"}, "--path needs a value"},
      {{"--empty-ok"}, "--empty-ok needs a value"},
      {{"--flag", "--flag"}, "--flag is given twice"},
      {{"--help", "-h"}, "--help is given twice"},
      // The first mistake stays: nothing after it is read.
      {{"--bogus", "--count", "0"}, "unknown option: --bogus (see --help)"},
      {{"--count", "0", "--bogus"},
       "bad value for --count: '0' (expected a whole number from 1 to 9)"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ReadAll(c.args).error, c.error) << testing::PrintToString(c.args);
}

TEST(OptionReader, WordsMayRepeatAndTheReadingStopsAtAMistake) {
  EXPECT_EQ(ReadAll({"w", "w"}).words, (std::vector<std::string>{"w", "w"}));
  // The second flag is the mistake, so the word after it isn't reached.
  const Read r = ReadAll({"--flag", "--flag", "after"});
  EXPECT_TRUE(r.words.empty());
}

}  // namespace
}  // namespace sw::cli
