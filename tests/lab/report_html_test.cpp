/*
 * Builds small run reports, passes them through Summarize and ReportHtml, and searches the
 * resulting page as plain text. The expected counts follow from the made-up runs, so changing a
 * wave, cause or card there changes the figures asserted. A summary of no runs must still give a
 * page with all six charts.
 */
#include "lab/report_html.h"

#include <gtest/gtest.h>

#include <regex>

#include "lab/lab_summary.h"

namespace sw::lab {
namespace {

using nlohmann::json;

size_t Count(const std::string& text, const std::string& what) {
  size_t n = 0;
  // Moving on by one character, not by the match's length, counts overlapping matches too.
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

// The transcendence falls in wave 2 alone, so final_wave has to be at least 2 for the waves to
// agree with the run's own list.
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
  // Final waves 3, 5 and 4 make three histogram bars, bomb and cannon two cause rows, and
  // thundergod one more: the six rectangles counted at the end, where those starting at x 0 are
  // left out.
  const json summary =
      Summarize({RunReport(3, "bomb", 41), RunReport(5, "cannon", 47), RunReport(4, "bomb", 41)},
                {{"policy", "skilled"}});
  const std::string html = ReportHtml(summary, {{41, "Will-o'-wisp"}, {47, "Tempest <storm>"}});
  // Searching backwards from position 0 can match only at the very start, so this is a prefix
  // test.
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
  EXPECT_EQ(Count(html, "<rect x=\"") - Count(html, "<rect x=\"0\""), 3u + 2u + 1u)
      << "histogram bars, cause rows and the transcendence row";
}

TEST(ReportHtml, NoRunsStillDrawsEveryChartSayingSo) {
  const std::string html = ReportHtml(Summarize({}, json::object()), {});
  EXPECT_EQ(Count(html, "<svg "), 6u);
  EXPECT_EQ(Count(html, "no runs gave figures"), 6u);
}

TEST(ReportHtml, EscapesEveryMarkupCharacter) {
  EXPECT_EQ(EscapeHtml(R"(<a href="x">&'</a>)"),
            "&lt;a href=&quot;x&quot;&gt;&amp;&#39;&lt;/a&gt;");
}

}  // namespace
}  // namespace sw::lab
