// Value encryption: PBKDF2-HMAC-SHA-1 key from a fresh salt, 256-bit-block Rijndael in CBC
// mode with PKCS #7, Base64 of salt + IV + cipher text.
#include <cstring>
#include <stdexcept>

#include "platform/crypto/openssl_primitives.h"
#include "platform/crypto/rijndael256.h"
#include "save/save_manager.h"

namespace Core::Management {
namespace {

// Turns one text value into a self-contained Base64 string under a password, and back. Encryption
// draws a fresh salt and IV, derives the key from password and salt, and puts both in front of the
// cipher text, so decryption needs only the string and the password. GetFinalValue is the step
// before storage: it turns a typed value into text and either encrypts it or checks that it can be
// stored plain. Failures are reported by exceptions.
constexpr std::size_t kBytes = SaveManager::KeySize / 8;  // salt, IV and key
static_assert(kBytes == sw::crypto::kRijndael256KeyBytes);
static_assert(kBytes == sw::crypto::kRijndael256BlockBytes);

// The same password and salt must give the same key on both paths. The iteration count is not
// stored with the value, so changing DerivationIterations makes existing encrypted values
// unreadable.
std::array<std::uint8_t, kBytes> DeriveKey(const std::string& password,
                                           std::span<const std::uint8_t> salt) {
  std::array<std::uint8_t, kBytes> key{};
  if (!sw::crypto::Pbkdf2HmacSha1(password, salt, SaveManager::DerivationIterations, key)) {
    throw std::runtime_error("key derivation failed");
  }
  return key;
}

}  // namespace

std::array<std::uint8_t, 32> SaveManager::Generate256BitsPfRandomEntropy() {
  std::array<std::uint8_t, 32> bytes{};
  // Throwing here keeps the zero-filled array from being used as a salt or IV.
  if (!sw::crypto::SecureRandomBytes(bytes)) {
    throw std::runtime_error("the secure random source failed");
  }
  return bytes;
}

std::string SaveManager::EncTxt(const std::string& NormalText, const std::string& Password) {
  if (Password.empty()) throw std::runtime_error("no password given for encryption");
  // Salt and IV are separate draws, so encrypting the same text twice gives two different strings;
  // stored values cannot be compared to find equal texts.
  const auto salt = Generate256BitsPfRandomEntropy();
  const auto iv = Generate256BitsPfRandomEntropy();
  const auto key = DeriveKey(Password, salt);
  const auto* text = reinterpret_cast<const std::uint8_t*>(NormalText.data());
  const std::vector<std::uint8_t> cipher =
      sw::crypto::EncryptCbcPkcs7(key, iv, std::span(text, NormalText.size()));
  std::vector<std::uint8_t> data;
  // A 5-byte text is padded to one 32-byte block, giving 32 + 32 + 32 = 96 bytes, or 128 Base64
  // characters. A 32-byte text gets a whole extra block of padding. DecTxt relies on this order of
  // the three parts.
  data.reserve(2 * kBytes + cipher.size());
  data.insert(data.end(), salt.begin(), salt.end());
  data.insert(data.end(), iv.begin(), iv.end());
  data.insert(data.end(), cipher.begin(), cipher.end());
  return sw::crypto::Base64Encode(data);
}

std::string SaveManager::DecTxt(const std::string& EncryptedText, const std::string& Password) {
  const std::optional<std::vector<std::uint8_t>> data = sw::crypto::Base64Decode(EncryptedText);
  if (!data) throw std::runtime_error("the value is not Base64 text");
  // The minimum is salt, IV and one block, because padding makes even an empty text fill a block.
  // Testing it first also keeps the unsigned subtraction from wrapping. For 100 bytes, 100 - 64 =
  // 36 leaves a remainder of 4 and is refused.
  if (data->size() < 3 * kBytes || (data->size() - 2 * kBytes) % kBytes != 0) {
    throw std::runtime_error("the encrypted value has a wrong length");
  }
  const std::span<const std::uint8_t> all(*data);
  const auto salt = all.subspan(0, kBytes);
  const auto iv = all.subspan<kBytes, kBytes>();
  const auto key = DeriveKey(Password, salt);
  const std::optional<std::vector<std::uint8_t>> plain =
      sw::crypto::DecryptCbcPkcs7(key, iv, all.subspan(2 * kBytes));
  if (!plain) throw std::runtime_error("the padding check failed (wrong password?)");
  std::string text(plain->begin(), plain->end());
  // A wrong password that slips past the padding check nearly always leaves broken UTF-8.
  if (!IsValidUtf8(text)) throw std::runtime_error("the decrypted value is not UTF-8 text");
  return text;
}

std::string SaveManager::GetEncryptedText(const std::string& NormalText,
                                          const std::string& Password) {
  return EncTxt(NormalText, Password);
}

std::string SaveManager::GetEncryptedText(const std::string& NormalText) {
  return EncTxt(NormalText, DefaultEncryptionPassword());
}

std::string SaveManager::GetDecryptedText(const std::string& EncryptedText,
                                          const std::string& Password) {
  return DecTxt(EncryptedText, Password);
}

std::string SaveManager::GetDecryptedText(const std::string& EncryptedText) {
  return DecTxt(EncryptedText, DefaultEncryptionPassword());
}

std::string SaveManager::GetFinalValue(const SaveValue& value, bool encryptionState,
                                       const std::string& password) {
  std::optional<std::string> text = ValueToText(value);
  if (!text) throw std::runtime_error("the value has no text form that reads back");
  // Only the plain branch needs the XML check below, since Base64 output consists of characters
  // XML can hold.
  if (encryptionState) return GetEncryptedText(*text, password);
  // Plain text goes into the file as it is, so it must be text XML can hold.
  if (!IsValidXmlText(*text)) {
    throw std::runtime_error("the text holds characters an XML file cannot store");
  }
  return *text;
}

}  // namespace Core::Management
