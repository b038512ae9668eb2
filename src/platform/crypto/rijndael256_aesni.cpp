#include "platform/crypto/rijndael256_aesni.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>

namespace sw::crypto::aesni {
namespace {

constexpr int kRounds = 14;
constexpr int kShift[4] = {0, 1, 3, 4};

struct Masks {
  alignas(16) std::uint8_t enc_blend[16];
  alignas(16) std::uint8_t enc_shuffle[16];
  alignas(16) std::uint8_t dec_blend[16];
  alignas(16) std::uint8_t dec_shuffle[16];
};

// Byte 4 * column + row of a half. For output byte (j, r) of the first half, `source` gives
// the column of the full state it must hold before AES's own shift; the blend picks the half
// it lives in and the shuffle moves it into place. The second half needs the column four
// further on, which sits at the same place in the other half, so one mask pair serves both.
constexpr Masks MakeMasks() {
  Masks m{};
  for (int r = 0; r < 4; ++r) {
    for (int j = 0; j < 4; ++j) {
      int enc_source = ((j - r + 4) % 4 + kShift[r]) % 8;
      int dec_source = ((j + r) % 4 - kShift[r] + 8) % 8;
      m.enc_shuffle[4 * j + r] = static_cast<std::uint8_t>(4 * (enc_source % 4) + r);
      m.enc_blend[4 * (enc_source % 4) + r] = enc_source >= 4 ? 0x80 : 0x00;
      m.dec_shuffle[4 * j + r] = static_cast<std::uint8_t>(4 * (dec_source % 4) + r);
      m.dec_blend[4 * (dec_source % 4) + r] = dec_source >= 4 ? 0x80 : 0x00;
    }
  }
  return m;
}

constexpr Masks kMasks = MakeMasks();

#define SW_AESNI __attribute__((target("aes,sse4.1")))

SW_AESNI inline __m128i Load(const void* p) {
  return _mm_loadu_si128(static_cast<const __m128i*>(p));
}

SW_AESNI inline void Mix(__m128i& a, __m128i& b, __m128i blend, __m128i shuffle) {
  __m128i t1 = _mm_blendv_epi8(a, b, blend);
  __m128i t2 = _mm_blendv_epi8(b, a, blend);
  a = _mm_shuffle_epi8(t1, shuffle);
  b = _mm_shuffle_epi8(t2, shuffle);
}

// Several blocks at once: CBC decryption has no chain between blocks, so their rounds overlap.
template <int N>
SW_AESNI inline void DecryptLanes(const std::uint8_t* keys, __m128i* a, __m128i* b) {
  const __m128i blend = Load(kMasks.dec_blend);
  const __m128i shuffle = Load(kMasks.dec_shuffle);
  for (int i = 0; i < N; ++i) {
    a[i] = _mm_xor_si128(a[i], Load(keys));
    b[i] = _mm_xor_si128(b[i], Load(keys + 16));
  }
  for (int r = 1; r < kRounds; ++r) {
    const __m128i ka = Load(keys + 32 * r);
    const __m128i kb = Load(keys + 32 * r + 16);
    for (int i = 0; i < N; ++i) {
      Mix(a[i], b[i], blend, shuffle);
      a[i] = _mm_aesdec_si128(a[i], ka);
      b[i] = _mm_aesdec_si128(b[i], kb);
    }
  }
  const __m128i ka = Load(keys + 32 * kRounds);
  const __m128i kb = Load(keys + 32 * kRounds + 16);
  for (int i = 0; i < N; ++i) {
    Mix(a[i], b[i], blend, shuffle);
    a[i] = _mm_aesdeclast_si128(a[i], ka);
    b[i] = _mm_aesdeclast_si128(b[i], kb);
  }
}

template <int N>
SW_AESNI void DecryptGroup(const std::uint8_t* keys, const std::uint8_t* prev,
                           const std::uint8_t* in, std::uint8_t* out) {
  __m128i a[N], b[N];
  for (int i = 0; i < N; ++i) {
    a[i] = Load(in + 32 * i);
    b[i] = Load(in + 32 * i + 16);
  }
  DecryptLanes<N>(keys, a, b);
  for (int i = 0; i < N; ++i) {
    const std::uint8_t* chain = i == 0 ? prev : in + 32 * (i - 1);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 32 * i), _mm_xor_si128(a[i], Load(chain)));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 32 * i + 16),
                     _mm_xor_si128(b[i], Load(chain + 16)));
  }
}

#define SW_VAES __attribute__((target("aes,avx2,vaes")))

SW_VAES inline __m256i Load256(const std::uint8_t* p) {
  return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
}

