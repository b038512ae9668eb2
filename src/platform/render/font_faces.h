#pragma once
// The font faces a text can name: the DejaVu family's files with the names the game uses
// ("sans", "serif-bold", "mono"...). The first six come with fonts-dejavu-core, which the game
// needs; the others with fonts-dejavu-extra, where installed.
#include <span>
#include <string_view>

namespace sw {

struct FontFace {
  std::string_view name;
  std::string_view file;     // in the standard folder /usr/share/fonts/truetype/dejavu
  std::string_view pattern;  // what fontconfig is asked for elsewhere
  std::string_view bold;     // the face a bold text of this face takes
};

/// Every face; the first is the default ("sans").
std::span<const FontFace> FontFaces();
/// The index of a face by name, or -1.
int FontFaceIndex(std::string_view name);

}  // namespace sw
