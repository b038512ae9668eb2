#pragma once
// The persistent data folder and the file operations the game needs, with atomic replacement.
#include <filesystem>
#include <string>
#include <string_view>

namespace sw::files {

namespace fs = std::filesystem;

/// The persistent data folder: the --data-dir override, else the system's folder for the game's
/// data (see SetSystemFolders). Created on demand.
fs::path DataFolder();
/// Overrides the data folder (the --data-dir option); empty restores the default. A relative
/// folder is made absolute here, against the working folder of the moment.
void SetDataFolder(const fs::path& folder);
/// What the system says at start-up (the SDL backend: its pref and base paths): where this
/// program keeps its data, and the folder the program lies in. Until then the data folder is
/// ~/.local/share/spellwave, and no program folder is searched for the game's data.
void SetSystemFolders(const fs::path& data, const fs::path& program);

/// A file or folder of the game's data (tuning, strings, input actions). Given $SPELLWAVE_DATA,
/// it is there, and only there. Otherwise it is found in order beside the program's install
/// prefix (bin/../share/spellwave), in the data folder a build puts beside the programs'
/// folder, then in ./data; when none has it, the first place is returned so the caller's error
/// names a sensible path.
fs::path GameDataPath(const fs::path& relative);
/// Empty when $SPELLWAVE_DATA is unset or names a folder holding every data file the game
/// needs; otherwise one line saying what is missing.
std::string CheckGameDataFolder();

bool FolderExists(const fs::path& path);
/// Creates the folder and its parents; true when it exists afterwards, else false with the
/// reason.
bool CreateFolder(const fs::path& path, std::string* error = nullptr);
/// Deletes the folder and everything in it; true when it is gone afterwards.
bool DeleteFolder(const fs::path& path);
bool FileExists(const fs::path& path);
/// True when the file is gone afterwards.
bool DeleteFile(const fs::path& path);

/// Reads a whole file as bytes; false (with a reason) when it cannot be read or is a folder.
bool ReadFile(const fs::path& path, std::string& out, std::string* error = nullptr);
/// Writes an output file. A regular file (or none yet) is replaced atomically: a temporary file
/// beside it is written, flushed to disk and renamed over it, and the folder is flushed too, so
/// a crash, a full disk or a power cut never leaves a half-written file or undoes a replace.
/// Anything else is written in place and stays what it is: a device, a pipe or a socket, and a
/// link to one (/dev/stdout writes to this program's standard output). A link to a regular file
/// stays a link; the file it names is replaced. A failure's reason names `path`, not the
/// temporary file or the link's target.
bool WriteFileAtomic(const fs::path& path, std::string_view data, std::string* error = nullptr);
/// Deletes the temporary files of writes in progress. Safe to call from a signal handler (it
/// only unlinks), so a program ended mid-write leaves no temporary file behind.
void RemoveTemporaryFilesInProgress();
/// Deletes the temporary files that writers of `path` killed mid-write left beside it (those
/// whose process is gone); returns how many went.
int RemoveLeftoverTemporaryFiles(const fs::path& path);

}  // namespace sw::files
