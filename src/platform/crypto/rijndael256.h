#pragma once
// Rijndael with a 256-bit block and a 256-bit key (Nb = Nk = 8, 14 rounds), and CBC with
// PKCS #7 padding over it. Not AES: AES only has the 128-bit block, so OpenSSL cannot do this.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace sw::crypto {

/// Bytes in one block and in the key.
inline constexpr std::size_t kRijndael256BlockBytes = 32;
inline constexpr std::size_t kRijndael256KeyBytes = 32;

/// One expanded key; encrypts and decrypts single 32-byte blocks.
class Rijndael256 {
 public:
  using Block = std::array<std::uint8_t, kRijndael256BlockBytes>;
  using Key = std::span<const std::uint8_t, kRijndael256KeyBytes>;

  static constexpr int kRounds = 14;
  static constexpr int kScheduleWords = 8 * (kRounds + 1);  // 120

  /// Expands the key for both directions.
  explicit Rijndael256(Key key);
  /// Encrypts one block; in and out may be the same buffer.
  void EncryptBlock(const std::uint8_t* in, std::uint8_t* out) const;
  /// Decrypts one block; in and out may be the same buffer.
  void DecryptBlock(const std::uint8_t* in, std::uint8_t* out) const;

  /// The expanded encryption key, 120 words, each word's first byte in its low bits.
  const std::array<std::uint32_t, kScheduleWords>& EncryptionSchedule() const { return enc_; }
  /// The equivalent-inverse-cipher schedule, in the order decryption uses it.
  const std::array<std::uint32_t, kScheduleWords>& DecryptionSchedule() const { return dec_; }

 private:
  std::array<std::uint32_t, kScheduleWords> enc_{};
  // Round keys of the equivalent inverse cipher, in the order decryption uses them.
  std::array<std::uint32_t, kScheduleWords> dec_{};
};

/// Chooses between the processor's AES instructions (the default where present) and the
/// portable table code for the CBC functions below; both give the same bytes.
void SetHardwareRijndael(bool enabled);

/// PKCS #7-pads the data to whole blocks (1 to 32 bytes, a full block when already aligned)
/// and encrypts it in CBC mode.
std::vector<std::uint8_t> EncryptCbcPkcs7(Rijndael256::Key key,
                                          std::span<const std::uint8_t, kRijndael256BlockBytes> iv,
                                          std::span<const std::uint8_t> plain);

/// Decrypts CBC data and removes its PKCS #7 padding; none when the data is not whole blocks
/// or the padding does not check (almost always what a wrong key gives).
std::optional<std::vector<std::uint8_t>> DecryptCbcPkcs7(
    Rijndael256::Key key, std::span<const std::uint8_t, kRijndael256BlockBytes> iv,
    std::span<const std::uint8_t> cipher);

}  // namespace sw::crypto
