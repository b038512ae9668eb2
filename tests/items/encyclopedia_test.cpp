// The encyclopedia: titles as the rarity rises, entries in full or masked until unlocked, and
// texts that follow the language.
#include "items/enc_card.h"
#include "items/encyclopedia_manager.h"
#include "shop_fixture.h"

namespace sw::test {
namespace {

// Builds a five-item encyclopedia inside the shop scene and reads its list back as lines of text.
// Open hands the fixture a builder before it loads the scene, and that builder fills the group
// from the catalogue and sets manager. The tests then compare titles, entries and masks, also
// after a purchase, a new run and a change of language.
class EncyclopediaTest : public ShopTest {
 protected:
  void Open() {
    build_extra = [this](Scene& s, GameObject* canvas) {
      // Items 0 and 1 share a rarity and 20, 40 and 60 each raise it, so the list has nine lines:
      // four titles and five entries.
      group.Populate({catalogue->Find(0), catalogue->Find(1), catalogue->Find(20),
                      catalogue->Find(40), catalogue->Find(60)});
      manager = BuildEncyclopedia(s, canvas, {200, 60, 1520, 960}, &group);
    };
    Load();
  }
  /// The list's lines: "title:<text>" or "entry:<name>".
  std::vector<std::string> Lines() const {
    std::vector<std::string> out;
    for (Transform* t : manager->_container->transform().children()) {
      GameObject* g = t->gameObject();
      if (auto* e = g->GetComponent<EncCard>())
        out.push_back("entry:" + e->_itemName->text);
      else
        out.push_back("title:" + g->GetComponent<ui::Text>()->text);
    }
    return out;
  }
  EncCard* Entry(size_t line) const {
    return manager->_container->transform().children()[line]->gameObject()->GetComponent<EncCard>();
  }

  ItemGroup group;
  EncyclopediaManager* manager = nullptr;
};

TEST_F(EncyclopediaTest, ATitleEachTimeTheRarityRises) {
  Open();
  EXPECT_EQ(Lines(),
            (std::vector<std::string>{"title:Common", "entry:Swift Boots", "entry:Sharp Crystal",
                                      "title:Rare", "entry:Time Ward", "title:Epic",
                                      "entry:Titan Heart", "title:Transcendent", "entry:???"}));
  EXPECT_EQ(Entry(1)->_itemIcon->sprite, "item_0");
  EXPECT_EQ(Entry(1)->_itemDescription->text,
            catalogue->Find(0)->LocalizedFullDescription.GetLocalizedString());
  EXPECT_EQ(Entry(4)->_mainOutline->color, (Color{0, 1, 0, 1}));
  EXPECT_EQ(Entry(4)->_iconOutline->color, (Color{0, 1, 0, 1}));
}

TEST_F(EncyclopediaTest, TranscendentEntriesStayMaskedUntilUnlocked) {
  Open();
  EncCard* locked = Entry(8);
  EXPECT_EQ(locked->_itemName->text, "???");
  EXPECT_EQ(locked->_itemIcon->sprite, "icon_unknown");
  // While masked, the entry tells how to get the item instead of what it does.
  EXPECT_EQ(locked->_itemDescription->text,
            catalogue->Find(60)->LocalizedAscencionHowToGet.GetLocalizedString());

  // Granted once in a run: shown in full when the list is shown again, and in every later visit.
  stats->thunder_projs = 20;
  // The grant comes with a purchase. The count is already at the 20 the entry asks for, and card 9
  // itself only adds a projectile hit.
  BuyItem(9);
  GameObject* window = manager->gameObject();
  // Showing the window again refreshes the cards it already has, so the pointer taken earlier
  // still serves below.
  window->SetActive(false);
  window->SetActive(true);
  EXPECT_EQ(locked->_itemName->text, "God of Thunder");
  EXPECT_EQ(locked->_itemIcon->sprite, "item_60");
  engine->LoadScene("Shop");  // a new run
  Frames(1);
  // The list belongs to the newly built scene, so the unlock must have outlived the old one.
  EXPECT_EQ(Lines().back(), "entry:God of Thunder");
}

TEST_F(EncyclopediaTest, FollowsTheLanguage) {
  Open();
  ASSERT_TRUE(Localization::SelectLanguage("pt-BR"));
  Frames(1);
  EXPECT_EQ(Lines().front(), "title:Comum");
  EXPECT_EQ(Lines()[1], "entry:Botas Velozes");
  EXPECT_EQ(Entry(8)->_itemDescription->text,
            "Chegue a 20 raios (Nuvem de Tempestade +2, Tormenta +6).");
}

}  // namespace
}  // namespace sw::test
