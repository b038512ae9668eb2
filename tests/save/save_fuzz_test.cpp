// Damaged XML, Base64 and cipher texts: never a crash, always the caller's default, and a
// failed write never touches the file.
#include <gtest/gtest.h>

#include <pugixml.hpp>
#include <random>

#include "platform/crypto/openssl_primitives.h"
#include "save_fixture.h"

namespace {

using namespace save_test;

class SaveFuzz : public SaveFixture {
 protected:
  void SetUp() override {
    SaveFixture::SetUp();
    ASSERT_TRUE(SaveManager::SetValues({{"i", 77}, {"t", "seventy-seven"}, {"b", true}}));
    ASSERT_TRUE(SaveManager::SetValue("plain", 5, SaveManager::DefaultPath(), false));
    good_ = ReadText(StoreFile());
  }

  // Reads every key as every kind; answers whether any read gave something else than the
  // default (the defaults are values nothing in the file holds).
  bool AnyNonDefault() {
    bool any = false;
    for (const char* key : {"i", "t", "b", "plain"}) {
      any |= SaveManager::GetValue(key, -999) != -999;
      any |= SaveManager::GetValue(key, "<default>") != "<default>";
      any |= SaveManager::GetValue(key, -1.25f) != -1.25f;
    }
    return any;
  }

  std::string good_;
  std::mt19937 rng_{12345};
};

TEST_F(SaveFuzz, MutatedXmlNeverCrashesAndFailedWritesLeaveTheFile) {
  const std::string alphabet = "<>/&;=\"' \n\x00\xFF\xC3?!-abcValueEncryption";
  for (int iter = 0; iter < 300; ++iter) {
    std::string text = good_;
    const int edits = std::uniform_int_distribution<int>(1, 4)(rng_);
    for (int e = 0; e < edits && !text.empty(); ++e) {
      std::size_t at = std::uniform_int_distribution<std::size_t>(0, text.size() - 1)(rng_);
      char c = alphabet[std::uniform_int_distribution<std::size_t>(0, alphabet.size() - 1)(rng_)];
      switch (std::uniform_int_distribution<int>(0, 3)(rng_)) {
        case 0:
          text[at] = c;
          break;
        case 1:
          text.insert(text.begin() + static_cast<std::ptrdiff_t>(at), c);
          break;
        case 2:
          text.erase(at, 1);
          break;
        case 3:
          text.resize(at);
          break;
      }
    }
    WriteText(StoreFile(), text);
    pugi::xml_document doc;
    const bool well_formed = doc.load_string(text.c_str()) && doc.document_element();
    const bool any = AnyNonDefault();
    if (!well_formed) {
      EXPECT_FALSE(any) << iter;
    }
    if (!SaveManager::SetValue("i", 1)) {
      EXPECT_EQ(ReadText(StoreFile()), text) << iter;
    }
  }
}

TEST_F(SaveFuzz, DamagedBase64AndCipherTextsGiveTheDefault) {
  pugi::xml_document base;
  ASSERT_TRUE(base.load_string(good_.c_str()));
  const std::string original = base.document_element().child("i").child_value("Value");
  const std::vector<std::uint8_t> raw = sw::crypto::Base64Decode(original).value();
  for (int iter = 0; iter < 200; ++iter) {
    std::string value;
    if (iter % 2 == 0) {
      // Base64 text: characters outside the alphabet, lost or extra characters.
      value = original;
      std::size_t at = std::uniform_int_distribution<std::size_t>(0, value.size() - 1)(rng_);
      switch (iter % 6) {
        case 0:
          value[at] = "!*-_ .~"[iter % 7];
          break;
        case 2:
          value.erase(at, 1 + static_cast<std::size_t>(iter % 3));
          break;
        case 4:
          value.insert(at, "QUJD");
          break;
      }
    } else {
      // Cipher data: a flipped bit in the salt (another key) or in the cipher text. The IV is
      // left alone: CBC lets a changed IV change the first block's text, by design.
      std::vector<std::uint8_t> bytes = raw;
      std::size_t at = (iter % 4 == 1)
                           ? std::uniform_int_distribution<std::size_t>(0, 31)(rng_)
                           : std::uniform_int_distribution<std::size_t>(64, bytes.size() - 1)(rng_);
      bytes[at] ^= static_cast<std::uint8_t>(1u << (iter % 8));
      if (iter % 10 == 3) bytes.resize(bytes.size() - 32);  // no cipher text at all
      value = sw::crypto::Base64Encode(bytes);
    }
    pugi::xml_document doc;
    doc.reset(base);
    doc.document_element().child("i").child("Value").text().set(value.c_str());
    std::ostringstream out;
    doc.save(out);
    WriteText(StoreFile(), out.str());
    EXPECT_EQ(SaveManager::GetValue("i", -999), -999) << iter << " " << value;
    EXPECT_EQ(SaveManager::GetValue("i", "<default>"), "<default>") << iter;
  }
}

}  // namespace
