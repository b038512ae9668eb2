/*
 * Wraps OpenSSL calls behind spans and strings, and turns their integer results into a bool, an
 * empty string or an empty optional. OpenSSL takes lengths as int, so sizes are compared with
 * INT_MAX before narrowing where a caller can be told of failure. The Base64 functions also
 * correct the lengths OpenSSL reports, for the closing zero byte and for padding.
 */
#include "platform/crypto/openssl_primitives.h"

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <climits>

namespace sw::crypto {

bool SecureRandomBytes(std::span<std::uint8_t> out) {
  if (out.size() > static_cast<std::size_t>(INT_MAX)) return false;
  // Compared with 1 because OpenSSL can also report failure as -1, which would convert to true.
  return RAND_priv_bytes(out.data(), static_cast<int>(out.size())) == 1;
}

bool Pbkdf2HmacSha1(std::string_view password, std::span<const std::uint8_t> salt, int iterations,
                    std::span<std::uint8_t> out) {
  if (password.size() > static_cast<std::size_t>(INT_MAX) ||
      salt.size() > static_cast<std::size_t>(INT_MAX) ||
      out.size() > static_cast<std::size_t>(INT_MAX) || iterations < 1) {
    return false;
  }
  return PKCS5_PBKDF2_HMAC_SHA1(password.data(), static_cast<int>(password.size()), salt.data(),
                                static_cast<int>(salt.size()), iterations,
                                static_cast<int>(out.size()), out.data()) == 1;
}

std::string Base64Encode(std::span<const std::uint8_t> data) {
  std::string out;
  if (data.empty()) return out;
  // Four characters for every three bytes begun, plus the zero byte EVP_EncodeBlock appends: 10
  // bytes need 16 + 1. The resize below drops that extra byte.
  out.resize(4 * ((data.size() + 2) / 3) + 1);
  // EVP_EncodeBlock writes one line without breaks, which is what the store keeps.
  int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()), data.data(),
                          static_cast<int>(data.size()));
  out.resize(n < 0 ? 0 : static_cast<std::size_t>(n));
  return out;
}

std::optional<std::vector<std::uint8_t>> Base64Decode(std::string_view text) {
  // Empty text is valid and gives an empty vector, unlike nullopt, which means malformed text.
  if (text.empty()) return std::vector<std::uint8_t>{};
  if (text.size() % 4 != 0 || text.size() > static_cast<std::size_t>(INT_MAX)) return std::nullopt;
  // EVP_DecodeBlock skips leading white space and does not check the padding, so the alphabet
  // and the place of "=" are checked here.
  std::size_t pad = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    bool alpha = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                 c == '+' || c == '/';
    if (c == '=') {
      // Padding may stand only in the last two places, and nothing else may follow it: "A=B="
      // fails here, "AB=C" in the branch below.
      if (i + 2 < text.size()) return std::nullopt;
      ++pad;
    } else if (!alpha || pad > 0) {
      return std::nullopt;
    }
  }
  std::vector<std::uint8_t> out(3 * (text.size() / 4));
  int n = EVP_DecodeBlock(out.data(), reinterpret_cast<const unsigned char*>(text.data()),
                          static_cast<int>(text.size()));
  if (n < 0 || static_cast<std::size_t>(n) < pad) return std::nullopt;
  // The decoder counts three bytes for each group, padding included. "QQ==" gives n = 3 and pad =
  // 2, leaving one byte.
  out.resize(static_cast<std::size_t>(n) - pad);
  return out;
}

}  // namespace sw::crypto
