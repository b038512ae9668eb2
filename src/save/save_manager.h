#pragma once
// SaveManager: the game's persistent key/value store. Every value lives in a small XML file
// under the data folder, each optionally encrypted on its own. Nothing is cached: every read
// and write goes to the file at once. All state is class-wide.
#include <array>
#include <concepts>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "save/sct_encryption.h"
#include "save/sct_file_path.h"
#include "save/sct_value.h"
#include "save/value_text.h"

namespace Core::Management {

/// A kind of value the store reads and writes.
template <typename T>
concept StoreValueType = std::same_as<T, bool> || std::same_as<T, std::int32_t> ||
    std::same_as<T, float> || std::same_as<T, std::string>;

/// The stored kind for a caller's default: string literals read as text.
template <typename T>
using StoredTypeOf = std::conditional_t<std::is_convertible_v<const T&, std::string_view> &&
                                            !std::same_as<std::decay_t<T>, bool>,
                                        std::string, std::decay_t<T>>;

/// The outcome of a read for callers that must tell a missing key from a failed read.
template <typename T>
struct ReadResult {
  enum class Status { Found, NotFound, Failed };
  Status status = Status::NotFound;
  std::optional<T> value;
  std::string error;  // why a read failed
};

/// One key element of a store file as it stands, before any decryption.
struct FileEntry {
  std::string key;
  std::string text;        // the Value text as stored (cipher text when encrypted)
  bool encrypted = false;  // what the Encryption text says
  std::string error;       // why no read of this key can succeed; empty when one can
};

/// The outcome of a write: stored, or why nothing was.
struct WriteResult {
  bool ok = false;
  std::string error;
};

class SaveManager {
 public:
  using SctFilePath = ::Core::Management::SctFilePath;
  using SctEncryption = ::Core::Management::SctEncryption;
  using SctValue = ::Core::Management::SctValue;
  using PathRef = std::shared_ptr<SctFilePath>;
  using EncryptionRef = std::shared_ptr<SctEncryption>;

  static constexpr std::int32_t KeySize = 256;
  static constexpr std::int32_t DerivationIterations = 1000;

  /// Sets every class-wide record and flag back to its start value and reads the password
  /// setting again. For test fixtures and tools.
  static void ResetState();

  // ---- Writes. SetValue stores one pair, SetValues an array; true when it was stored. ----

  static bool SetValue(const std::string& Property, const SaveValue& Value);
  static bool SetValue(const std::string& Property, const SaveValue& Value,
                       const std::string& FolderPath);
  static bool SetValue(const std::string& Property, const SaveValue& Value,
                       const std::string& FolderPath, const std::string& Filename);
  static bool SetValue(const std::string& Property, const SaveValue& Value,
                       const std::string& FolderPath, const std::string& Filename,
                       const std::string& Extension);
  static bool SetValue(const std::string& Property, const SaveValue& Value,
                       const std::string& FolderPath, const std::string& Filename,
                       const std::string& Extension, bool EncryptionState);
  static bool SetValue(const std::string& Property, const SaveValue& Value,
                       const std::string& FolderPath, const std::string& Filename,
                       const std::string& Extension, bool EncryptionState,
                       const std::string& Password);
  static bool SetValue(const std::string& Property, const SaveValue& Value,
                       const SctFilePath& FilePath);
  static bool SetValue(const std::string& Property, const SaveValue& Value,
                       const SctFilePath& FilePath, bool EncryptionState);
  static bool SetValue(const std::string& Property, const SaveValue& Value,
                       const SctFilePath& FilePath, bool EncryptionState,
                       const std::string& Password);
  static bool SetValue(const std::string& Property, const SaveValue& Value,
                       const SctFilePath& FilePath, const SctEncryption& Encryption);
  // A password where the encryption state belongs would silently turn into "true".
  static bool SetValue(const std::string&, const SaveValue&, const SctFilePath&,
                       const char*) = delete;
  static bool SetValue(const std::string&, const SaveValue&, const std::string&, const std::string&,
                       const std::string&, const char*) = delete;

