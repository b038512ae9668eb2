// Known answers for the 256-bit-block Rijndael and the value encryption built on it.
//
// Block vectors: the published Rijndael vectors for a 256-bit block and a 256-bit key, from
// Gladman's tables for the Rijndael submission (the 2b7e1516... key) and the NESSIE
// Rijndael-256-256 set (sets 1 and 2, vector 0 to 3, and vector 0 iterated 1000 times).
// CBC and whole-value vectors: made at the time of writing with a separate, deliberately
// plain Python implementation (S-box from the field inverse, no tables), which was itself
// checked against FIPS-197 and all of the block vectors above; PBKDF2 there came from Python's
// hashlib.
#include "platform/crypto/rijndael256.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/crypto/openssl_primitives.h"
#include "platform/crypto/rijndael256_aesni.h"
#include "save/save_manager.h"
#include "save_fixture.h"

namespace {

using save_test::SaveManager;
using sw::crypto::Rijndael256;

// Takes two digits per step, so 64 digits give 32 bytes; an odd digit left at the end is dropped.
// std::stoi throws on a pair that does not start with a hex digit, which fails the test instead of
// yielding a wrong byte.
std::vector<std::uint8_t> Hex(const std::string& hex) {
  std::vector<std::uint8_t> out;
  for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
    out.push_back(static_cast<std::uint8_t>(std::stoi(hex.substr(i, 2), nullptr, 16)));
  }
  return out;
}

// Emits the high half of each byte first, in lower case (0xa4 becomes "a4"). Results are compared
// as text, so expected strings must be lower case too.
std::string ToHex(const std::uint8_t* p, std::size_t n) {
  static const char* digits = "0123456789abcdef";
  std::string s;
  for (std::size_t i = 0; i < n; ++i) {
    s += digits[p[i] >> 4];
    s += digits[p[i] & 15];
  }
  return s;
}

// Each field must be 64 hex digits. The tests pass the decoded bytes on as 32-byte blocks and
// spans without checking their length, so a shorter entry would be read past its end.
struct BlockVector {
  const char* key;
  const char* plain;
  const char* cipher;
};

// The table below stores bare c_str() pointers into this string. It therefore has to be defined
// first, since initialisation within one source file runs top to bottom, and must stay unchanged
// while the table is in use.
const std::string kZero(64, '0');

// The iterated test picks its key by index 1, so add new entries at the end.
const BlockVector kBlockVectors[] = {
    {"2b7e151628aed2a6abf7158809cf4f3c762e7160f38b4da56a784d9045190cfe",
     "3243f6a8885a308d313198a2e03707344a4093822299f31d0082efa98ec4e6c8",
     "a49406115dfb30a40418aafa4869b7c6a886ff31602a7dd19c889dc64f7e4e7a"},
    {"8000000000000000000000000000000000000000000000000000000000000000", kZero.c_str(),
     "e62abce069837b65309be4eda2c0e149fe56c07b7082d3287f592c4a4927a277"},
    {"4000000000000000000000000000000000000000000000000000000000000000", kZero.c_str(),
     "1f00b4dd622c0b2951f25970b0ed47a65f513112daca242b5292ca314917bf94"},
    {"2000000000000000000000000000000000000000000000000000000000000000", kZero.c_str(),
     "2aa9f4be159f9f8777561281c1cc4fcd7435e6e855e222426c309838abd5ffee"},
    {"1000000000000000000000000000000000000000000000000000000000000000", kZero.c_str(),
     "b4adf28c3a85c337aa3150e3032b941aa49f12f911221dd91a62919cad447cfb"},
    {kZero.c_str(), "8000000000000000000000000000000000000000000000000000000000000000",
     "159a08e46e616e6e9978502010daff922eb362e77dcaaf02eaeb7354eb8b8dba"},
    {kZero.c_str(), "4000000000000000000000000000000000000000000000000000000000000000",
     "2756ddecd7558b198962f092d7ba3eef45d9e287380aab8e852658092aa9dfa1"},
    {kZero.c_str(), "2000000000000000000000000000000000000000000000000000000000000000",
     "87b829fb7b0c16c408151d323fcb8b56ebc0573747d46c2b47bfd533ed3273c9"},
    {kZero.c_str(), "1000000000000000000000000000000000000000000000000000000000000000",
     "db462eec713d4cc89607dca35c4fe6e8d618c8bdacd3dd1c0a1b14e6ca8c23c6"},
};

