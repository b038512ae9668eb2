// The store's heaviest moment in a run, the score board save at death: 24 text writes and 24
// reads on a store that already holds 40 keys. Its floor is what those calls cannot avoid: the
// 48 key derivations (one per encrypted write or read) and the 24 durable replaces of a file of
// the store's size (write, fsync, rename), beside it on the same disk. The "ratio" counter is
// store / floor, both measured in the same iteration. Target: at most 1.25.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>

#include "platform/crypto/openssl_primitives.h"
#include "platform/files/files.h"
#include "save/save_manager.h"

namespace {

using Core::Management::SaveManager;
using Clock = std::chrono::steady_clock;
double g_store_ms = 0, g_floor_ms = 0;

// The largest file under the folder: the store file.
std::filesystem::path StoreFile(const std::filesystem::path& folder) {
  std::filesystem::path best;
  std::uintmax_t size = 0;
  for (const auto& e : std::filesystem::recursive_directory_iterator(folder))
    if (e.is_regular_file() && e.file_size() >= size) {
      size = e.file_size();
      best = e.path();
    }
  return best;
}

// One durable replace of `path` with `bytes`: a temporary file written, flushed to the disk and
// renamed over it, as the store replaces its file.
bool DurableReplace(const std::filesystem::path& path, const std::string& bytes) {
  const std::string tmp = path.string() + ".floor";
  int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  bool ok = ::write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
  ok = ::fsync(fd) == 0 && ok;
  ok = ::close(fd) == 0 && ok;
  return ok && ::rename(tmp.c_str(), path.c_str()) == 0;
}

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
  // The floor's file: as large as the store file is once the 24 scores are in.
  for (int i = 0; i < 24; ++i)
    SaveManager::SetValue("score_" + std::to_string(i), "Player " + std::to_string(i) + " 17");
  const std::filesystem::path store = StoreFile(tmpl);
  if (store.empty()) {
    state.SkipWithError("the store wrote no file");
    return;
  }
  const std::string same_size(std::filesystem::file_size(store), 'x');
  const std::filesystem::path floor_file = store.parent_path() / "floor.sav";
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
    for (int i = 0; i < 24; ++i)
      if (!DurableReplace(floor_file, same_size)) {
        state.SkipWithError("the floor's file cannot be written");
        return;
      }
    auto t2 = Clock::now();
    store_s += std::chrono::duration<double>(t1 - t0).count();
    floor_s += std::chrono::duration<double>(t2 - t1).count();
    ++n;
  }
  state.counters["store_ms"] = 1e3 * store_s / n;
  state.counters["floor_ms"] = 1e3 * floor_s / n;
  state.counters["ratio"] = store_s / floor_s;
  g_store_ms = 1e3 * store_s / n;
  g_floor_ms = 1e3 * floor_s / n;
  sw::files::SetDataFolder({});
  std::filesystem::remove_all(tmpl);
}
BENCHMARK(BM_EndOfRunAgainstKeyDerivations)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  if (g_floor_ms > 0) {
    const double ratio = g_store_ms / g_floor_ms;
    std::printf(
        "end-of-run save: store %.2f ms / floor (48 key derivations + 24 durable replaces) %.2f ms "
        "= ratio %.3f (target <= 1.25) %s\n",
        g_store_ms, g_floor_ms, ratio, ratio <= 1.25 ? "ok" : "OVER");
  }
  return 0;
}
