// Throughput of the 256-bit-block Rijndael in CBC mode against OpenSSL's AES-256-CBC on the
// same buffer, in one run. Target: within 3 times (the "ratio" counters, ours / OpenSSL).
#include <benchmark/benchmark.h>
#include <openssl/evp.h>

#include <array>
#include <chrono>
#include <vector>

#include "platform/crypto/rijndael256.h"

namespace {

using Clock = std::chrono::steady_clock;
// A whole number of both 16-byte AES blocks and 32-byte Rijndael blocks.
constexpr std::size_t kBytes = 64 * 1024;

// Times one whole call, context and key setup included. With padding off and an input of whole
// 16-byte blocks, the update writes everything, so no final call is needed. The output must be at
// least as long as the input, and AES reads only the first 16 bytes of iv.
double OpenSslCbc(bool encrypt, const std::vector<std::uint8_t>& in, std::vector<std::uint8_t>& out,
                  const std::array<std::uint8_t, 32>& key, const std::array<std::uint8_t, 32>& iv) {
  auto t0 = Clock::now();
  EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
  EVP_CipherInit_ex(ctx, EVP_aes_256_cbc(), nullptr, key.data(), iv.data(), encrypt ? 1 : 0);
  EVP_CIPHER_CTX_set_padding(ctx, 0);
  int len = 0;
  EVP_CipherUpdate(ctx, out.data(), &len, in.data(), static_cast<int>(in.size()));
  EVP_CIPHER_CTX_free(ctx);
  return std::chrono::duration<double>(Clock::now() - t0).count();
}

void Run(benchmark::State& state, bool encrypt) {
  std::array<std::uint8_t, 32> key{}, iv{};
  for (std::size_t i = 0; i < 32; ++i)
    key[i] = static_cast<std::uint8_t>(i * 7), iv[i] = static_cast<std::uint8_t>(i);
  // 65,535 bytes plus one padding byte give exactly kBytes of cipher text; a full 65,536 would add
  // another 32-byte block.
  std::vector<std::uint8_t> plain(kBytes - 1, 0x5a);  // padding fills the last block
  std::vector<std::uint8_t> cipher = sw::crypto::EncryptCbcPkcs7(key, iv, plain);
  std::vector<std::uint8_t> out(cipher.size() + 64);
  double ours = 0, theirs = 0;
  for (auto _ : state) {
    auto t0 = Clock::now();
    if (encrypt) {
      benchmark::DoNotOptimize(sw::crypto::EncryptCbcPkcs7(key, iv, plain));
    } else {
      benchmark::DoNotOptimize(sw::crypto::DecryptCbcPkcs7(key, iv, cipher));
    }
    ours += std::chrono::duration<double>(Clock::now() - t0).count();
    // Both directions feed OpenSSL the cipher buffer, because its length is block-aligned and only
    // the time matters.
    theirs += OpenSslCbc(encrypt, cipher, out, key, iv);
    benchmark::DoNotOptimize(out.data());
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["ours_MBps"] = kBytes * n / ours / 1e6;
  state.counters["aes256cbc_MBps"] = kBytes * n / theirs / 1e6;
  // A quotient of times, so 2 means ours took twice as long.
  state.counters["ratio"] = ours / theirs;
  state.SetBytesProcessed(static_cast<std::int64_t>(kBytes * n));
}

void BM_CbcEncrypt(benchmark::State& state) {
  Run(state, true);
}
void BM_CbcDecrypt(benchmark::State& state) {
  Run(state, false);
}
BENCHMARK(BM_CbcEncrypt);
BENCHMARK(BM_CbcDecrypt);

}  // namespace

BENCHMARK_MAIN();