TEST(Rijndael256, PublishedBlockVectorsBothWays) {
  for (const BlockVector& v : kBlockVectors) {
    SCOPED_TRACE(v.key);
    auto key = Hex(v.key);
    auto plain = Hex(v.plain);
    const Rijndael256 cipher(std::span<const std::uint8_t, 32>(key.data(), 32));
    std::uint8_t out[32];
    cipher.EncryptBlock(plain.data(), out);
    EXPECT_EQ(ToHex(out, 32), v.cipher);
    // Decrypting from and into the same buffer also checks that the cipher has finished reading
    // its input before it overwrites it.
    cipher.DecryptBlock(out, out);
    EXPECT_EQ(ToHex(out, 32), v.plain);
  }
}

TEST(Rijndael256, NessieIteratedThousandTimes) {
  auto key = Hex(kBlockVectors[1].key);
  const Rijndael256 cipher(std::span<const std::uint8_t, 32>(key.data(), 32));
  std::uint8_t block[32] = {};
  // Each result is the next input, so one wrong bit in any round spoils all later ones and the
  // final block alone is enough to compare. After the first pass the block equals the cipher text
  // of table entry 1.
  for (int i = 0; i < 1000; ++i) cipher.EncryptBlock(block, block);
  EXPECT_EQ(ToHex(block, 32), "16990d2f01f21a61678538bd10f1f231a1dcb8d4e73cddf6a33b5b5fa2368e14");
}

// Declared ahead because the test below runs it once under each of its four path settings.
void CheckIndependentCbcVector();

TEST(Rijndael256, CbcPkcs7AgainstIndependentImplementation) {
  // Both the processor-instruction paths (256-bit VAES where present, and 128-bit) and the
  // table path, with 1 to 11 blocks so the several-blocks-at-once decryption and its tail are
  // both crossed.
  for (bool wide : {true, false})
    for (bool hardware : {true, false}) {
      sw::crypto::aesni::SetWide(wide);
      sw::crypto::SetHardwareRijndael(hardware);
      std::vector<std::uint8_t> key(32, 3), iv(32, 4);
      const std::span<const std::uint8_t, 32> k(key.data(), 32), v(iv.data(), 32);
      // Steps of 13 give lengths 0, 13, ... 351. The longest pads to 352 bytes, which is 11
      // blocks. Apart from 0 no length here is a multiple of 32; the padding test covers that case
      // with 32 itself.
      for (std::size_t len = 0; len < 352; len += 13) {
        std::vector<std::uint8_t> plain(len, static_cast<std::uint8_t>(len));
        auto c = sw::crypto::EncryptCbcPkcs7(k, v, plain);
        // Decryption runs on the opposite path from encryption. A mistake that one path makes in
        // both directions would cancel out in its own round trip, but not here.
        sw::crypto::SetHardwareRijndael(!hardware);
        EXPECT_EQ(sw::crypto::DecryptCbcPkcs7(k, v, c).value(), plain) << hardware << " " << len;
        // Switched back so that the next length, and the fixed vector after the loop, encrypt on
        // the path this round is about.
        sw::crypto::SetHardwareRijndael(hardware);
      }
      CheckIndependentCbcVector();
    }
  // The switches outlive this test, so both are left on for whatever runs next in the same
  // process.
  sw::crypto::aesni::SetWide(true);
  sw::crypto::SetHardwareRijndael(true);
}

