/*
 * Builds small run reports, lets Summarize fold them into one summary, and searches the page that
 * ReportHtml makes of it as plain text. The HTML is not parsed, so the expected counts and
 * patterns hang on the exact markup, down to spacing and the order of attributes. A change to how
 * a chart is drawn can call for new figures here.
 */
#include "lab/report_html.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <set>

#include "lab/lab_summary.h"

namespace sw::lab {
namespace {

using nlohmann::json;

// Moves on by one character after a match, so overlapping matches count too: "aa" is found twice
// in "aaa".
size_t Count(const std::string& text, const std::string& what) {
  size_t n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

// Wave w lasts 20 + w seconds, and its shop offers the given card beside 1 and 2 and sells the
// given one. The transcendence comes in wave 2, so a run needs at least two waves to show it.
json RunReport(int final_wave, const char* cause, int card) {
  json waves = json::array();
  for (int w = 1; w <= final_wave; ++w)
    waves.push_back({{"wave", w},
                     {"seconds", 20 + w},
                     {"shop", {{"offered", {{card, 1, 2}}}, {"picked", card}}},
                     {"transcended", w == 2 ? json{"thundergod"} : json::array()}});
  return {{"end", "death"},
          {"final_wave", final_wave},
          {"death_cause", cause},
          {"transcendences", {"thundergod"}},
          {"waves", waves}};
}

TEST(ReportHtml, EveryChartIsInlineSvgAndNothingIsFetched) {
  // All three runs pass wave 2, which makes the transcendence's median 2. Cards 41 and 47 with the
  // 1 and 2 of every shop give the cards chart four rows.
  const json summary =
      Summarize({RunReport(3, "bomb", 41), RunReport(5, "cannon", 47), RunReport(4, "bomb", 41)},
                {{"policy", "skilled"}});
  const std::string html = ReportHtml(summary, {{41, "Will-o'-wisp"}, {47, "Tempest <storm>"}});
  EXPECT_EQ(html.rfind("<!DOCTYPE html>", 0), 0u);
  // Wave reached, runs alive, cards, transcendences, time per wave, causes of death.
  EXPECT_EQ(Count(html, "<svg "), 6u);
  EXPECT_EQ(Count(html, "</svg>"), 6u);
  EXPECT_EQ(Count(html, "no runs gave figures"), 0u);
  EXPECT_EQ(html.find("<script"), std::string::npos);
  // The only address is the SVG namespace; no link, image or style comes from outside.
  const std::regex address(R"((https?:)?//[^"\s]+)");
  for (auto it = std::sregex_iterator(html.begin(), html.end(), address);
       it != std::sregex_iterator(); ++it)
    EXPECT_EQ(it->str(), "http://www.w3.org/2000/svg");
  EXPECT_NE(html.find("Tempest &lt;storm&gt;"), std::string::npos) << "names are escaped";
  EXPECT_NE(html.find("Will-o&#39;-wisp"), std::string::npos);
  EXPECT_NE(html.find("thundergod"), std::string::npos);
  EXPECT_NE(html.find("median wave 2"), std::string::npos) << "the wave it came in";
  EXPECT_NE(html.find(">bomb<"), std::string::npos);
  EXPECT_NE(html.find("skilled"), std::string::npos);
  // One bar a wave reached (3, 4, 5), a dot a wave alive (1 to 5).
  EXPECT_EQ(Count(html, "<rect x=\"") - Count(html, "<rect x=\"0\""), 3u + 4u + 2u + 1u)
      << "histogram bars, card rows (41, 47 and the 1 and 2 beside them), cause rows and the "
         "transcendence row";
}

// The cards chart names every card (by its id only where the data has no name), one row each:
// no two labels share a line, however close the cards' figures are.
TEST(ReportHtml, TheCardsChartNamesEachCardOnARowOfItsOwn) {
  // The runs differ in nothing but the card, so many rows have equal figures, the case in which
  // labels would collide if their place came from the figures.
  std::vector<json> runs;
  for (int card : {0, 1, 2, 3, 4, 5, 6, 7}) runs.push_back(RunReport(4, "bomb", card));
  std::map<int, std::string> names;
  for (int card = 0; card < 7; ++card) names[card] = "Card number " + std::to_string(card);
  const std::string html = ReportHtml(Summarize(runs, json::object()), names);
  const size_t start = html.find("<h2>Cards</h2>");
  // When the heading is missing, start is npos and this search gives npos too. The assertion must
  // still come before substr, which throws on such a start.
  const size_t end = html.find("</svg>", start);
  ASSERT_NE(start, std::string::npos);
  const std::string chart = html.substr(start, end - start);
  // The pattern contains )" and so needs the re delimiter to keep the raw string open. Its groups
  // are x, y and the label's text.
  const std::regex label(R"re(<text x="([0-9.]+)" y="([0-9.]+)" text-anchor="end" font-size="12">([^<]*)</text>)re");
  std::set<std::string> seen;
  std::vector<double> ys;
  for (auto it = std::sregex_iterator(chart.begin(), chart.end(), label);
       it != std::sregex_iterator(); ++it) {
    seen.insert((*it)[3].str());
    ys.push_back(std::stod((*it)[2].str()));
  }
  // Card 7 was left out of names, so its id stands in.
  std::set<std::string> wanted = {"card 7"};
  for (const auto& [id, name] : names) wanted.insert(name);
  EXPECT_EQ(seen, wanted);
  std::sort(ys.begin(), ys.end());
  for (size_t i = 1; i < ys.size(); ++i) EXPECT_GE(ys[i] - ys[i - 1], 14) << "rows apart";
  // Cards 0 and 3 to 7 are each offered in the 4 waves of one run and picked every time: 4 of 4.
  // Cards 1 and 2 are offered in all the runs, so their share is lower.
  EXPECT_NE(chart.find("100.0 % of 4 offered; mean wave 4 (1 run)"), std::string::npos);
}

TEST(ReportHtml, NoRunsStillDrawsEveryChartSayingSo) {
  const std::string html = ReportHtml(Summarize({}, json::object()), {});
  EXPECT_EQ(Count(html, "<svg "), 6u);
  EXPECT_EQ(Count(html, "no runs gave figures"), 6u);
}

TEST(ReportHtml, EscapesEveryMarkupCharacter) {
  // The ampersand comes out as a single &amp; and the other entities stay whole, so nothing is
  // escaped twice.
  EXPECT_EQ(EscapeHtml(R"(<a href="x">&'</a>)"),
            "&lt;a href=&quot;x&quot;&gt;&amp;&#39;&lt;/a&gt;");
}

}  // namespace
}  // namespace sw::lab
