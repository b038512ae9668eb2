/*
 * Stores typed values as elements of small XML files, where a key element holds a Value text and
 * an Encryption text of True or False. A write goes through Set, which edits the parsed document
 * in memory and saves it once at the end, so an exception before that leaves the file as it was. A
 * typed read goes through ReadValue, which looks the key up with KeyTest, loads the file again,
 * turns the element into a FileEntry, decrypts it if marked so and parses the text. Get wraps that
 * and falls back to the caller's default. Nothing parsed is kept between calls; the shared state
 * sits behind detail::State().
 */
#include "save/save_manager.h"

#include <pugixml.hpp>
#include <set>
#include <stdexcept>

#include "platform/files/files.h"
#include "platform/log/log.h"
#include "save/save_manager_state.h"
#include "save/save_password_setting.h"
#include "save/store_document.h"

namespace Core::Management {
namespace detail {

// The one state object of the class, built on the first call. Code that runs during static
// initialisation can therefore use it whatever order the source files are initialised in.
SaveManagerState& State() {
  static SaveManagerState state;
  return state;
}

// Looks for a key among the direct children of the root element, so the Value and Encryption
// elements inside a key never match. The result tells three cases apart: found, neither found nor
// failed (the file loaded without the key), and failed with a reason. ReadValue depends on the
// last two staying distinct.
KeyTestResult KeyTest(const std::string& keyname, const std::string& file) {
  KeyTestResult result;
  // Records the reason, logs, and hands back a copy of the result, so each early exit below is a
  // single return.
  auto fail = [&](std::string why) {
    result.failed = true;
    result.error = std::move(why);
    // The log line has just these three parts; the reason travels in the result, for tools.
    SaveManager::ErrorDebugMethod(
        {"Preferences", "HasKeyMethod", "Error found trying to find " + keyname + " key"});
    return result;
  };
  // Tested before the file is touched, so a bad name is reported as such even when the file is
  // missing too.
  if (!IsValidElementName(keyname)) return fail("'" + keyname + "' is not a valid element name");
  if (!sw::files::FileExists(file)) return fail("Could not find file: " + file);
  pugi::xml_document doc;
  std::string error;
  if (!LoadStoreDocument(file, doc, error)) return fail(error);
  for (pugi::xml_node n = doc.document_element().first_child(); n; n = n.next_sibling()) {
    if (n.type() == pugi::node_element && keyname == n.name()) {
      SaveManager::InfoDebugMethod({"Preferences", "HasKeyMethod", keyname + " Found"});
      result.found = true;
      return result;
    }
  }
  SaveManager::InfoDebugMethod({"Preferences", "HasKeyMethod", keyname + " Not Found"});
  return result;
}

}  // namespace detail

namespace {

// Joins the parts as they come: folder "data/Save" with file "Slot_0" and extension "sav" gives
// "data/Save/Slot_0.sav". The record's own folder name is not used, so the caller must pass the
// complete folder.
std::string FilePathText(const std::string& folder, const SctFilePath& path) {
  return folder + "/" + path.Filename() + "." + path.Extension();
}

// Fills a key element's two children; a key element without them fails the whole write.
void WriteKeyElement(pugi::xml_node key, const std::string& final_text, bool encrypted) {
  // pugixml ignores a set on a missing node without raising an error. Both children must therefore
  // exist already: Set checks for them on an old key, and AppendKeyElement creates them on a new
  // one.
  key.child("Value").text().set(final_text.c_str());
  key.child("Encryption").text().set(encrypted ? "True" : "False");
}

// What a read of this key element finds, before any decryption.
FileEntry EntryOf(pugi::xml_node key) {
  // Problems are stored in the entry instead of thrown, so GetFileEntries can list a broken key
  // beside good ones. Whenever error is set, text stays empty and encrypted stays false.
  FileEntry entry;
  entry.key = key.name();
  pugi::xml_node value = key.child("Value");
  pugi::xml_node encryption = key.child("Encryption");
  if (!IsValidElementName(entry.key)) {
    entry.error = "'" + entry.key + "' is not a valid element name";
  } else if (!value || !encryption) {
    entry.error = "key " + entry.key + " has no Value or Encryption element";
  } else if (std::optional<bool> encrypted = ParseBoolText(encryption.text().get())) {
    entry.encrypted = *encrypted;
    entry.text = value.text().get();
  } else {
    entry.error =
        std::string("Encryption text '") + encryption.text().get() + "' is neither True nor False";
  }
  return entry;
}

// The entry's text, decrypted when it says so; throws why it cannot be read.
std::string EntryText(const FileEntry& entry, const std::string& password) {
  // The error must be tested first: a broken entry has encrypted false and an empty text, and
  // would otherwise pass for a plain empty value.
  if (!entry.error.empty()) throw std::runtime_error(entry.error);
  return entry.encrypted ? SaveManager::GetDecryptedText(entry.text, password) : entry.text;
}

// Adds the element at the end of the root, so new keys follow the existing ones in file order.
// Value and Encryption are created before WriteKeyElement runs because it only fills children that
// exist.
pugi::xml_node AppendKeyElement(pugi::xml_node root, const std::string& name,
                                const std::string& final_text, bool encrypted) {
  pugi::xml_node key = root.append_child(name.c_str());
  key.append_child("Value");
  key.append_child("Encryption");
  WriteKeyElement(key, final_text, encrypted);
  return key;
}

}  // namespace

// The new state is assigned into the same object, so a reference obtained from detail::State()
// still refers to the live state afterwards.
void SaveManager::ResetState() {
  ReloadSavePasswordSetting();
  detail::State() = detail::SaveManagerState();
}

SctFilePath SaveManager::MakePath(const std::string& folder, const std::string& file,
                                  const std::string& extension) {
  return SctFilePath("", folder, file, extension);
}

// The core write. All pairs are stored together or the call fails: the first pair that cannot be
// written throws, and the pairs already changed in the document are dropped with it. Exceptions
// derived from std::exception end here and become a WriteResult with ok false and the reason.
WriteResult SaveManager::Set(const std::vector<SctValue>& Values, const SctFilePath& FilePath,
                             const SctEncryption& Encryption) {
  try {
    const std::string& folder_name = FilePath.FolderName();
    // Comes before the folder is refreshed, so a refused write leaves the folder alone as well.
    // The path is spelled exactly as `file` is below.
    detail::CheckNotHeld(FilePathText(DataFolderText() + "/" + folder_name, FilePath));
    // Without its folder the write cannot happen: it ends here, before any step reports work
    // that will never be saved.
    std::string folder_error;
    if (!detail::RefreshFolderForWrite(folder_name, folder_error))
      throw std::runtime_error(folder_error);
    const std::string folder = DataFolderText() + "/" + folder_name;
    const std::string file = FilePathText(folder, FilePath);
    // HasKeyMethod takes the folder name as a complete path, while FilePath holds it relative to
    // the data folder. Passing FilePath itself would look for the key in the wrong place.
    const SctFilePath key_test_path("", folder, FilePath.Filename(), FilePath.Extension());
    const bool encrypt = Encryption.Encryption();

    pugi::xml_document doc;
    std::string error;
    if (sw::files::FileExists(file)) {
      if (!LoadStoreDocument(file, doc, error)) throw std::runtime_error(error);
      pugi::xml_node root = doc.document_element();
      for (const SctValue& pair : Values) {
        if (HasKeyMethod(pair.Property, key_test_path)) {
          pugi::xml_node key = root.child(pair.Property.c_str());
          // child() gives the first element of that name, the same one KeyTest stops at. An
          // element lacking either child ends the whole write, since filling it would silently
          // store nothing.
          if (!key || !key.child("Value") || !key.child("Encryption")) {
            throw std::runtime_error("key " + pair.Property +
                                     " has no Value or Encryption element");
          }
          // Value and Encryption are rewritten together, so a key stored encrypted and now set
          // with encryption off changes to plain text marked False. If GetFinalValue throws, the
          // element has not been touched yet.
          WriteKeyElement(key, GetFinalValue(pair.Value, encrypt, Encryption.Password()), encrypt);
          InfoDebugMethod({"Preferences", "Set", pair.Property + " value changed"});
        } else {
          // An invalid name also ends up here, because KeyTest reports it as a failure and
          // HasKeyMethod turns that into false.
          if (!IsValidElementName(pair.Property)) {
            throw std::runtime_error("'" + pair.Property + "' is not a valid element name");
          }
          AppendKeyElement(root, pair.Property,
                           GetFinalValue(pair.Value, encrypt, Encryption.Password()), encrypt);
          InfoDebugMethod({"Preferences", "Set", pair.Property + " added to file"});
        }
      }
    } else {
      // A new file's root element is named after the file: Slot_1.sav starts with a Slot_1 root.
      // That is why the file name must be a valid element name as well. The root exists only in
      // memory at this point, so the throw below creates no file.
      pugi::xml_node root = doc.append_child(FilePath.Filename().c_str());
      if (!IsValidElementName(FilePath.Filename())) {
        throw std::runtime_error("'" + FilePath.Filename() + "' is not a valid element name");
      }
      InfoDebugMethod({"Preferences", "Set", FilePath.Filename() + " file created"});
      // With no pairs the loop does nothing and a file holding just the root is still saved.
      for (const SctValue& pair : Values) {
        if (!IsValidElementName(pair.Property)) {
          throw std::runtime_error("'" + pair.Property + "' is not a valid element name");
        }
        AppendKeyElement(root, pair.Property,
                         GetFinalValue(pair.Value, encrypt, Encryption.Password()), encrypt);
        InfoDebugMethod({"Preferences", "Set", pair.Property + " added to file"});
      }
    }
    // The single step that writes the store file. The messages logged above describe changes to
    // the document, and they have already been logged if this save fails.
    if (!SaveStoreDocument(file, doc, error)) throw std::runtime_error(error);
    return {true, {}};
  } catch (const std::exception& e) {
    ErrorDebugMethod({"Preferences", "Set", std::string("Exception generated\n") + e.what()});
    return {false, e.what()};
  }
}

// The core read. Status starts as NotFound and becomes Found once the text has been decrypted and
// converted, so value is set exactly when status is Found.
template <StoreValueType T>
ReadResult<T> SaveManager::ReadValue(const std::string& property, const SctFilePath& FilePath,
                                     const std::string& password) {
  ReadResult<T> result;
  try {
    const std::string folder = DataFolderText() + "/" + FilePath.FolderName();
    const std::string file = FilePathText(folder, FilePath);
    detail::KeyTestResult key_test;
    // A missing file skips the test and leaves key_test neither found nor failed. A first start
    // without a store therefore reads as NotFound and logs no error, which KeyTest would do.
    if (sw::files::FileExists(file)) key_test = detail::KeyTest(property, file);
    if (key_test.found) {
      pugi::xml_document doc;
      std::string error;
      if (!LoadStoreDocument(file, doc, error)) throw std::runtime_error(error);
      // KeyTest has closed its own document, so the file is loaded a second time here. With two
      // elements of one name the first is read.
      const FileEntry entry = EntryOf(doc.document_element().child(property.c_str()));
      const std::string text = EntryText(entry, password);
      std::optional<T> converted = ParseValueText<T>(text);
      if (!converted) throw std::runtime_error("stored text does not read as the requested type");
      if (entry.encrypted) {
        InfoDebugMethod({"Preferences", "Get", "Value Got"});
      } else {
        InfoDebugMethod({"Preferences", "Get", property, "Value Got"});
      }
      result.status = ReadResult<T>::Status::Found;
      result.value = std::move(converted);
      return result;
    }
    InfoDebugMethod({"Preferences", "Get", property, "Value not found"});
    // A damaged file reads as "not found" to the game; tools still learn why.
    if (key_test.failed && sw::files::FileExists(file) && IsValidElementName(property)) {
      result.status = ReadResult<T>::Status::Failed;
      result.error = key_test.error;
    }
    return result;
  } catch (const std::exception& e) {
    ErrorDebugMethod({"Preferences", "Get", property, "Value setted to Default", e.what()});
    result.status = ReadResult<T>::Status::Failed;
    result.value.reset();
    result.error = e.what();
    return result;
  }
}

// NotFound and Failed both give the default; callers that need to tell them apart use ReadValue.
// The value is dereferenced without a check because ReadValue fills it whenever it reports Found.
template <StoreValueType T>
T SaveManager::Get(const std::string& property, const T& defaultValue, const SctFilePath& FilePath,
                   const std::string& password) {
  ReadResult<T> r = ReadValue<T>(property, FilePath, password);
  return r.status == ReadResult<T>::Status::Found ? *r.value : defaultValue;
}

// The template bodies live in this source file, while GetValue in the header calls Get from
// wherever it is used. These instantiations give the linker the code for the four types
// StoreValueType allows. A type added to that concept needs its own ReadValue and Get lines here,
// or its callers fail to link.
template ReadResult<bool> SaveManager::ReadValue<bool>(const std::string&, const SctFilePath&,
                                                       const std::string&);
template ReadResult<std::int32_t> SaveManager::ReadValue<std::int32_t>(const std::string&,
                                                                       const SctFilePath&,
                                                                       const std::string&);
template ReadResult<float> SaveManager::ReadValue<float>(const std::string&, const SctFilePath&,
                                                         const std::string&);
template ReadResult<std::string> SaveManager::ReadValue<std::string>(const std::string&,
                                                                     const SctFilePath&,
                                                                     const std::string&);
template bool SaveManager::Get<bool>(const std::string&, const bool&, const SctFilePath&,
                                     const std::string&);
template std::int32_t SaveManager::Get<std::int32_t>(const std::string&, const std::int32_t&,
                                                     const SctFilePath&, const std::string&);
template float SaveManager::Get<float>(const std::string&, const float&, const SctFilePath&,
                                       const std::string&);
template std::string SaveManager::Get<std::string>(const std::string&, const std::string&,
                                                   const SctFilePath&, const std::string&);

// A bad name, a missing file and a file that does not load all answer false, just like an absent
// key; the reason goes no further than this call.
bool SaveManager::HasKeyMethod(const std::string& keyname, const SctFilePath& FilePath) {
  return detail::KeyTest(keyname, FilePathText(FilePath.FolderName(), FilePath)).found;
}

bool SaveManager::HasKey(const std::string& keyname) {
  return HasKey(keyname, DefaultPath());
}

bool SaveManager::HasKey(const std::string& keyname, const std::string& filename) {
  return HasKey(keyname, MakePath(DefaultFolderPath(), filename, DefaultExtension()));
}

bool SaveManager::HasKey(const std::string& keyname, const std::string& filename,
                         const std::string& extension) {
  return HasKey(keyname, MakePath(DefaultFolderPath(), filename, extension));
}

bool SaveManager::HasKey(const std::string& keyname, const std::string& filename,
                         const std::string& extension, const std::string& FolderName) {
  return HasKey(keyname, MakePath(FolderName, filename, extension));
}

// The other HasKey overloads end here after filling in defaults for what they were not given.
// ToFolderString() supplies the folder because HasKeyMethod puts nothing in front of it.
bool SaveManager::HasKey(const std::string& keyname, const SctFilePath& filePath) {
  return HasKeyMethod(
      keyname, MakePath(filePath.ToFolderString(), filePath.Filename(), filePath.Extension()));
}

namespace {

// Keys of the file whose name contains `limiter` (all when it is empty), each read as text.
// Keys left out are neither read nor checked for doubles.
std::map<std::string, std::string> ReadFileValues(const SctFilePath& path,
                                                  const std::string& limiter) {
  const std::string file = path.ToString();
  pugi::xml_document doc;
  std::string error;
  if (!sw::files::FileExists(file)) throw std::runtime_error("Could not find file: " + file);
  if (!LoadStoreDocument(file, doc, error)) throw std::runtime_error(error);
  std::map<std::string, std::string> values;
  for (pugi::xml_node n = doc.document_element().first_child(); n; n = n.next_sibling()) {
    if (n.type() != pugi::node_element) continue;
    const std::string key = n.name();
    // Searching for an empty string matches at position 0, so an empty limiter lets all keys
    // through. The match is case-sensitive and may lie anywhere in the name.
    if (key.find(limiter) == std::string::npos) continue;
    // Get looks keys up by name and would return the first element's value for the second one too,
    // so a double is an error here.
    if (values.count(key) != 0)
      throw std::runtime_error("key " + key + " appears twice in " + file);
    // Get opens the file afresh, once to test the key and once to read it: three readable keys
    // cost seven loads with the one above. A value that cannot be read, for instance one encrypted
    // with a password other than the default, appears as an empty string and does not stop the
    // listing.
    values.emplace(key, SaveManager::Get<std::string>(key, "", path,
                                                      SaveManager::DefaultEncryptionPassword()));
  }
  return values;
}

}  // namespace

std::map<std::string, std::string> SaveManager::GetFileValues(const SctFilePath& path) {
  return ReadFileValues(path, "");
}

// Only the missing file is handled gently. A file that does not load, or a double among the
// matching keys, still throws from ReadFileValues.
std::map<std::string, std::string> SaveManager::GetFileValues(const SctFilePath& path,
                                                              const std::string& limiter) {
  if (!sw::files::FileExists(path.ToString())) {
    // The one message written whatever the debug mode.
    sw::Log::Error("Could not find file: " + path.ToString());
    return {};
  }
  return ReadFileValues(path, limiter);
}

std::vector<FileEntry> SaveManager::GetFileEntries(const SctFilePath& path) {
  const std::string file = path.ToString();
  if (!sw::files::FileExists(file)) throw std::runtime_error("Could not find file: " + file);
  pugi::xml_document doc;
  std::string error;
  if (!LoadStoreDocument(file, doc, error)) throw std::runtime_error(error);
  std::vector<FileEntry> entries;
  // The views point at names owned by doc, so doc must outlive this set and must not be changed
  // during the loop.
  std::set<std::string_view> seen;
  for (pugi::xml_node n = doc.document_element().first_child(); n; n = n.next_sibling()) {
    // insert reports false for a name already seen: elements A, B, A give entries for A and B.
    // Comments and other nodes are skipped before their name reaches the set.
    if (n.type() != pugi::node_element || !seen.insert(n.name()).second) continue;
    entries.push_back(EntryOf(n));
  }
  return entries;
}

// Works from the entry alone, without opening the file, and applies the same EntryText step as
// ReadValue. The status is set after the text is obtained, so a throw cannot leave it at Found.
ReadResult<std::string> SaveManager::ReadFileEntry(const FileEntry& entry,
                                                   const std::string& password) {
  ReadResult<std::string> result;
  try {
    result.value = EntryText(entry, password);
    result.status = ReadResult<std::string>::Status::Found;
  } catch (const std::exception& e) {
    result.status = ReadResult<std::string>::Status::Failed;
    result.error = e.what();
  }
  return result;
}

std::string SaveManager::GetValueOnPrevious(const std::string& key,
                                            const std::string& defaultValue) {
  const std::string folder = DataFolderText();
  // The folder here is already the complete data folder, the form HasKeyMethod expects, so this
  // same record serves for the key test.
  const SctFilePath previous("", folder, "Slot_0", "sav");
  const std::string file = FilePathText(folder, previous);
  if (!sw::files::FileExists(file)) return defaultValue;
  // HasKeyMethod loads the file too, so one that is damaged gives the default here. The throw
  // below is reached only when the second load fails after the first succeeded.
  if (!HasKeyMethod(key, previous)) return defaultValue;
  pugi::xml_document doc;
  std::string error;
  if (!LoadStoreDocument(file, doc, error)) throw std::runtime_error(error);
  // child_value() returns the text directly inside the key element, without looking into a Value
  // child or decrypting: a Gold element containing just 250 gives "250". An element with no direct
  // text gives an empty string, not the default.
  return doc.document_element().child(key.c_str()).child_value();
}

}  // namespace Core::Management