// Key bytes are 0 to 31, IV bytes 32 to 63 and plain bytes 0x40 to 0x85. The 70 plain bytes take
// 26 bytes of padding to reach 96, three blocks, hence three rows of 64 digits in the expected
// text.
void CheckIndependentCbcVector() {
  std::vector<std::uint8_t> key(32), iv(32), plain(70);
  for (int i = 0; i < 32; ++i) key[i] = static_cast<std::uint8_t>(i);
  for (int i = 0; i < 32; ++i) iv[i] = static_cast<std::uint8_t>(32 + i);
  for (int i = 0; i < 70; ++i) plain[i] = static_cast<std::uint8_t>(0x40 + i);
  const std::span<const std::uint8_t, 32> k(key.data(), 32), v(iv.data(), 32);
  auto cipher = sw::crypto::EncryptCbcPkcs7(k, v, plain);
  EXPECT_EQ(ToHex(cipher.data(), cipher.size()),
            "0b5824a49506186f4660bcfaca41f19c50b92bd31f9cc121bcb139e13eafe6f1"
            "501bad5641b01b575e1935843c1c558564512bddb3bf7a32b34ef34338e885d2"
            "b7f1d3430895974d42b39797c6f3e6770156d24b9e822b06e4c35649e6bb23ab");
  auto back = sw::crypto::DecryptCbcPkcs7(k, v, cipher);
  // An ASSERT leaves only this helper, which is enough to keep the next line from dereferencing an
  // empty result.
  ASSERT_TRUE(back.has_value());
  EXPECT_EQ(*back, plain);
}

TEST(Rijndael256, PaddingLengthsAndRejects) {
  std::vector<std::uint8_t> key(32, 7), iv(32, 9);
  const std::span<const std::uint8_t, 32> k(key.data(), 32), v(iv.data(), 32);
  struct Case {
    std::size_t plain;
    std::size_t cipher;
  };
  // Padding is always added, 1 to 32 bytes of it: 31 bytes gain one and stay in one block, while
  // 32 bytes gain a whole further block and become 64.
  for (Case c : {Case{0, 32}, Case{1, 32}, Case{31, 32}, Case{32, 64}, Case{33, 64}}) {
    std::vector<std::uint8_t> plain(c.plain, 'a');
    auto cipher = sw::crypto::EncryptCbcPkcs7(k, v, plain);
    EXPECT_EQ(cipher.size(), c.cipher) << c.plain;
    EXPECT_EQ(sw::crypto::DecryptCbcPkcs7(k, v, cipher).value(), plain);
    // A flipped last byte breaks the padding.
    cipher.back() ^= 1;
    // Changing one cipher byte scrambles the whole last block on decryption. Scrambled data can
    // end in valid padding by chance, but key, IV and text are fixed here, so the outcome is the
    // same on every run.
    EXPECT_FALSE(sw::crypto::DecryptCbcPkcs7(k, v, cipher).has_value()) << c.plain;
  }
  // Cipher text must be a whole number of blocks, and at least one, because even an empty plain
  // text encrypts to a block of padding.
  EXPECT_FALSE(sw::crypto::DecryptCbcPkcs7(k, v, std::vector<std::uint8_t>(31)).has_value());
  EXPECT_FALSE(sw::crypto::DecryptCbcPkcs7(k, v, std::vector<std::uint8_t>()).has_value());
}

// Whole values as the store writes them: Base64 of salt, IV and cipher text, with the
// factory password. Made by the Python implementation with salt[i] = 7i+1, iv[i] = 11i+5.
struct ValueVector {
  const char* text;
  const char* base64;
};