// With VAES one 256-bit register holds a whole block: the cross-half byte moves become a lane
// swap, a blend and an in-lane shuffle, and one instruction runs the round on both halves.
template <int N>
SW_VAES void DecryptGroupWide(const std::uint8_t* keys, const std::uint8_t* prev,
                              const std::uint8_t* in, std::uint8_t* out) {
  const __m256i blend = _mm256_broadcastsi128_si256(Load(kMasks.dec_blend));
  const __m256i shuffle = _mm256_broadcastsi128_si256(Load(kMasks.dec_shuffle));
  __m256i x[N];
  const __m256i k0 = Load256(keys);
  for (int i = 0; i < N; ++i) x[i] = _mm256_xor_si256(Load256(in + 32 * i), k0);
  for (int r = 1; r <= kRounds; ++r) {
    const __m256i k = Load256(keys + 32 * r);
    for (int i = 0; i < N; ++i) {
      __m256i swapped = _mm256_permute2x128_si256(x[i], x[i], 1);
      x[i] = _mm256_shuffle_epi8(_mm256_blendv_epi8(x[i], swapped, blend), shuffle);
      x[i] = r < kRounds ? _mm256_aesdec_epi128(x[i], k) : _mm256_aesdeclast_epi128(x[i], k);
    }
  }
  for (int i = 0; i < N; ++i) {
    const std::uint8_t* chain = i == 0 ? prev : in + 32 * (i - 1);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + 32 * i),
                        _mm256_xor_si256(x[i], Load256(chain)));
  }
}

bool& WideAllowed() {
  static bool allowed = true;
  return allowed;
}

bool WideAvailable() {
  __builtin_cpu_init();
  static const bool wide = __builtin_cpu_supports("vaes") && __builtin_cpu_supports("avx2");
  return wide && WideAllowed();
}

}  // namespace

void SetWide(bool allowed) {
  WideAllowed() = allowed;
}

bool Available() {
  __builtin_cpu_init();
  return __builtin_cpu_supports("aes") && __builtin_cpu_supports("sse4.1");
}

SW_AESNI void EncryptCbc(const std::uint32_t* enc_schedule, const std::uint8_t* iv,
                         std::uint8_t* data, std::size_t blocks) {
  const auto* keys = reinterpret_cast<const std::uint8_t*>(enc_schedule);
  const __m128i blend = Load(kMasks.enc_blend);
  const __m128i shuffle = Load(kMasks.enc_shuffle);
  __m128i ca = Load(iv);
  __m128i cb = Load(iv + 16);
  for (std::size_t n = 0; n < blocks; ++n, data += 32) {
    __m128i a = _mm_xor_si128(_mm_xor_si128(Load(data), ca), Load(keys));
    __m128i b = _mm_xor_si128(_mm_xor_si128(Load(data + 16), cb), Load(keys + 16));
    for (int r = 1; r < kRounds; ++r) {
      Mix(a, b, blend, shuffle);
      a = _mm_aesenc_si128(a, Load(keys + 32 * r));
      b = _mm_aesenc_si128(b, Load(keys + 32 * r + 16));
    }
    Mix(a, b, blend, shuffle);
    ca = _mm_aesenclast_si128(a, Load(keys + 32 * kRounds));
    cb = _mm_aesenclast_si128(b, Load(keys + 32 * kRounds + 16));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(data), ca);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(data + 16), cb);
  }
}

SW_AESNI void DecryptCbc(const std::uint32_t* dec_schedule, const std::uint8_t* iv,
                         const std::uint8_t* in, std::uint8_t* out, std::size_t blocks) {
  const auto* keys = reinterpret_cast<const std::uint8_t*>(dec_schedule);
  // in and out are different buffers, so the chaining blocks stay readable.
  const std::uint8_t* prev = iv;
  std::size_t n = 0;
  if (WideAvailable()) {
    for (; n + 8 <= blocks; n += 8) {
      DecryptGroupWide<8>(keys, prev, in + 32 * n, out + 32 * n);
      prev = in + 32 * (n + 7);
    }
  }
  for (; n + 8 <= blocks; n += 8) {
    DecryptGroup<8>(keys, prev, in + 32 * n, out + 32 * n);
    prev = in + 32 * (n + 7);
  }
  for (; n < blocks; ++n) {
    DecryptGroup<1>(keys, prev, in + 32 * n, out + 32 * n);
    prev = in + 32 * n;
  }
}

}  // namespace sw::crypto::aesni

#else

namespace sw::crypto::aesni {
bool Available() {
  return false;
}
void SetWide(bool) {}
void EncryptCbc(const std::uint32_t*, const std::uint8_t*, std::uint8_t*, std::size_t) {}
void DecryptCbc(const std::uint32_t*, const std::uint8_t*, const std::uint8_t*, std::uint8_t*,
                std::size_t) {}
}  // namespace sw::crypto::aesni

#endif
