#pragma once
// The cryptographic primitives taken from OpenSSL libcrypto: secure random bytes, PBKDF2 with
// HMAC-SHA-1, and standard Base64 on one line.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace sw::crypto {

/// Fills the buffer from the operating system's secure random source; false when it fails.
bool SecureRandomBytes(std::span<std::uint8_t> out);

/// PBKDF2 (RFC 8018) with HMAC-SHA-1; false when OpenSSL refuses (it does not for sane input).
bool Pbkdf2HmacSha1(std::string_view password, std::span<const std::uint8_t> salt, int iterations,
                    std::span<std::uint8_t> out);

/// Standard Base64 (RFC 4648 alphabet, "=" padding, no line breaks).
std::string Base64Encode(std::span<const std::uint8_t> data);

/// Strict inverse of Base64Encode: none on a character outside the alphabet, a length that is
/// not a multiple of four or misplaced padding.
std::optional<std::vector<std::uint8_t>> Base64Decode(std::string_view text);

}  // namespace sw::crypto