  static bool SetValues(const std::vector<SctValue>& Values);
  static bool SetValues(const std::vector<SctValue>& Values, const std::string& FolderPath);
  static bool SetValues(const std::vector<SctValue>& Values, const std::string& FolderPath,
                        const std::string& Filename);
  static bool SetValues(const std::vector<SctValue>& Values, const std::string& FolderPath,
                        const std::string& Filename, const std::string& Extension);
  static bool SetValues(const std::vector<SctValue>& Values, const std::string& FolderPath,
                        const std::string& Filename, const std::string& Extension,
                        bool EncryptionState);
  static bool SetValues(const std::vector<SctValue>& Values, const std::string& FolderPath,
                        const std::string& Filename, const std::string& Extension,
                        bool EncryptionState, const std::string& Password);
  static bool SetValues(const std::vector<SctValue>& Values, const SctFilePath& FilePath);
  static bool SetValues(const std::vector<SctValue>& Values, const SctFilePath& FilePath,
                        bool EncryptionState);
  static bool SetValues(const std::vector<SctValue>& Values, const SctFilePath& FilePath,
                        bool EncryptionState, const std::string& Password);
  static bool SetValues(const std::vector<SctValue>& Values, const SctFilePath& FilePath,
                        const SctEncryption& Encryption);
  static bool SetValues(const std::vector<SctValue>&, const SctFilePath&, const char*) = delete;
  static bool SetValues(const std::vector<SctValue>&, const std::string&, const std::string&,
                        const std::string&, const char*) = delete;

  /// The core write with its outcome, for tools that report why a write failed.
  static WriteResult SetValuesChecked(const std::vector<SctValue>& Values,
                                      const SctFilePath& FilePath, const SctEncryption& Encryption);

  // ---- Reads. A read never fails: a missing or unreadable value gives DefaultValue. ----

  template <typename T>
  static StoredTypeOf<T> GetValue(const std::string& Property, const T& DefaultValue) {
    return Get<StoredTypeOf<T>>(Property, StoredTypeOf<T>(DefaultValue), DefaultPath(),
                                DefaultEncryptionPassword());
  }
  template <typename T>
  static StoredTypeOf<T> GetValue(const std::string& Property, const T& DefaultValue,
                                  const std::string& Filename) {
    return Get<StoredTypeOf<T>>(Property, StoredTypeOf<T>(DefaultValue),
                                MakePath(DefaultFolderPath(), Filename, DefaultExtension()),
                                DefaultEncryptionPassword());
  }
  template <typename T>
  static StoredTypeOf<T> GetValue(const std::string& Property, const T& DefaultValue,
                                  const std::string& Filename, const std::string& Extension) {
    return Get<StoredTypeOf<T>>(Property, StoredTypeOf<T>(DefaultValue),
                                MakePath(DefaultFolderPath(), Filename, Extension),
                                DefaultEncryptionPassword());
  }
  template <typename T>
  static StoredTypeOf<T> GetValue(const std::string& Property, const T& DefaultValue,
                                  const std::string& Filename, const std::string& Extension,
                                  const std::string& FolderName) {
    return Get<StoredTypeOf<T>>(Property, StoredTypeOf<T>(DefaultValue),
                                MakePath(FolderName, Filename, Extension),
                                DefaultEncryptionPassword());
  }
  template <typename T>
  static StoredTypeOf<T> GetValue(const std::string& Property, const T& DefaultValue,
                                  const std::string& Filename, const std::string& Extension,
                                  const std::string& FolderName, const std::string& Password) {
    return Get<StoredTypeOf<T>>(Property, StoredTypeOf<T>(DefaultValue),
                                MakePath(FolderName, Filename, Extension), Password);
  }
  template <typename T>
  static StoredTypeOf<T> GetValue(const std::string& Property, const T& DefaultValue,
                                  const SctFilePath& FilePath) {
    return Get<StoredTypeOf<T>>(Property, StoredTypeOf<T>(DefaultValue), FilePath,
                                DefaultEncryptionPassword());
  }
  template <typename T>
  static StoredTypeOf<T> GetValue(const std::string& Property, const T& DefaultValue,
                                  const SctFilePath& FilePath, const std::string& Password) {
    return Get<StoredTypeOf<T>>(Property, StoredTypeOf<T>(DefaultValue), FilePath, Password);
  }
  template <typename T>
  static StoredTypeOf<T> GetValue(const std::string& Property, const T& DefaultValue,
                                  const SctFilePath& FilePath, const SctEncryption& Encryption) {
    return Get<StoredTypeOf<T>>(Property, StoredTypeOf<T>(DefaultValue), FilePath,
                                Encryption.Password());
  }

