/*
 * Boils a folder tree down to one hex text. The files are gathered first, then sorted, then fed
 * one after another into a single running digest.
 */
#include "replay/data_hash.h"

#include <openssl/evp.h>

#include <algorithm>
#include <memory>
#include <system_error>
#include <vector>

#include "platform/files/files.h"

namespace sw::replay {

std::string DataFilesHash(const std::filesystem::path& folder) {
  namespace fs = std::filesystem;
  std::vector<fs::path> names;
  std::error_code ec;
  // An error ends the walk, so a missing folder gives the digest of no input.
  for (auto it = fs::recursive_directory_iterator(folder, ec);
       !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
    if (!it->is_regular_file(ec) || it->path().extension() == ".md") continue;
    names.push_back(fs::relative(it->path(), folder, ec));
  }
  // The walk's order is unspecified; sorting makes the same files give the same hash.
  std::sort(names.begin(), names.end());
  std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> ctx(EVP_MD_CTX_new(), EVP_MD_CTX_free);
  EVP_DigestInit_ex(ctx.get(), EVP_sha256(), nullptr);
  for (const fs::path& name : names) {
    std::string bytes;
    files::ReadFile(folder / name, bytes);
    // Name and size first, so moving bytes between files changes the hash.
    const std::string head = name.generic_string() + '\0' + std::to_string(bytes.size()) + '\0';
    EVP_DigestUpdate(ctx.get(), head.data(), head.size());
    EVP_DigestUpdate(ctx.get(), bytes.data(), bytes.size());
  }
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int size = 0;
  EVP_DigestFinal_ex(ctx.get(), digest, &size);
  static constexpr char kHex[] = "0123456789abcdef";
  std::string hex;
  for (unsigned int i = 0; i < size; ++i) {
    // High half first: 0xAF becomes "af".
    hex.push_back(kHex[digest[i] >> 4]);
    hex.push_back(kHex[digest[i] & 15]);
  }
  return hex;
}

std::filesystem::path GameDataFolder() {
  return files::GameDataPath("tuning.json").parent_path();
}

}  // namespace sw::replay
