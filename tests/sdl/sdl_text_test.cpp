// Text in the DejaVu faces by name, and the fall-back for a face that is unknown.
#include "platform/sdl/sdl_text.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/log/log.h"

namespace sw {
namespace {

// The rendered pixels' alpha, with the size, so two renderings compare exactly.
std::vector<uint8_t> Ink(SdlText& text, const char* words, bool bold, std::string_view font) {
  SDL_Surface* s = text.RenderSurface(words, 32, bold, false, 0, font);
  if (!s) return {};
  SDL_Surface* c = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
  std::vector<uint8_t> out{static_cast<uint8_t>(c->w), static_cast<uint8_t>(c->h)};
  for (int y = 0; y < c->h; ++y)
    for (int x = 0; x < c->w; ++x)
      out.push_back(static_cast<const uint8_t*>(c->pixels)[y * c->pitch + x * 4 + 3]);
  SDL_FreeSurface(c);
  SDL_FreeSurface(s);
  return out;
}

TEST(FontFace, FacesDrawDifferentlyAndTheirBoldIsTheBoldFace) {
  SdlText text;
  ASSERT_TRUE(text.Open(nullptr));
  const char* words = "Transcendence 60";
  auto sans = Ink(text, words, false, "sans");
  ASSERT_FALSE(sans.empty());
  EXPECT_EQ(Ink(text, words, false, ""), sans);  // empty is the default
  // The faces every install has (fonts-dejavu-core) all differ from each other.
  std::vector<std::vector<uint8_t>> seen{sans};
  for (const char* face : {"sans-bold", "serif", "serif-bold", "mono", "mono-bold"}) {
    SCOPED_TRACE(face);
    auto ink = Ink(text, words, false, face);
    ASSERT_FALSE(ink.empty());
    for (const auto& other : seen) EXPECT_NE(ink, other);
    seen.push_back(ink);
  }
  EXPECT_EQ(Ink(text, words, true, "serif"), Ink(text, words, false, "serif-bold"));
  EXPECT_EQ(Ink(text, words, true, "mono"), Ink(text, words, false, "mono-bold"));
  // Monospaced: a narrow and a wide letter take the same room (to a pixel of rounding).
  Vec2 narrow = text.Measure("iiii", 32, false, "mono");
  Vec2 wide = text.Measure("WWWW", 32, false, "mono");
  EXPECT_NEAR(narrow.x, wide.x, 1);
  EXPECT_LT(text.Measure("iiii", 32, false, "sans").x, text.Measure("WWWW", 32, false, "sans").x);
}

TEST(FontFace, AnUnknownFaceDrawsInTheDefaultWithOneWarning) {
  std::vector<std::string> warnings;
  int sink = Log::AddSink([&](LogLevel level, std::string_view line) {
    if (level == LogLevel::Warning) warnings.emplace_back(line);
  });
  SdlText text;
  ASSERT_TRUE(text.Open(nullptr));
  auto sans = Ink(text, "Gnome", false, "sans");
  EXPECT_EQ(Ink(text, "Gnome", false, "comic"), sans);
  EXPECT_EQ(Ink(text, "Gnome", false, "comic"), sans);
  EXPECT_EQ(text.Measure("Gnome", 32, false, "comic").x, text.Measure("Gnome", 32, false, "").x);
  Log::RemoveSink(sink);
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find("comic"), std::string::npos);
}

// Numbers from glyphs look as the whole word does, and a new number makes no texture.
TEST(GlyphText, NumbersFromGlyphsMatchTheWholeWordAndMakeNoTextures) {
  SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 400, 120, 32, SDL_PIXELFORMAT_RGBA32);
  SDL_Renderer* r = SDL_CreateSoftwareRenderer(target);
  ASSERT_NE(r, nullptr);
  SdlText text;
  ASSERT_TRUE(text.Open(r));
  EXPECT_EQ(text.Glyphs("Wave", 48, true, true), nullptr);  // words are rendered whole
  auto draw = [&](const char* number, bool glyphs) {
    SDL_SetRenderDrawColor(r, 40, 40, 200, 255);
    SDL_RenderClear(r);
    if (glyphs) {
      const SdlText::Run* run = text.Glyphs(number, 48, true, true);
      EXPECT_NE(run, nullptr);
      if (run)
        for (const auto& g : run->pieces) {
          SDL_Rect to{10 + g.x, 10, g.from.w, g.from.h};
          SDL_RenderCopy(r, g.page, &g.from, &to);
        }
    } else {
      const SdlText::Entry* e = text.Get(number, 48, true, true);
      EXPECT_NE(e, nullptr);
      if (e) {
        SDL_Rect to{10, 10, e->w, e->h};
        SDL_RenderCopy(r, e->texture, nullptr, &to);
      }
    }
    SDL_RenderFlush(r);
    const auto* p = static_cast<const uint8_t*>(target->pixels);
    return std::vector<uint8_t>(p, p + static_cast<size_t>(target->pitch) * target->h);
  };
  for (const char* number : {"100/100", "1234", "-75", "12.5%", "3:07"}) {
    SCOPED_TRACE(number);
    const auto whole = draw(number, false), glyphs = draw(number, true);
    long inked = 0, differ = 0;
    for (size_t i = 0; i < whole.size(); i += 4) {
      inked += whole[i] > 100 || whole[i + 2] < 150;
      differ += std::abs(whole[i] - glyphs[i]) > 32;
    }
    ASSERT_GT(inked, 500);
    // Only where two letters' rims meet may a pixel differ.
    EXPECT_LT(differ, inked / 50) << differ << " of " << inked;
    const SdlText::Run* run = text.Glyphs(number, 48, true, true);
    const SdlText::Entry* e = text.Get(number, 48, true, true);
    ASSERT_TRUE(run && e);
    EXPECT_EQ(run->w, e->w);
    EXPECT_EQ(run->h, e->h);
  }
  const size_t textures = text.cachedCount();
  for (int i = 0; i < 500; ++i)
    ASSERT_NE(text.Glyphs(std::to_string(i * 37), 48, true, true), nullptr);
  EXPECT_EQ(text.cachedCount(), textures);
  EXPECT_EQ(text.glyphPageCount(), 1);
  text.Close();
  SDL_DestroyRenderer(r);
  SDL_FreeSurface(target);
}

}  // namespace
}  // namespace sw