  /// The core read with its outcome: found, not there, or failed and why. Reports as the
  /// core read does.
  template <StoreValueType T>
  static ReadResult<T> ReadValue(const std::string& property, const SctFilePath& FilePath,
                                 const std::string& password);

  /// The core read: the stored value of `property` as T, or `defaultValue`.
  template <StoreValueType T>
  static T Get(const std::string& property, const T& defaultValue, const SctFilePath& FilePath,
               const std::string& password);

  /// Every key of the file and its value read as text. Throws when the file is missing or
  /// unreadable, or holds two keys of one name.
  static std::map<std::string, std::string> GetFileValues(const SctFilePath& path);
  /// The same for keys containing `limiter`; a missing file logs an error and gives nothing.
  static std::map<std::string, std::string> GetFileValues(const SctFilePath& path,
                                                          const std::string& limiter);

  /// Every key element of the file in file order, loading it once; a name that comes again
  /// appears only at its first place, the one reads find. Throws when the file is missing or
  /// unreadable. Reports nothing: for tools that read a whole store.
  static std::vector<FileEntry> GetFileEntries(const SctFilePath& path);
  /// An entry's value as text, decrypted with `password` when it is encrypted: exactly what
  /// the core read of its key gives. Reports nothing.
  static ReadResult<std::string> ReadFileEntry(const FileEntry& entry, const std::string& password);

  /// A key's plain text in the previous save file (data folder/Slot_0.sav), or the default.
  /// Throws when the file has the key but cannot then be loaded.
  static std::string GetValueOnPrevious(const std::string& key, const std::string& defaultValue);

  // ---- Key tests. ----

  /// True when the file holds a key element named `keyname`. Here the record's folder name is
  /// a complete folder path.
  static bool HasKeyMethod(const std::string& keyname, const SctFilePath& FilePath);
  static bool HasKey(const std::string& keyname);
  static bool HasKey(const std::string& keyname, const std::string& filename);
  static bool HasKey(const std::string& keyname, const std::string& filename,
                     const std::string& extension);
  static bool HasKey(const std::string& keyname, const std::string& filename,
                     const std::string& extension, const std::string& FolderName);
  static bool HasKey(const std::string& keyname, const SctFilePath& filePath);

  // ---- Folders and files. ----

  static void RefreshPreferencesFolder();
  static void RefreshPreferencesFolder(bool deleteFiles);
  static void RefreshPreferencesFolder(const std::string& FolderName);
  static void RefreshPreferencesFolder(const std::string& FolderName, bool deleteFiles);
  static void RefreshPreferencesFolder(const SctFilePath& Path);
  static void RefreshPreferencesFolder(const SctFilePath& Path, bool deleteFiles);
  // Without these a string literal would pick the bool overload.
  static void RefreshPreferencesFolder(const char* FolderName) {
    RefreshPreferencesFolder(std::string(FolderName));
  }
  static void RefreshPreferencesFolder(const char* FolderName, bool deleteFiles) {
    RefreshPreferencesFolder(std::string(FolderName), deleteFiles);
  }

  /// Deletes the record's file if it exists and then calls onCompleted (if given). Throws
  /// when the deletion fails.
  static void DeleteSave(const SctFilePath& FilePath,
                         const std::function<void()>& onCompleted = nullptr);

  /// Start-up check of the default store file. Temporary files that killed writers left
  /// beside it are deleted. A file that is not well-formed XML or breaks the store's layout
  /// is moved to Preferences.sav.damaged (an earlier one there to Preferences.sav.damaged.N)
  /// and an error is logged, so play goes on with a fresh store. True when a file was moved
  /// aside.
  static bool RecoverDamagedStore();

  /// Whether `password` opens the file's values: true when one of its encrypted values
  /// decrypts with it, and also when it has none, or the file is missing or cannot be read
  /// (damage is not a password's fault). `encrypted` receives how many encrypted values the
  /// file holds, when it is given.
  static bool PasswordOpens(const SctFilePath& path, const std::string& password,
                            int* encrypted = nullptr);
  /// Start-up check of the default store file against the password setting. A store none of
  /// whose encrypted values opens with it was written with another password: every later
  /// write to it, and its deletion, is refused for the rest of the process (so the right
  /// password still finds all of it), and one error line says so. True when it is held.
  static bool HoldStoreOfOtherPassword();
  /// The store file held by HoldStoreOfOtherPassword, or empty.
  static const std::string& HeldStore();

