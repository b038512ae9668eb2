// spellwave-lab: the balance lab. Runs the game's built-in player headless over many seeds, J
// runs at a time, and writes what came of them: every run's report (runs.jsonl), the figures
// (summary.json) and a page of charts (report.html).
//
//   spellwave-lab --runs N [--jobs J] [--seed S] [--start-wave W] [--waves N] [--policy NAME]
//                 [--upgrades FILE] --out DIR
//
// Exit status: 0 done, 1 a run failed or an output could not be written, 2 bad arguments,
// 130 or 143 interrupted (the finished runs are summed up all the same).
#include <unistd.h>

#include <filesystem>
#include <iostream>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "game/interrupt.h"
#include "lab/lab_options.h"
#include "lab/lab_runner.h"
#include "lab/lab_summary.h"
#include "lab/report_html.h"
#include "lab/upgrade_levels.h"
#include "platform/files/files.h"
#include "platform/files/output_stream.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

fs::path OwnProgram(const char* argv0) {
  std::error_code ec;
  fs::path self = fs::read_symlink("/proc/self/exe", ec);
  return ec ? fs::absolute(argv0) : self;
}

// The card names of the game's data, to label the charts; none when it cannot be read.
std::map<int, std::string> CardNames() {
  std::map<int, std::string> names;
  std::string text;
  if (!sw::files::ReadFile(sw::files::GameDataPath("items.json"), text)) return names;
  const json items = json::parse(text, nullptr, false);
  if (!items.is_object() || !items.contains("cards") || !items["cards"].is_array()) return names;
  for (const json& c : items["cards"])
    if (c.is_object() && c.contains("id") && c["id"].is_number_integer() && c.contains("name") &&
        c["name"].is_string())
      names[c["id"].get<int>()] = c["name"].get<std::string>();
  return names;
}

int Usage(const std::string& reason) {
  std::cerr << "spellwave-lab: " << reason << "\n";
  return 2;
}

// `status`, or 1 when what the lab printed on standard output did not all arrive.
int Printed(int status) {
  std::string why;
  if (sw::files::FlushedWhole(std::cout, "standard output", &why)) return status;
  std::cerr << "spellwave-lab: " << why << "\n";
  return status == 0 ? 1 : status;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace sw::lab;
  const LabParse parsed = ParseLabOptions(std::vector<std::string>(argv + 1, argv + argc));
  if (!parsed.ok()) return Usage(parsed.error);
  const LabOptions& o = parsed.options;
  if (o.help) {
    std::cout << LabUsage();
    return Printed(0);
  }
  if (o.version) {
    std::cout << "spellwave-lab " << SPELLWAVE_VERSION << "\n";
    return Printed(0);
  }
  // Every run would refuse a data folder that lacks a file: said once, here.
  if (const std::string missing = sw::files::CheckGameDataFolder(); !missing.empty()) {
    std::cerr << "spellwave-lab: " << missing << "\n";
    return 1;
  }
  UpgradeLevels levels;
  if (!o.upgrades.empty()) {
    std::string why;
    if (!LoadUpgradeLevels(o.upgrades, levels, why))
      return Usage("--upgrades " + o.upgrades + " " + why);
  }
  std::string why;
  if (!sw::files::CreateFolder(o.out, &why)) return Usage("cannot use --out " + o.out + ": " + why);

  const fs::path self = OwnProgram(argv[0]);
  sw::files::SetSystemFolders(sw::files::DataFolder(), self.parent_path());
  sw::game::CatchInterrupts();

  const fs::path out = o.out;
  LabRunner runner(o, levels, GameProgram(self), out / "runs.jsonl");
  LabOutcome outcome;
  if (!runner.Run(
          outcome, [] { return sw::game::InterruptSignal() != 0; }, why)) {
    std::cerr << "spellwave-lab: " << why << "\n";
    return 1;
  }

  json setup = {{"policy", o.policy.empty() ? "simple" : o.policy},
                {"seed", o.seed},
                {"start_wave", o.start_wave.value_or(1)},
                {"upgrades", levels}};
  if (o.waves) setup["waves"] = *o.waves;
  json summary = Summarize(outcome.reports, setup);
  summary["interrupted"] = outcome.interrupted;
  summary["asked"] = o.runs;
  summary["failures"] = outcome.failures;
  int status = 0;
  if (!sw::files::WriteFileAtomic(out / "summary.json", summary.dump(2) + "\n", &why) ||
      !sw::files::WriteFileAtomic(out / "report.html", ReportHtml(summary, CardNames()), &why)) {
    std::cerr << "spellwave-lab: " << why << "\n";
    status = 1;
  }
  std::cerr << "spellwave-lab: " << outcome.reports.size() << " runs, median wave "
            << summary["wave"]["median"].get<double>() << ", "
            << summary["wave"]["reached_60"].get<int>() << " reached wave 60";
  if (!outcome.failures.empty()) std::cerr << ", " << outcome.failures.size() << " failed";
  std::cerr << "; written to " << out.string() << "\n";
  if (outcome.interrupted) return 128 + sw::game::InterruptSignal();
  if (!outcome.failures.empty()) status = 1;
  return Printed(status);
}
