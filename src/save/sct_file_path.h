#pragma once
// SctFilePath: where one store file lives, as a folder under the data folder, a file name and
// an extension.
#include <string>

#include "save/change_event.h"

namespace Core::Management {

/// A named store file location. Every change through a property notifies OnValueChanged.
class SctFilePath {
 public:
  /// Folder "Preferences", file "Preferences", extension "save", no name.
  SctFilePath() = default;
  /// A record with all four names given.
  SctFilePath(std::string path_name, std::string folder_name, std::string file_name,
              std::string extension_name);

  const std::string& PathName() const { return pathName; }
  void PathName(std::string value);
  const std::string& FolderName() const { return folderName; }
  void FolderName(std::string value);
  const std::string& Filename() const { return filename; }
  void Filename(std::string value);
  const std::string& Extension() const { return extension; }
  void Extension(std::string value);

  /// The change event; replace it with OnValueChanged(event).
  ChangeEvent& OnValueChanged() { return onValueChanged; }
  void OnValueChanged(ChangeEvent event) { onValueChanged = std::move(event); }

  /// Data folder + "/" + folder + "/" + file + "." + extension.
  std::string ToString() const;
  /// Data folder + "/" + folder.
  std::string ToFolderString() const;
  /// folder + "/" + file + "." + extension, the text two records clash on.
  std::string Coordinates() const;

 private:
  ChangeEvent onValueChanged;
  std::string pathName;
  std::string folderName = "Preferences";
  std::string filename = "Preferences";
  std::string extension = "save";
};

/// The persistent data folder as text, without a trailing separator.
std::string DataFolderText();

}  // namespace Core::Management
