/*
 * Boils the run reports down to one JSON summary. A single pass over the runs fills ordered maps
 * keyed by wave, card id, flag name or cause, and the second half of Summarize turns those maps
 * into lists. Reports are read through small helpers that fall back on a default where a key is
 * missing or has the wrong type, so an incomplete report still counts as a run. Because the maps
 * are sorted by key, the lists come out in key order, apart from the deaths, which are sorted by
 * count.
 */
#include "lab/lab_summary.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <string>

namespace sw::lab {
namespace {

using nlohmann::json;

// Shares and means to four places: enough for the charts, short in the file.
double Round(double v) {
  // Two of three runs is 0.66666..., scaled to 6666.67, rounded to 6667 and stored as 0.6667.
  return std::round(v * 10000) / 10000;
}

double Mean(const std::vector<double>& v) {
  // An empty list would otherwise give 0 / 0, which JSON cannot hold as a number.
  if (v.empty()) return 0;
  double sum = 0;
  for (double x : v) sum += x;
  return sum / static_cast<double>(v.size());
}

int IntOr(const json& j, const char* key, int fallback) {
  // find on a JSON value that is not an object gives end(), so a malformed entry yields the
  // fallback as well. A number written as 12.0 is not an integer here and also falls back.
  const auto it = j.find(key);
  return it != j.end() && it->is_number_integer() ? it->get<int>() : fallback;
}

std::string TextOr(const json& j, const char* key, const std::string& fallback) {
  const auto it = j.find(key);
  return it != j.end() && it->is_string() ? it->get<std::string>() : fallback;
}

// Returns a reference into the report, so it must not outlive `run`. The static empty array gives
// runs without a wave list something lasting to refer to.
const json& WavesOf(const json& run) {
  static const json none = json::array();
  const auto it = run.find("waves");
  return it != run.end() && it->is_array() ? *it : none;
}

}  // namespace

// Takes its own copy because sorting reorders it. For 10, 20, 24, 30 the middle two sit at indexes
// 1 and 2, which gives 22.
double Median(std::vector<double> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  const size_t n = values.size();
  return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

json Summarize(const std::vector<json>& runs, const json& setup) {
  json out;
  out["setup"] = setup;
  out["runs"] = runs.size();

  std::vector<double> reached;
  std::map<int, int> histogram;
  struct Card {
    int offered = 0;                // shops that showed it
    int picked = 0;                 // shops it was bought in
    std::vector<double> run_waves;  // the wave reached by each run that bought it
  };
  std::map<int, Card> cards;
  struct Flag {
    std::vector<double> at;  // the wave it came in, one a run
  };
  std::map<std::string, Flag> flags;
  std::map<int, std::vector<double>> seconds;
  std::map<std::string, int> deaths;
  std::map<std::string, int> ends;

  for (const json& run : runs) {
    // A report without a final wave counts as wave 0, so it still has its place in the histogram
    // and in the shares.
    const int final_wave = IntOr(run, "final_wave", 0);
    const std::string end = TextOr(run, "end", "unknown");
    reached.push_back(final_wave);
    histogram[final_wave] += 1;
    ends[end] += 1;
    if (end == "death") deaths[TextOr(run, "death_cause", "unknown")] += 1;

    const json& waves = WavesOf(run);
    // Both sets last for one run: a card bought in three shops adds this run's final wave once to
    // its mean, and a flag listed again later keeps the wave where it first appeared.
    std::set<int> bought;
    std::set<std::string> seen_flags;
    for (size_t i = 0; i < waves.size(); ++i) {
      const json& w = waves[i];
      if (!w.is_object()) continue;
      const int number = IntOr(w, "wave", 0);
      // The last wave of a run cut short was not fought to its end: its time says nothing.
      const bool whole = i + 1 < waves.size() || end == "waves";
      if (whole && w.contains("seconds") && w["seconds"].is_number())
        seconds[number].push_back(w["seconds"].get<double>());
      if (const auto shop = w.find("shop"); shop != w.end() && shop->is_object()) {
        // One shop can hold several fillings. The set merges them, so a card shown in two fillings
        // of a shop counts as one offer.
        std::set<int> shown;
        if (const auto offered = shop->find("offered");
            offered != shop->end() && offered->is_array())
          for (const json& filling : *offered)
            if (filling.is_array())
              for (const json& id : filling)
                if (id.is_number_integer()) shown.insert(id.get<int>());
        for (int id : shown) cards[id].offered += 1;
        if (const auto picked = shop->find("picked");
            picked != shop->end() && picked->is_number_integer()) {
          const int id = picked->get<int>();
          cards[id].picked += 1;
          // A pick that no filling listed is counted as offered too, which keeps picked from
          // exceeding offered and the pick rate at 1 or below.
          if (!shown.count(id)) cards[id].offered += 1;
          bought.insert(id);
        }
      }
      if (const auto t = w.find("transcended"); t != w.end() && t->is_array())
        for (const json& flag : *t)
          if (flag.is_string() && seen_flags.insert(flag.get<std::string>()).second)
            flags[flag.get<std::string>()].at.push_back(number);
    }
    // Reports that list the transcendences only for the whole run: the wave is not known.
    if (const auto t = run.find("transcendences"); t != run.end() && t->is_array())
      for (const json& flag : *t)
        if (flag.is_string() && seen_flags.insert(flag.get<std::string>()).second)
          flags[flag.get<std::string>()];
    for (int id : bought) cards[id].run_waves.push_back(final_wave);
  }

  const double n = static_cast<double>(runs.size());
  json wave;
  wave["median"] = Median(reached);
  wave["mean"] = Round(Mean(reached));
  wave["min"] = reached.empty() ? 0 : *std::min_element(reached.begin(), reached.end());
  wave["max"] = reached.empty() ? 0 : *std::max_element(reached.begin(), reached.end());
  // Counts the runs that ended at wave `w` or later; the wave 60 figures and the alive curve both
  // rest on it.
  const auto at_least = [&](int w) {
    return static_cast<int>(
        std::count_if(reached.begin(), reached.end(), [w](double r) { return r >= w; }));
  };
  wave["reached_60"] = at_least(60);
  wave["reached_60_share"] = n > 0 ? Round(at_least(60) / n) : 0.0;
  json hist = json::array();
  for (const auto& [w, count] : histogram) hist.push_back({{"wave", w}, {"runs", count}});
  wave["histogram"] = hist;
  out["wave"] = wave;

  // Alive at a wave: the share of runs that fought it.
  json alive = json::array();
  if (!reached.empty()) {
    // The curve starts at the lowest wave that a run lists first or ended on. Two runs that began
    // at 1 and ended on 3 and 5 give the shares 1, 1, 1, 0.5, 0.5 for waves 1 to 5.
    int first = static_cast<int>(*std::min_element(reached.begin(), reached.end()));
    for (const json& run : runs) {
      const json& waves = WavesOf(run);
      if (!waves.empty() && waves[0].is_object())
        first = std::min(first, IntOr(waves[0], "wave", first));
    }
    const int last = wave["max"].get<int>();
    for (int w = std::max(first, 1); w <= last; ++w)
      alive.push_back({{"wave", w}, {"share", Round(at_least(w) / n)}});
  }
  out["alive"] = alive;

  json card_list = json::array();
  // A card that was offered but not bought gets a null mean_wave rather than 0, so a reader can
  // tell "no figure" from a low one.
  for (const auto& [id, c] : cards)
    card_list.push_back(
        {{"id", id},
         {"offered", c.offered},
         {"picked", c.picked},
         {"pick_rate", c.offered ? Round(double(c.picked) / c.offered) : 0.0},
         {"runs", c.run_waves.size()},
         {"mean_wave", c.run_waves.empty() ? json() : json(Round(Mean(c.run_waves)))}});
  out["cards"] = card_list;

  json flag_list = json::array();
  for (const auto& [name, f] : flags) {
    const int count =
        static_cast<int>(std::count_if(runs.begin(), runs.end(), [&](const json& run) {
          const auto t = run.find("transcendences");
          return t != run.end() && t->is_array() &&
                 std::find(t->begin(), t->end(), json(name)) != t->end();
        }));
    // A report can name a flag under its waves, under the whole run, or both. Taking the larger
    // tally instead of the sum keeps a run that does both from counting twice.
    const int runs_with = std::max(count, static_cast<int>(f.at.size()));
    flag_list.push_back(
        {{"flag", name},
         {"runs", runs_with},
         {"share", n > 0 ? Round(runs_with / n) : 0.0},
         {"median_wave", f.at.empty() ? json() : json(Median(f.at))},
         {"first_wave",
          f.at.empty() ? json() : json(*std::min_element(f.at.begin(), f.at.end()))}});
  }
  out["transcendences"] = flag_list;

  json time = json::array();
  for (const auto& [w, s] : seconds)
    time.push_back({{"wave", w},
                    {"runs", s.size()},
                    {"mean_seconds", Round(Mean(s))},
                    {"median_seconds", Round(Median(s))}});
  out["wave_seconds"] = time;

  json death_list = json::array();
  for (const auto& [cause, count] : deaths)
    death_list.push_back({{"cause", cause}, {"runs", count}});
  // std::sort is not stable, so causes with equal counts come in no promised order.
  std::sort(death_list.begin(), death_list.end(), [](const json& a, const json& b) {
    return a["runs"].get<int>() > b["runs"].get<int>();
  });
  out["deaths"] = death_list;
  out["ends"] = ends;
  return out;
}

}  // namespace sw::lab
