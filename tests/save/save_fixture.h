/*
 * Gives each test a private temporary folder, a reset store and a record of what is logged while
 * it runs. SetUp points the file layer at the folder before it resets the store, then adds a sink
 * that fills lines_. TearDown takes the sink off first and deletes the folder last.
 */
#pragma once
// A fresh data folder and fresh store state for every test, and the store's log lines.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/files/files.h"
#include "platform/log/log.h"
#include "save/save_manager.h"

namespace save_test {

namespace fs = std::filesystem;
using Core::Management::SaveManager;

inline std::string ReadText(const fs::path& path) {
  std::string out;
  sw::files::ReadFile(path, out);
  return out;
}

inline void WriteText(const fs::path& path, const std::string& text) {
  fs::create_directories(path.parent_path());
  ASSERT_TRUE(sw::files::WriteFileAtomic(path, text));
}

class SaveFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string tmpl = (fs::temp_directory_path() / "spellwave-save-test-XXXXXX").string();
    // mkdtemp writes the real name over the X characters in tmpl, so dir_ is taken from it
    // afterwards.
    ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
    dir_ = tmpl;
    sw::files::SetDataFolder(dir_);
    ::unsetenv("SPELLWAVE_SAVE_PASSWORD");
    SaveManager::ResetState();
    sw::Log::SetEcho(false);
    sink_ = sw::Log::AddSink([this](sw::LogLevel level, std::string_view line) {
      lines_.push_back({level, std::string(line)});
    });
  }

  void TearDown() override {
    // The sink holds this fixture's address, so it must be gone before the fixture is destroyed.
    sw::Log::RemoveSink(sink_);
    sw::Log::SetEcho(true);
    SaveManager::ResetState();
    sw::files::SetDataFolder({});
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }

  std::string DefaultFolderText() const { return dir_.string() + "/Preferences"; }

  fs::path StoreFile() const { return dir_ / "Preferences" / "Preferences.sav"; }

  bool Logged(const std::string& line) const {
    for (const auto& l : lines_) {
      if (l.text == line) return true;
    }
    return false;
  }

  struct Line {
    sw::LogLevel level;
    std::string text;
  };

  fs::path dir_;
  std::vector<Line> lines_;
  int sink_ = 0;
};

}  // namespace save_test
