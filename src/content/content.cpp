#include "content/content.h"

#include "content/art.h"
#include "content/music_themes.h"
#include "content/sound_effects.h"

namespace sw::content {

void RegisterContent() {
  // Drawing order is the bank's listing order, which the gallery shows.
  SpriteBank::RegisterArt("world", DrawWorld);
  SpriteBank::RegisterArt("characters", DrawCharacters);
  SpriteBank::RegisterArt("enemies", DrawEnemies);
  SpriteBank::RegisterArt("effects", DrawEffects);
  SpriteBank::RegisterArt("interface", DrawInterface);
  SpriteBank::RegisterArt("icons", DrawIcons);
  RegisterSoundEffects();
  RegisterMusicThemes();
}

}  // namespace sw::content
