// The font faces a text can name.
#include <gtest/gtest.h>

#include <string>

#include "platform/render/font_faces.h"

namespace sw {
namespace {

TEST(FontFace, EveryFaceNamesItsOwnFileAndABoldFace) {
  auto faces = FontFaces();
  ASSERT_FALSE(faces.empty());
  EXPECT_EQ(faces[0].name, "sans");
  for (const FontFace& f : faces) {
    SCOPED_TRACE(std::string(f.name));
    EXPECT_EQ(FontFaceIndex(f.name), &f - faces.data());
    EXPECT_GE(FontFaceIndex(f.bold), 0);
  }
  EXPECT_EQ(FontFaceIndex("comic"), -1);
}

}  // namespace
}  // namespace sw
