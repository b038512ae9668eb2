// Reading every value of a large store, as the save tool's list and export do: 10,000 plain
// keys. Its floor is one load of the file, which a whole-store read cannot avoid; the "ratio"
// counter is read-all / load, both measured in the same iteration. Target: at most 3. A read
// that loaded the file again for every key would be thousands of times the floor.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <pugixml.hpp>
#include <string>

#include "platform/files/files.h"
#include "save/save_manager.h"
#include "save/store_document.h"

namespace {

using Core::Management::SaveManager;
using Clock = std::chrono::steady_clock;

void BM_ReadAllAgainstOneLoad(benchmark::State& state) {
  std::string tmpl = (std::filesystem::temp_directory_path() / "spellwave-bench-XXXXXX").string();
  if (::mkdtemp(tmpl.data()) == nullptr) {
    state.SkipWithError("no temporary folder");
    return;
  }
  sw::files::SetDataFolder(tmpl);
  SaveManager::ResetState();
  std::vector<Core::Management::SctValue> values;
  for (int i = 0; i < 10000; ++i)
    values.push_back({"key_" + std::to_string(i), "value " + std::to_string(i)});
  SaveManager::SetValues(values, SaveManager::DefaultPath(), false);
  const std::string file = SaveManager::DefaultPath().ToString();

  double read_s = 0, floor_s = 0;
  int n = 0;
  for (auto _ : state) {
    auto t0 = Clock::now();
    std::size_t found = 0;
    for (const auto& entry : SaveManager::GetFileEntries(SaveManager::DefaultPath()))
      found += SaveManager::ReadFileEntry(entry, "").value.has_value() ? 1 : 0;
    benchmark::DoNotOptimize(found);
    auto t1 = Clock::now();
    pugi::xml_document doc;
    std::string error;
    benchmark::DoNotOptimize(Core::Management::LoadStoreDocument(file, doc, error));
    auto t2 = Clock::now();
    if (found != values.size()) state.SkipWithError("a value did not read");
    read_s += std::chrono::duration<double>(t1 - t0).count();
    floor_s += std::chrono::duration<double>(t2 - t1).count();
    ++n;
  }
  state.counters["read_all_ms"] = 1e3 * read_s / n;
  state.counters["load_ms"] = 1e3 * floor_s / n;
  state.counters["ratio"] = read_s / floor_s;
  sw::files::SetDataFolder({});
  std::filesystem::remove_all(tmpl);
}
BENCHMARK(BM_ReadAllAgainstOneLoad)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
