#pragma once
// The 256-bit-block Rijndael on the processor's AES instructions, where it has them. AES's
// round is Rijndael's round on four columns, so each half of the eight-column state goes
// through one AES round after a byte blend and shuffle that turn AES's row shifts (0, 1, 2, 3
// within four columns) into this block's (0, 1, 3, 4 across eight).
#include <cstddef>
#include <cstdint>

namespace sw::crypto::aesni {

/// True when the processor has AES-NI and SSE4.1.
bool Available();
/// Whether decryption may use 256-bit VAES registers where the processor has them (default
/// on); tests switch it off to check the 128-bit path on such processors too.
void SetWide(bool allowed);

/// CBC encryption in place of `blocks` whole blocks with the 120-word encryption schedule.
void EncryptCbc(const std::uint32_t* enc_schedule, const std::uint8_t* iv, std::uint8_t* data,
                std::size_t blocks);

/// CBC decryption of `blocks` whole blocks with the equivalent-inverse-cipher schedule.
void DecryptCbc(const std::uint32_t* dec_schedule, const std::uint8_t* iv, const std::uint8_t* in,
                std::uint8_t* out, std::size_t blocks);

}  // namespace sw::crypto::aesni
