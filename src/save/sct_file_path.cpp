/*
 * Joins folder, file name and extension into the texts that locate a store file, asking for the
 * data folder anew for each full path. Setters assign before they fire the change event, and fire
 * it even when the value is unchanged.
 */
#include "save/sct_file_path.h"

#include "platform/files/files.h"

namespace Core::Management {

SctFilePath::SctFilePath(std::string path_name, std::string folder_name, std::string file_name,
                         std::string extension_name)
    : pathName(std::move(path_name)),
      folderName(std::move(folder_name)),
      filename(std::move(file_name)),
      extension(std::move(extension_name)) {}

void SctFilePath::PathName(std::string value) {
  pathName = std::move(value);
  onValueChanged.Invoke();
}

void SctFilePath::FolderName(std::string value) {
  folderName = std::move(value);
  onValueChanged.Invoke();
}

void SctFilePath::Filename(std::string value) {
  filename = std::move(value);
  onValueChanged.Invoke();
}

void SctFilePath::Extension(std::string value) {
  extension = std::move(value);
  onValueChanged.Invoke();
}

std::string SctFilePath::ToString() const {
  return DataFolderText() + "/" + folderName + "/" + filename + "." + extension;
}

std::string SctFilePath::ToFolderString() const {
  return DataFolderText() + "/" + folderName;
}

// Leaves out pathName, so two records that differ only in that name give the same text.
std::string SctFilePath::Coordinates() const {
  return folderName + "/" + filename + "." + extension;
}

// Trims "/data//" to "/data", while the size check keeps a lone "/" from becoming empty.
std::string DataFolderText() {
  std::string p = sw::files::DataFolder().string();
  while (p.size() > 1 && p.back() == '/') p.pop_back();
  return p;
}

}  // namespace Core::Management
