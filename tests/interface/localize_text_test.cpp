// Localized labels following the selected language.
#include "interface/localize_text.h"

#include <gtest/gtest.h>

#include "interface_fixture.h"
#include "platform/ui/text.h"

namespace sw::test {
namespace {

class LocalizeTextTest : public InterfaceTest {
 protected:
  /// A label with a LocalizeText of UI/`entry`; `own` leaves _text unset (the object's label).
  Core::LocalizeText* Label(const std::string& entry, bool own = true) {
    GameObject* g = scene().CreateObject(entry, canvas);
    g->SetActive(false);
    auto* t = g->AddComponent<ui::Text>();
    auto* l = g->AddComponent<Core::LocalizeText>();
    l->_localString = LocalizedString("UI", entry);
    if (!own) l->_text = t;
    g->SetActive(true);
    return l;
  }
  static const std::string& Shown(Core::LocalizeText* l) {
    return l->gameObject()->GetComponent<ui::Text>()->text;
  }
};

TEST_F(LocalizeTextTest, ShownLabelsFollowTheLanguageAndHiddenOnesCatchUp) {
  Load(false);
  ASSERT_TRUE(Localization::SelectLanguage("en"));
  auto* play = Label("play");
  auto* quit = Label("quit", false);
  auto* options = Label("options");
  EXPECT_EQ(Shown(play), "Play");
  EXPECT_EQ(Shown(quit), "Quit");

  options->gameObject()->SetActive(false);
  ASSERT_TRUE(Localization::SelectLanguage("pt-BR"));
  EXPECT_EQ(Shown(play), "Jogar");
  EXPECT_EQ(Shown(quit), "Sair");
  EXPECT_EQ(Shown(options), "Options");  // hidden: not yet
  options->gameObject()->SetActive(true);
  EXPECT_EQ(Shown(options), "Opções");  // the moment it is shown

  // A destroyed label leaves no listener behind to be called.
  scene().Destroy(play->gameObject());
  Frame();
  ASSERT_TRUE(Localization::SelectLanguage("es"));
  EXPECT_EQ(Shown(quit), "Salir");
  EXPECT_EQ(Localization::TextListenerCount(), 2u);

  // A copy of a label that found its own object's text writes to the copy's text.
  auto* copy = scene().Instantiate(options->gameObject())->GetComponent<Core::LocalizeText>();
  ASSERT_TRUE(Localization::SelectLanguage("en"));
  EXPECT_EQ(Shown(copy), "Options");
  EXPECT_EQ(copy->_text.get(), copy->gameObject()->GetComponent<ui::Text>());
}

}  // namespace
}  // namespace sw::test
