/*
 * Checks how the reports of many runs are condensed into one summary. Small builders make the JSON
 * of a wave and of a shop, and Fixture combines them into four runs whose totals can be worked out
 * by hand. Most tests summarize those same runs and look at different sections, so changing one
 * run shifts expected numbers in several tests. The last test feeds in no runs and malformed ones.
 */
#include "lab/lab_summary.h"

#include <gtest/gtest.h>

namespace sw::lab {
namespace {

using nlohmann::json;

// The shop and transcended keys are left out altogether when their argument is null, so the
// summary also meets waves without them. The budget and the kill count are fixed fillers that the
// expectations here do not use.
json Wave(int wave, double seconds, json shop = nullptr, json transcended = nullptr) {
  json w = {{"wave", wave},
            {"budget", 10},
            {"spawned", json::object()},
            {"killed", 1},
            {"seconds", seconds}};
  if (!shop.is_null()) w["shop"] = shop;
  if (!transcended.is_null()) w["transcended"] = transcended;
  return w;
}

// offered is a list of lists, one for each filling of the shop, so a reroll adds a second inner
// list.
json Shop(json offered, json picked) {
  // nlohmann::json turns a braced list of pairs that each start with a string into an object, not
  // an array.
  return {{"offered", offered}, {"picked", picked}};
}

// Four runs: two die early to different causes, one later with a transcendence, one stops at
// the wave asked for.
std::vector<json> Fixture() {
  // The final waves are 2, 3, 3 and 4. The first shop of the second run has two fillings, which is
  // what tests the counting of rerolls.
  return {
      {{"end", "death"},
       {"final_wave", 2},
       {"death_cause", "weak_ranged"},
       {"transcendences", json::array()},
       {"waves", {Wave(1, 30, Shop({{40, 41, 42}}, 41)), Wave(2, 5)}}},
      {{"end", "death"},
       {"final_wave", 3},
       {"death_cause", "bomb"},
       {"transcendences", {"thundergod"}},
       {"waves",
        {Wave(1, 20, Shop({{40, 41, 42}, {43, 44, 45}}, 44)),
         Wave(2, 40, Shop({{41, 47, 48}}, 41), {"thundergod"}), Wave(3, 7)}}},
      {{"end", "death"},
       {"final_wave", 3},
       {"death_cause", "bomb"},
       {"transcendences", json::array()},
       {"waves", {Wave(1, 25, Shop({{42, 43, 44}}, 42)), Wave(2, 30), Wave(3, 1)}}},
      {{"end", "waves"},
       {"final_wave", 4},
       {"death_cause", nullptr},
       {"transcendences", {"thundergod", "vampire"}},
       {"waves",
        {Wave(1, 25, Shop({{41, 2, 3}}, 41)), Wave(2, 30), Wave(3, 20, nullptr, {"thundergod"}),
         Wave(4, 50, nullptr, {"vampire"})}}},
  };
}

// Returns a reference into the list, so the list must outlive the result. If nothing matches, the
// test is marked as failed but goes on.
const json& ById(const json& list, const char* key, const json& value) {
  for (const json& e : list)
    if (e[key] == value) return e;
  // Static, so that the returned reference stays valid after the function ends.
  static const json none;
  ADD_FAILURE() << "no " << key << " " << value;
  return none;
}

TEST(LabSummary, MedianOfOddEvenAndNoValues) {
  struct Case {
    std::vector<double> values;
    double median;
  };
  // The values are unsorted on purpose. For an even count the two middle ones are averaged: 1, 2,
  // 3, 4 gives 2.5. No values gives 0.
  for (const Case& c : {Case{{3, 1, 2}, 2}, Case{{4, 1, 3, 2}, 2.5}, Case{{7}, 7}, Case{{}, 0}})
    EXPECT_DOUBLE_EQ(Median(c.values), c.median);
}

// The mean is (2 + 3 + 3 + 4) / 4 = 3. A run counts as alive in the wave it dies in, so wave 2
// still has a share of 1.0, wave 3 has 3 of 4 and wave 4 has 1 of 4.
TEST(LabSummary, TheWaveReachedAndTheRunsAliveAtEachWave) {
  const json s = Summarize(Fixture(), {{"policy", "simple"}});
  EXPECT_EQ(s["setup"]["policy"], "simple");
  EXPECT_EQ(s["runs"], 4);
  EXPECT_DOUBLE_EQ(s["wave"]["median"].get<double>(), 3);
  EXPECT_DOUBLE_EQ(s["wave"]["mean"].get<double>(), 3);
  EXPECT_EQ(s["wave"]["min"], 2);
  EXPECT_EQ(s["wave"]["max"], 4);
  EXPECT_EQ(s["wave"]["reached_60"], 0);
  EXPECT_EQ(s["wave"]["histogram"],
            json::parse(R"([{"wave":2,"runs":1},{"wave":3,"runs":2},{"wave":4,"runs":1}])"));
  EXPECT_EQ(s["alive"], json::parse(R"([{"wave":1,"share":1.0},{"wave":2,"share":1.0},
                                        {"wave":3,"share":0.75},{"wave":4,"share":0.25}])"));
}

TEST(LabSummary, CardsArePickedPerShopOfferAndRatedByTheirRunsWave) {
  const json cards = Summarize(Fixture(), json::object())["cards"];
  // 41: offered in four shops (a reroll in the same shop counts once), bought in three, by
  // runs that reached 2, 3 and 4.
  const json& c41 = ById(cards, "id", 41);
  EXPECT_EQ(c41["offered"], 4);
  EXPECT_EQ(c41["picked"], 3);
  // Bought in 3 of 4 offers, and the mean wave is (2 + 3 + 4) / 3 = 3.
  EXPECT_DOUBLE_EQ(c41["pick_rate"].get<double>(), 0.75);
  EXPECT_EQ(c41["runs"], 3);
  EXPECT_DOUBLE_EQ(c41["mean_wave"].get<double>(), 3);
  const json& c40 = ById(cards, "id", 40);
  EXPECT_EQ(c40["offered"], 2);
  EXPECT_EQ(c40["picked"], 0);
  // A card that was never bought has no runs to average, so its mean is null rather than 0.
  EXPECT_TRUE(c40["mean_wave"].is_null());
  // Offered in two shops, once only through a reroll, and bought in one of them.
  EXPECT_DOUBLE_EQ(ById(cards, "id", 44)["pick_rate"].get<double>(), 0.5);
}

TEST(LabSummary, TranscendencesTimesAndDeaths) {
  const json s = Summarize(Fixture(), json::object());
  const json& thunder = ById(s["transcendences"], "flag", "thundergod");
  EXPECT_EQ(thunder["runs"], 2);
  EXPECT_DOUBLE_EQ(thunder["share"].get<double>(), 0.5);
  // Granted in wave 2 of one run and wave 3 of another, so the median is 2.5.
  EXPECT_DOUBLE_EQ(thunder["median_wave"].get<double>(), 2.5);
  EXPECT_EQ(thunder["first_wave"], 2);
  EXPECT_EQ(ById(s["transcendences"], "flag", "vampire")["median_wave"], 4);
  // The wave a run died in is left out of the times; the last wave of a run that stopped
  // there by request is whole.
  const json& w1 = ById(s["wave_seconds"], "wave", 1);
  EXPECT_EQ(w1["runs"], 4);
  // All four runs got past wave 1: (30 + 20 + 25 + 25) / 4 = 25. Wave 2 has only three runs
  // because the first run died there.
  EXPECT_DOUBLE_EQ(w1["mean_seconds"].get<double>(), 25);
  EXPECT_EQ(ById(s["wave_seconds"], "wave", 2)["runs"], 3);
  EXPECT_DOUBLE_EQ(ById(s["wave_seconds"], "wave", 4)["mean_seconds"].get<double>(), 50);
  // The run that stopped by request has a null cause and adds no entry here; it appears only under
  // the ends.
  EXPECT_EQ(s["deaths"],
            json::parse(R"([{"cause":"bomb","runs":2},{"cause":"weak_ranged","runs":1}])"));
  EXPECT_EQ(s["ends"], json::parse(R"({"death":3,"waves":1})"));
}

TEST(LabSummary, NoRunsAndDamagedReportsGiveZerosNotACrash) {
  const json none = Summarize({}, json::object());
  EXPECT_EQ(none["runs"], 0);
  EXPECT_TRUE(none["alive"].empty());
  EXPECT_DOUBLE_EQ(none["wave"]["median"].get<double>(), 0);
  // The three reports are an empty object, one with wrong types, and one with a usable final wave
  // but broken waves. All three count as runs, and the usable 5 still becomes the maximum.
  const json odd = Summarize({json::object(),
                              {{"final_wave", "x"}, {"waves", 3}},
                              {{"final_wave", 5}, {"waves", {1, {{"shop", 7}}}}}},
                             json::object());
  EXPECT_EQ(odd["runs"], 3);
  EXPECT_EQ(odd["wave"]["max"], 5);
  EXPECT_TRUE(odd["cards"].empty());
}

}  // namespace
}  // namespace sw::lab
