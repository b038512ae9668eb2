/*
 * Makes random API keys and handles the SHA-256 hex text that stands in for them. A failed random
 * source or digest throws, so a caller never receives a key or hash built from unfilled bytes.
 */
#include "board/api_key.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>

#include <array>
#include <cstdint>
#include <stdexcept>

#include "platform/crypto/openssl_primitives.h"

namespace sw::board {

std::string NewApiKey() {
  std::array<std::uint8_t, 32> bytes{};
  if (!crypto::SecureRandomBytes(bytes))
    throw std::runtime_error("the system's secure random source failed");
  // 32 bytes encode to 44 characters, the last a '=', which leaves 43 once stripped.
  std::string text = crypto::Base64Encode(bytes);
  // URL-safe, without padding: the key travels in forms and settings files unchanged.
  for (char& c : text) {
    if (c == '+') c = '-';
    if (c == '/') c = '_';
  }
  while (!text.empty() && text.back() == '=') text.pop_back();
  return "swb_" + text;
}

std::string HashApiKey(std::string_view key) {
  std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
  unsigned int size = 0;
  if (EVP_Digest(key.data(), key.size(), digest.data(), &size, EVP_sha256(), nullptr) != 1)
    throw std::runtime_error("SHA-256 failed");
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  for (unsigned int i = 0; i < size; ++i) {
    // High half first: byte 0xAF becomes "af".
    out += kHex[digest[i] >> 4];
    out += kHex[digest[i] & 15];
  }
  return out;
}

bool SameKeyHash(std::string_view a, std::string_view b) {
  // Sizes are compared first because CRYPTO_memcmp reads a.size() bytes from both.
  return a.size() == b.size() && CRYPTO_memcmp(a.data(), b.data(), a.size()) == 0;
}

bool IsKeyHash(std::string_view text) {
  if (text.size() != 64) return false;
  for (char c : text)
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  return true;
}

}  // namespace sw::board