  // ---- Encryption. ----

  /// Encrypts with the given password; throws when there is none or the random source fails.
  static std::string GetEncryptedText(const std::string& NormalText, const std::string& Password);
  static std::string GetEncryptedText(const std::string& NormalText);
  /// Decrypts with the given password; throws on bad Base64, a short or ragged cipher text,
  /// bad padding (what a wrong password gives) or a result that is not UTF-8.
  static std::string GetDecryptedText(const std::string& EncryptedText,
                                      const std::string& Password);
  static std::string GetDecryptedText(const std::string& EncryptedText);
  /// 32 bytes from the secure random source.
  static std::array<std::uint8_t, 32> Generate256BitsPfRandomEntropy();
  /// A value's text form, encrypted when encryptionState is on. Throws when it has none.
  static std::string GetFinalValue(const SaveValue& value, bool encryptionState,
                                   const std::string& password);

  // ---- Named file paths (memory only). ----

  static const std::vector<PathRef>& CustomFilePaths();
  static void CustomFilePaths(std::vector<PathRef> paths);
  static std::vector<std::string> CustomFilePathNames();
  static int GetCustomFilePathIndex(const std::string& PathName);
  /// None when the registry is empty; throws std::out_of_range for an index outside it.
  static std::optional<std::string> GetCustomFilePathName(int PathIndex);
  static void AddCustomFilePath(const PathRef& PathStruct);
  static void AddCustomFilePath(const std::string& PathName, const std::string& FolderPath,
                                const std::string& Filename, const std::string& Extension);
  static PathRef GetPathByName(const std::string& PathName);
  /// Null when the registry is empty; throws std::out_of_range for an index outside it.
  static PathRef GetPathByIndex(int PathIndex);

  // ---- Named encryption records (memory only). ----

  static const std::vector<EncryptionRef>& CustomEncryptions();
  static void CustomEncryptions(std::vector<EncryptionRef> encryptions);
  static std::vector<std::string> CustomEncryptionNames();
  static int GetCustomEncryptionIndex(const std::string& EncryptionName);
  /// None when the registry is empty; throws std::out_of_range for an index outside it.
  static std::optional<std::string> GetCustomEncryptionName(int EncryptionIndex);
  static void AddCustomEncryption(const EncryptionRef& EncryptionStruct);
  static void AddCustomEncryption(const std::string& EncryptionName, bool EncryptionState,
                                  const std::string& EncryptionPassword);
  static EncryptionRef GetEncryptionByName(const std::string& EncryptionName);
  /// Null when the registry is empty; throws std::out_of_range for an index outside it.
  static EncryptionRef GetEncryptionByIndex(int EncryptionIndex);

  // ---- Defaults. ----

  static const SctFilePath& DefaultPath();
  static std::string DefaultFolderPath();
  static std::string DefaultWindowsFolderPath();
  static std::string DefaultFilename();
  static std::string DefaultExtension();
  static const SctEncryption& DefaultEncryption();
  static bool DefaultEncryptionState();
  static std::string DefaultEncryptionPassword();

  // ---- Value pairs. ----

  static SctValue GetStructuratedValue(const std::string& Property, const SaveValue& Value);
  static std::vector<SctValue> GetValuesArray(const std::vector<SctValue>& Values);
  /// One pair per index both arrays have where both entries are present.
  static std::vector<SctValue> GetValuesArray(
      const std::vector<std::optional<std::string>>& Property,
      const std::vector<std::optional<std::string>>& Value);

  // ---- Debug output: parts joined by " > ", written only while DebugMode is on. ----

  static bool DebugMode();
  static void DebugMode(bool value);
  static bool AutoSave();
  static void AutoSave(bool value);
  static void InfoDebugMethod(std::initializer_list<std::string_view> parts);
  static void WarningDebugMethod(std::initializer_list<std::string_view> parts);
  static void ErrorDebugMethod(std::initializer_list<std::string_view> parts);

 private:
  static SctFilePath MakePath(const std::string& folder, const std::string& file,
                              const std::string& extension);
  static WriteResult Set(const std::vector<SctValue>& Values, const SctFilePath& FilePath,
                         const SctEncryption& Encryption);
  static std::string EncTxt(const std::string& NormalText, const std::string& Password);
  static std::string DecTxt(const std::string& EncryptedText, const std::string& Password);
};

}  // namespace Core::Management
