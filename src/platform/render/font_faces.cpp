/*
 * Holds a constant table of font faces and looks them up by exact name. A face's index is its
 * position in the table, so callers can use the result of FontFaceIndex with the span from
 * FontFaces.
 */
#include "platform/render/font_faces.h"

#include <iterator>

namespace sw {
namespace {

// Order matters: the default face must stay first, and inserting a row shifts the indices after
// it. The last column must name another row of this table; bold faces name themselves, so asking
// for bold twice changes nothing, and slanted or condensed faces keep their style when made bold.
constexpr FontFace kFaces[] = {
    {"sans", "DejaVuSans.ttf", "DejaVu Sans", "sans-bold"},
    {"sans-bold", "DejaVuSans-Bold.ttf", "DejaVu Sans:bold", "sans-bold"},
    {"serif", "DejaVuSerif.ttf", "DejaVu Serif", "serif-bold"},
    {"serif-bold", "DejaVuSerif-Bold.ttf", "DejaVu Serif:bold", "serif-bold"},
    {"mono", "DejaVuSansMono.ttf", "DejaVu Sans Mono", "mono-bold"},
    {"mono-bold", "DejaVuSansMono-Bold.ttf", "DejaVu Sans Mono:bold", "mono-bold"},
    {"sans-oblique", "DejaVuSans-Oblique.ttf", "DejaVu Sans:oblique", "sans-bold-oblique"},
    {"sans-bold-oblique", "DejaVuSans-BoldOblique.ttf", "DejaVu Sans:bold:oblique",
     "sans-bold-oblique"},
    {"sans-light", "DejaVuSans-ExtraLight.ttf", "DejaVu Sans:extralight", "sans-bold"},
    {"sans-condensed", "DejaVuSansCondensed.ttf", "DejaVu Sans:condensed", "sans-condensed-bold"},
    {"sans-condensed-bold", "DejaVuSansCondensed-Bold.ttf", "DejaVu Sans:condensed:bold",
     "sans-condensed-bold"},
    {"serif-italic", "DejaVuSerif-Italic.ttf", "DejaVu Serif:italic", "serif-bold-italic"},
    {"serif-bold-italic", "DejaVuSerif-BoldItalic.ttf", "DejaVu Serif:bold:italic",
     "serif-bold-italic"},
    {"serif-condensed", "DejaVuSerifCondensed.ttf", "DejaVu Serif:condensed",
     "serif-condensed-bold"},
    {"serif-condensed-bold", "DejaVuSerifCondensed-Bold.ttf", "DejaVu Serif:condensed:bold",
     "serif-condensed-bold"},
    {"mono-oblique", "DejaVuSansMono-Oblique.ttf", "DejaVu Sans Mono:oblique", "mono-bold-oblique"},
    {"mono-bold-oblique", "DejaVuSansMono-BoldOblique.ttf", "DejaVu Sans Mono:bold:oblique",
     "mono-bold-oblique"},
};

}  // namespace

std::span<const FontFace> FontFaces() {
  return kFaces;
}

// A linear, case-sensitive search: "mono" gives 4, while an empty or unknown name gives -1, which
// must be checked before indexing.
int FontFaceIndex(std::string_view name) {
  for (size_t i = 0; i < std::size(kFaces); ++i)
    if (kFaces[i].name == name) return static_cast<int>(i);
  return -1;
}

}  // namespace sw