// Salt and IV take 32 bytes each, so the entries share their opening characters and differ only
// after byte 64. One cipher block makes 96 bytes or 128 characters; the 32 Z's need two blocks,
// 128 bytes or 172 characters. In the accented text every hex escape is followed by a character
// that is not a hex digit, since the escape would otherwise swallow it.
const ValueVector kValueVectors[] = {
    {"5",
     "AQgPFh0kKzI5QEdOVVxjanF4f4aNlJuiqbC3vsXM09oFEBsmMTxHUl1oc36JlJ+qtcDL1uHs9wINGCMuOURPWjf1"
     "/Hz/cQevvrqAWUotGpnEJr+CxdYMXmPNYc2/jwOY"},
    {"",
     "AQgPFh0kKzI5QEdOVVxjanF4f4aNlJuiqbC3vsXM09oFEBsmMTxHUl1oc36JlJ+qtcDL1uHs9wINGCMuOURPWl2q"
     "lRe988pszAQkzVCm/MdhGHeDXRFoC1il0/+adUWM"},
    {"ZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZ",
     "AQgPFh0kKzI5QEdOVVxjanF4f4aNlJuiqbC3vsXM09oFEBsmMTxHUl1oc36JlJ+qtcDL1uHs9wINGCMuOURPWqUK"
     "zbsuK9WNnVEFRaI8S//Y8C/aNC8lPG1/wXQrmwrxBNKdqf1ZGGjchTzOg95r53Q7Zu6+6QZLVx4gFyvUnHc="},
    {"h\xC3\xA9llo w\xC3\xB6rld \xE2\x9C\x93 \xE9\xAD\x94\xE6\xB3\x95",
     "AQgPFh0kKzI5QEdOVVxjanF4f4aNlJuiqbC3vsXM09oFEBsmMTxHUl1oc36JlJ+qtcDL1uHs9wINGCMuOURPWpHa"
     "YDWyDui2Qp/PAguwjci6sMHOLtLx/sYvMvgMkoi4"},
};

class ValueEncryption : public save_test::SaveFixture {};

TEST_F(ValueEncryption, DecryptsValuesMadeElsewhere) {
  for (const ValueVector& v : kValueVectors) {
    EXPECT_EQ(SaveManager::GetDecryptedText(v.base64, "StandardPhrase1"), v.text);
    EXPECT_EQ(SaveManager::GetDecryptedText(v.base64), v.text);  // factory setting
    // A different phrase derives a different key, and the failure must arrive as an exception, not
    // as garbled text.
    EXPECT_THROW(SaveManager::GetDecryptedText(v.base64, "StandardPhrase2"), std::exception);
  }
}

TEST_F(ValueEncryption, FreshSaltAndIvEachTimeAndLengths) {
  struct Case {
    std::string text;
    std::size_t chars;
  };
  // Length is counted in bytes of text: 31 pad to one block, 64 + 32 = 96 bytes or 128 characters;
  // 32 pad to two, 64 + 64 = 128 bytes or 172 characters. The last text is two characters but six
  // bytes.
  const Case cases[] = {{"", 128},
                        {std::string(31, 'x'), 128},
                        {std::string(32, 'x'), 172},
                        {std::string(63, 'x'), 172},
                        {"\xE9\xAD\x94\xE6\xB3\x95", 128}};
  for (const Case& c : cases) {
    std::string a = SaveManager::GetEncryptedText(c.text, "pw");
    std::string b = SaveManager::GetEncryptedText(c.text, "pw");
    // Equal text and password must still give different output, so stored values cannot be
    // compared to find equal contents.
    EXPECT_NE(a, b);
    EXPECT_EQ(a.size(), c.chars) << c.text.size();
    EXPECT_EQ(SaveManager::GetDecryptedText(a, "pw"), c.text);
    EXPECT_EQ(SaveManager::GetDecryptedText(b, "pw"), c.text);
    auto raw = sw::crypto::Base64Decode(a).value();
    // Catches one random draw being used for both the salt (bytes 0 to 31) and the IV (bytes 32 to
    // 63).
    EXPECT_NE(std::vector<std::uint8_t>(raw.begin(), raw.begin() + 32),
              std::vector<std::uint8_t>(raw.begin() + 32, raw.begin() + 64));
  }
}

TEST_F(ValueEncryption, FailuresGoToTheCaller) {
  const std::string good = SaveManager::GetEncryptedText("value", "pw");
  // The cuts keep whole groups of four characters, so the Base64 still decodes and the length
  // check is what gets tested: 124 characters give 93 bytes, 29 of them cipher text, and 88 give
  // 66, only 2 past salt and IV.
  const std::string cases[] = {
      "not base64!",
      good.substr(0, good.size() - 4),  // ragged cipher text
      good.substr(0, 88),               // less than salt, IV and one block
      "",
  };
  for (const std::string& c : cases) {
    EXPECT_THROW(SaveManager::GetDecryptedText(c, "pw"), std::exception) << c;
  }
  EXPECT_THROW(SaveManager::GetEncryptedText("value", ""), std::exception);
}

}  // namespace
