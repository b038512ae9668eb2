/*
 * Encrypts and decrypts 32-byte blocks by table lookup and runs padded CBC over them. The lookup
 * tables are built at compile time; constructing a cipher expands the key into two schedules, one
 * per direction, which the block functions only read. Each CBC function builds its own cipher,
 * then hands the whole run of blocks to the AES-instruction routines or loops over the table code,
 * as one process-wide flag decides. Both paths take the same schedules, so the word layout must
 * suit both.
 */
#include "platform/crypto/rijndael256.h"

#include <bit>
#include <cstring>

#include "platform/crypto/rijndael256_aesni.h"

namespace sw::crypto {
namespace {

// The tables are computed from the field arithmetic at compile time rather than typed in, so
// a mistyped constant cannot hide in them.
constexpr std::uint8_t XTime(std::uint8_t a) {
  // Doubles a value in GF(2^8). A bit pushed out of the top is folded back as 0x1b, and the cast
  // drops the ninth bit: 0x80 becomes 0x1b.
  return static_cast<std::uint8_t>((a << 1) ^ ((a & 0x80) ? 0x1b : 0x00));
}

// Shift-and-add multiplication in the field, with XOR as the addition: for b = 14 (binary 1110) it
// sums 2a, 4a and 8a.
constexpr std::uint8_t Mul(std::uint8_t a, std::uint8_t b) {
  std::uint8_t r = 0;
  while (b) {
    if (b & 1) r ^= a;
    a = XTime(a);
    b >>= 1;
  }
  return r;
}

struct Tables {
  std::uint8_t sbox[256]{};
  std::uint8_t inv_sbox[256]{};
  std::uint32_t te[4][256]{};
  std::uint32_t td[4][256]{};
};

// The first byte goes in the low bits whatever the host's byte order. The AES-instruction code
// reads the schedules as raw bytes and relies on this layout matching memory on x86.
constexpr std::uint32_t Pack(std::uint8_t b0, std::uint8_t b1, std::uint8_t b2, std::uint8_t b3) {
  return std::uint32_t{b0} | (std::uint32_t{b1} << 8) | (std::uint32_t{b2} << 16) |
         (std::uint32_t{b3} << 24);
}

constexpr Tables MakeTables() {
  Tables t;
  // Inverses through powers of the generator 3, which keeps the work small enough for every
  // compiler's constant evaluation.
  std::uint8_t exp[255]{};
  int log[256]{};
  std::uint8_t v = 1;
  for (int i = 0; i < 255; ++i) {
    exp[i] = v;
    log[v] = i;
    // Multiplies by 3 as v + 2v, giving 1, 3, 5, 15 and so on. The 255 powers reach every nonzero
    // byte once, so log is filled for all but 0.
    v = static_cast<std::uint8_t>(v ^ XTime(v));
  }
  for (int x = 0; x < 256; ++x) {
    // Zero has no inverse and maps to itself. The modulo matters for x = 1, whose log is 0: index
    // 255 would lie past the end of exp.
    std::uint8_t inv = x == 0 ? 0 : exp[(255 - log[x]) % 255];
    std::uint8_t s = inv;
    for (int i = 1; i <= 4; ++i) {
      // XORs in the inverse rotated left by i bits. For x = 1 the five terms give 0x1f, and 0x63
      // turns that into 0x7c.
      s ^= static_cast<std::uint8_t>((inv << i) | (inv >> (8 - i)));
    }
    s ^= 0x63;
    t.sbox[x] = s;
    t.inv_sbox[s] = static_cast<std::uint8_t>(x);
  }
  // Needs a second pass because inv_sbox is filled in the order of s and is complete only once the
  // first loop ends.
  for (int x = 0; x < 256; ++x) {
    std::uint8_t s = t.sbox[x];
    // One table entry joins the S-box with a MixColumns column (2, 1, 1, 3). Rotating it by a byte
    // per row gives the columns for the other rows, such as (3, 2, 1, 1) for row 1.
    std::uint32_t e = Pack(Mul(s, 2), s, s, Mul(s, 3));
    std::uint8_t i = t.inv_sbox[x];
    std::uint32_t d = Pack(Mul(i, 14), Mul(i, 9), Mul(i, 13), Mul(i, 11));
    for (int r = 0; r < 4; ++r) {
      t.te[r][x] = std::rotl(e, 8 * r);
      t.td[r][x] = std::rotl(d, 8 * r);
    }
  }
  return t;
}

constexpr Tables kTables = MakeTables();

inline std::uint32_t Load(const std::uint8_t* p) {
  return Pack(p[0], p[1], p[2], p[3]);
}

inline void Store(std::uint32_t w, std::uint8_t* p) {
  p[0] = static_cast<std::uint8_t>(w);
  p[1] = static_cast<std::uint8_t>(w >> 8);
  p[2] = static_cast<std::uint8_t>(w >> 16);
  p[3] = static_cast<std::uint8_t>(w >> 24);
}

inline std::uint8_t B(std::uint32_t w, int n) {
  return static_cast<std::uint8_t>(w >> (8 * n));
}

std::uint32_t SubWord(std::uint32_t w) {
  return Pack(kTables.sbox[B(w, 0)], kTables.sbox[B(w, 1)], kTables.sbox[B(w, 2)],
              kTables.sbox[B(w, 3)]);
}

// InvMixColumns of one column, through the decryption tables applied to the S-box output.
std::uint32_t InvMixWord(std::uint32_t w) {
  // The td tables undo the S-box before they mix, so applying the S-box first cancels that step
  // and leaves only the mixing.
  const auto& s = kTables.sbox;
  return kTables.td[0][s[B(w, 0)]] ^ kTables.td[1][s[B(w, 1)]] ^ kTables.td[2][s[B(w, 2)]] ^
         kTables.td[3][s[B(w, 3)]];
}

// With an 8-column block the rows shift left by 0, 1, 3 and 4 columns.
constexpr int kShift1 = 1;
constexpr int kShift2 = 3;
constexpr int kShift3 = 4;

// Checked once; tests can turn it off to run the table code on the same machine.
bool& UseAesNi() {
  static bool use = aesni::Available();
  return use;
}

}  // namespace

void SetHardwareRijndael(bool enabled) {
  // Asking for hardware on a processor without it falls back to the tables instead of reaching
  // instructions it cannot run.
  UseAesNi() = enabled && aesni::Available();
}

Rijndael256::Rijndael256(Key key) {
  constexpr int nk = 8;
  for (int i = 0; i < nk; ++i) enc_[i] = Load(key.data() + 4 * i);
  std::uint8_t rcon = 1;
  for (int i = nk; i < kScheduleWords; ++i) {
    std::uint32_t t = enc_[i - 1];
    // Every eighth word gets the rotated, substituted and rcon-stepped form: word 8 is word 0 ^
    // SubWord(word 7 rotated by one byte) ^ 1. With the first byte in the low bits, that rotation
    // goes right and rcon lands in byte 0.
    if (i % nk == 0) {
      t = SubWord(std::rotr(t, 8)) ^ rcon;
      // Fourteen constants are used, so plain doubling would overflow a byte; the ninth wraps to
      // 0x1b.
      rcon = XTime(rcon);
    } else if (i % nk == 4) {
      t = SubWord(t);
    }
    enc_[i] = enc_[i - nk] ^ t;
  }
  // Equivalent inverse cipher: round keys in reverse, the inner ones through InvMixColumns.
  for (int r = 0; r <= kRounds; ++r) {
    for (int c = 0; c < 8; ++c) {
      // Round 0 of decryption takes words 112 to 119, the last encryption round key. The two outer
      // keys stay unmixed because no InvMixColumns step stands between them and the data.
      std::uint32_t w = enc_[(kRounds - r) * 8 + c];
      dec_[r * 8 + c] = (r == 0 || r == kRounds) ? w : InvMixWord(w);
    }
  }
}

void Rijndael256::EncryptBlock(const std::uint8_t* in, std::uint8_t* out) const {
  const auto& te = kTables.te;
  const std::uint32_t* rk = enc_.data();
  std::uint32_t s[8];
  std::uint32_t t[8];
  // The whole input is read into s before anything is written, which is what lets in and out be
  // the same buffer.
  for (int c = 0; c < 8; ++c) s[c] = Load(in + 4 * c) ^ rk[c];
  for (int r = 1; r < kRounds; ++r) {
    rk += 8;
    for (int c = 0; c < 8; ++c) {
      // Column c gathers its rows from columns c, c + 1, c + 3 and c + 4, wrapping at 8: column 6
      // reads 6, 7, 1 and 2. Results go to t because later columns still need the old s.
      t[c] = te[0][B(s[c], 0)] ^ te[1][B(s[(c + kShift1) & 7], 1)] ^
             te[2][B(s[(c + kShift2) & 7], 2)] ^ te[3][B(s[(c + kShift3) & 7], 3)] ^ rk[c];
    }
    std::memcpy(s, t, sizeof s);
  }
  rk += 8;
  const auto& sb = kTables.sbox;
  for (int c = 0; c < 8; ++c) {
    // The last round has no MixColumns, so it uses the bare S-box instead of the te tables.
    std::uint32_t w = Pack(sb[B(s[c], 0)], sb[B(s[(c + kShift1) & 7], 1)],
                           sb[B(s[(c + kShift2) & 7], 2)], sb[B(s[(c + kShift3) & 7], 3)]);
    Store(w ^ rk[c], out + 4 * c);
  }
}

void Rijndael256::DecryptBlock(const std::uint8_t* in, std::uint8_t* out) const {
  const auto& td = kTables.td;
  const std::uint32_t* rk = dec_.data();
  std::uint32_t s[8];
  std::uint32_t t[8];
  for (int c = 0; c < 8; ++c) s[c] = Load(in + 4 * c) ^ rk[c];
  for (int r = 1; r < kRounds; ++r) {
    rk += 8;
    for (int c = 0; c < 8; ++c) {
      // The rows shift the other way here. Adding 8 first keeps the index from going negative:
      // column 0 reads columns 0, 7, 5 and 4.
      t[c] = td[0][B(s[c], 0)] ^ td[1][B(s[(c + 8 - kShift1) & 7], 1)] ^
             td[2][B(s[(c + 8 - kShift2) & 7], 2)] ^ td[3][B(s[(c + 8 - kShift3) & 7], 3)] ^ rk[c];
    }
    std::memcpy(s, t, sizeof s);
  }
  rk += 8;
  const auto& ib = kTables.inv_sbox;
  for (int c = 0; c < 8; ++c) {
    std::uint32_t w = Pack(ib[B(s[c], 0)], ib[B(s[(c + 8 - kShift1) & 7], 1)],
                           ib[B(s[(c + 8 - kShift2) & 7], 2)], ib[B(s[(c + 8 - kShift3) & 7], 3)]);
    Store(w ^ rk[c], out + 4 * c);
  }
}

std::vector<std::uint8_t> EncryptCbcPkcs7(Rijndael256::Key key,
                                          std::span<const std::uint8_t, kRijndael256BlockBytes> iv,
                                          std::span<const std::uint8_t> plain) {
  constexpr std::size_t n = kRijndael256BlockBytes;
  const Rijndael256 cipher(key);
  // Gives 27 for 5 bytes and 32 for 0 or 32 bytes, so there is at least one block and the padding
  // can always be found again.
  const std::size_t pad = n - plain.size() % n;
  std::vector<std::uint8_t> out(plain.size() + pad);
  // An empty span may hold a null pointer, which memcpy must not be given even for zero bytes.
  if (!plain.empty()) std::memcpy(out.data(), plain.data(), plain.size());
  std::memset(out.data() + plain.size(), static_cast<int>(pad), pad);
  if (UseAesNi()) {
    aesni::EncryptCbc(cipher.EncryptionSchedule().data(), iv.data(), out.data(), out.size() / n);
    return out;
  }
  const std::uint8_t* prev = iv.data();
  for (std::size_t off = 0; off < out.size(); off += n) {
    std::uint8_t* block = out.data() + off;
    for (std::size_t i = 0; i < n; ++i) block[i] ^= prev[i];
    cipher.EncryptBlock(block, block);
    // The next block chains on the ciphertext just written in place, so blocks must be done in
    // order.
    prev = block;
  }
  return out;
}

std::optional<std::vector<std::uint8_t>> DecryptCbcPkcs7(
    Rijndael256::Key key, std::span<const std::uint8_t, kRijndael256BlockBytes> iv,
    std::span<const std::uint8_t> cipher_text) {
  constexpr std::size_t n = kRijndael256BlockBytes;
  // Refusing empty input here also guarantees that out.back() below has a byte to read.
  if (cipher_text.empty() || cipher_text.size() % n != 0) return std::nullopt;
  const Rijndael256 cipher(key);
  std::vector<std::uint8_t> out(cipher_text.size());
  const std::uint8_t* prev = iv.data();
  if (UseAesNi()) {
    aesni::DecryptCbc(cipher.DecryptionSchedule().data(), iv.data(), cipher_text.data(), out.data(),
                      cipher_text.size() / n);
  }
  for (std::size_t off = 0; !UseAesNi() && off < cipher_text.size(); off += n) {
    cipher.DecryptBlock(cipher_text.data() + off, out.data() + off);
    for (std::size_t i = 0; i < n; ++i) out[off + i] ^= prev[i];
    // Chains on the ciphertext input, not on out, which holds plaintext by now.
    prev = cipher_text.data() + off;
  }
  const std::uint8_t pad = out.back();
  // The upper bound keeps out.size() - pad from underflowing, as out holds at least one 32-byte
  // block.
  if (pad == 0 || pad > n) return std::nullopt;
  // Checked without an early exit; the store has no padding oracle to protect, but it costs
  // nothing to not build one.
  std::uint8_t bad = 0;
  for (std::size_t i = out.size() - pad; i < out.size(); ++i) bad |= out[i] ^ pad;
  if (bad != 0) return std::nullopt;
  out.resize(out.size() - pad);
  return out;
}

}  // namespace sw::crypto
