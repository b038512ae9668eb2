// The store's heaviest moment in a run, the score board save at death: 24 text writes and 24
// reads on a store that already holds 40 keys. Its floor is the 48 key derivations those
// calls cannot avoid (one per encrypted write or read); the "ratio" counter is store / floor,
// both measured in the same iteration. Target: at most 1.25.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <array>
#include <chrono>
#include <filesystem>
#include <string>

#include "platform/crypto/openssl_primitives.h"
#include "platform/files/files.h"
#include "save/save_manager.h"

namespace {

using Core::Management::SaveManager;
using Clock = std::chrono::steady_clock;

void BM_EndOfRunAgainstKeyDerivations(benchmark::State& state) {
  std::string tmpl = (std::filesystem::temp_directory_path() / "spellwave-bench-XXXXXX").string();
  if (::mkdtemp(tmpl.data()) == nullptr) {
    state.SkipWithError("no temporary folder");
    return;
  }
  sw::files::SetDataFolder(tmpl);
  SaveManager::ResetState();
  std::vector<Core::Management::SctValue> base;
  for (int i = 0; i < 40; ++i) base.push_back({"setting_" + std::to_string(i), i});
  SaveManager::SetValues(base);

  std::array<std::uint8_t, 32> salt{}, key{};
  double store_s = 0, floor_s = 0;
  int n = 0;
  for (auto _ : state) {
    auto t0 = Clock::now();
    for (int i = 0; i < 24; ++i) {
      SaveManager::SetValue("score_" + std::to_string(i), "Player " + std::to_string(i) + " 17");
    }
    for (int i = 0; i < 24; ++i) {
      benchmark::DoNotOptimize(SaveManager::GetValue("score_" + std::to_string(i), ""));
    }
    auto t1 = Clock::now();
    for (int i = 0; i < 48; ++i) {
      salt[0] = static_cast<std::uint8_t>(i);
      sw::crypto::Pbkdf2HmacSha1("StandardPhrase1", salt, SaveManager::DerivationIterations, key);
      benchmark::DoNotOptimize(key);
    }
    auto t2 = Clock::now();
    store_s += std::chrono::duration<double>(t1 - t0).count();
    floor_s += std::chrono::duration<double>(t2 - t1).count();
    ++n;
  }
  state.counters["store_ms"] = 1e3 * store_s / n;
  state.counters["pbkdf2x48_ms"] = 1e3 * floor_s / n;
  state.counters["ratio"] = store_s / floor_s;
  sw::files::SetDataFolder({});
  std::filesystem::remove_all(tmpl);
}
BENCHMARK(BM_EndOfRunAgainstKeyDerivations)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
