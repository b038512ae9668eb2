// spellwave-icon: draws the game's icon from its own art into the icon theme's layout, for the
// package: DIR/hicolor/NxN/apps/spellwave.png for every size a desktop asks for. A build step
// runs it; no picture is kept in the sources.
//
//   spellwave-icon DIR
//
// Exit status: 0 written, 1 a file could not be written, 2 bad arguments.
#include <filesystem>
#include <iostream>
#include <string>
#include <system_error>

#include "content/app_icon.h"
#include "content/content.h"
#include "platform/render/sprite_bank.h"
#include "platform/sdl/sdl_png.h"

int main(int argc, char** argv) {
  if (argc != 2 || std::string(argv[1]).empty() || std::string(argv[1]).rfind("-", 0) == 0) {
    std::cerr << "usage: spellwave-icon DIR\n";
    return 2;
  }
  sw::content::RegisterContent();
  // No workers: the icon draws only the few sprites it shows, on this thread.
  sw::SpriteBank bank;
  bank.Generate(nullptr);
  for (int size : sw::content::kAppIconSizes) {
    const std::string dim = std::to_string(size) + "x" + std::to_string(size);
    const std::filesystem::path folder = std::filesystem::path(argv[1]) / "hicolor" / dim / "apps";
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    std::string error;
    if (!sw::WritePng((folder / "spellwave.png").string(), sw::content::DrawAppIcon(bank, size),
                      &error)) {
      std::cerr << "spellwave-icon: " << error << "\n";
      return 1;
    }
  }
  return 0;
}
