// The citizen info panel: every state opened from its opener, what the card shows in it, and
// where its close button returns to.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "data/MapManager.h"
#include "lobby/LobbyPanel.h"
#include "engine/ui/Sprite.h"
#include "panels/PanelFixture.h"
#include "panels/citizens/LobbyScene_CitizenInfoPanel.h"
#include "panels/citizens/LobbyScene_CitizenListPanel.h"

namespace {

using paneltest::PanelFixture;
using Info = LobbyScene_CitizenInfoPanel;
using List = LobbyScene_CitizenListPanel;

// These are plain character pointers, so one side must be made a std::string before a child path
// can be appended with +.
constexpr const char* kInfo = "UI Root/CitizenInfoPanel";
constexpr const char* kCard = "UI Root/CitizenInfoPanel/BackGround";

class CitizenInfoPanelTest : public PanelFixture {};

/// What a state shows: the card's buttons and blocks (a plain, unnamed citizen without a
/// desire, so the desire and skill blocks stay hidden in every state).
struct Shows {
  // The case table fills these flags by position, so a new or moved flag means changing each row
  // there.
  bool kick, rename, levelUp, rpCure, slotLocks, explore, autoExplore, cureComplete;
};

// One way into the card. The state is given apart from the opener so that the test can compare it
// with what the panel reports, and returnState is read only when returnsTo names a panel.
struct OpenerCase {
  const char* name;
  Info::PanelState state;
  /// Opens the card as its opener does.
  std::function<void(PanelFixture&, LobbyScene_Controller&)> open;
  Shows shows;
  /// The panel the close button brings back ("" for none) and the state it comes back in.
  const char* returnsTo;
  int returnState;
};

// All cases run in turn in one lobby: open, compare the visible blocks, close, then check which of
// the three list panels came back and in which state.
TEST_F(CitizenInfoPanelTest, EveryStateFromItsOpenerShowsItsBlocksAndClosesBackToTheOpener) {
  AddCitizen(1, "Aron");
  ASSERT_TRUE(MapManager::GetInst().GetMapData(100));
  // Selected once up front, as none of the openers below chooses a map itself.
  MapManager::GetInst().SetNowSelectMap(100);
  // Goes the player's way: the list is opened with its isInit flag set and its first row tapped,
  // which opens the card. With one citizen added, Row0 is Aron.
  const auto tapRow = [](PanelFixture& f, LobbyScene_Controller& lobby, List::PanelState state) {
    lobby.OpenCitizenListPanel(static_cast<int>(state), true);
    f.Tick();
    const engine::ui::UiDriver::Result tap = engine::ui::UiDriver(kDt).Tap("UI Root/CitizenListPanel/List/Grid/Row0");
    ASSERT_TRUE(tap.ok) << tap.error;
  };
  // Returns an opener that holds its state by value, since it is called long after this lambda has
  // returned. It selects the citizen by hand, as there is no row to tap.
  const auto direct = [](Info::PanelState state) {
    return [state](PanelFixture&, LobbyScene_Controller& lobby) {
      lobby.m_pSelectCharacter = PlayerManager::GetInst().m_lCharacterList->front();
      lobby.OpenCitizenInfoPanel(static_cast<int>(state));
    };
  };
  // The occupation list and the automatic-expedition picker open in a state of their own
  // first, as their rows hand the citizen on.
  const auto fromPanel = [](engine::GameObject* LobbyScene_Controller::*member, int openerState, Info::PanelState state) {
    // The pointer to member serves twice: it decides which open function is called, and it finds
    // the panel's root object so that it can be hidden again.
    return [member, openerState, state](PanelFixture&, LobbyScene_Controller& lobby) {
      if (member == &LobbyScene_Controller::m_pOccupationCitizenListPanel) {
        lobby.OpenOccuatpionCitizenListPanel(openerState);
      } else {
        lobby.OpenAutoExploreCitizenListPanel(openerState, true);
      }
      (lobby.*member)->SetActive(false);
      // The opener is already hidden at this point, so if it is visible after the card closes, the
      // close button brought it back.
      lobby.m_pSelectCharacter = PlayerManager::GetInst().m_lCharacterList->front();
      lobby.OpenCitizenInfoPanel(static_cast<int>(state));
    };
  };
  // The automatic-expedition picker appears with states 1 and 2, so a close that always went back
  // to one fixed state would fail a case. The challenge row, for example, expects the RP button,
  // the slot locks and the expedition block, and a return in state 2.
  const OpenerCase cases[] = {
      {"list row", Info::PanelState::ListSelect,
       [&](PanelFixture& f, LobbyScene_Controller& l) { tapRow(f, l, List::PanelState::AllShow); },
       {true, true, true, true, false, false, false, false}, "CitizenListPanel", static_cast<int>(List::PanelState::AllShow)},
      {"shelter touch", Info::PanelState::DirectSelect, direct(Info::PanelState::DirectSelect),
       {true, true, true, true, false, false, false, false}, "", 0},
      {"expedition list row", Info::PanelState::ExploreSelect,
       [&](PanelFixture& f, LobbyScene_Controller& l) { tapRow(f, l, List::PanelState::ExploreStart); },
       {false, false, false, true, false, true, false, false}, "CitizenListPanel",
       static_cast<int>(List::PanelState::ExploreStart)},
      {"cured mutant", Info::PanelState::ChangeCitizen, direct(Info::PanelState::ChangeCitizen),
       {true, false, false, false, false, false, false, true}, "", 0},
      {"occupation list", Info::PanelState::InvasionSelect,
       fromPanel(&LobbyScene_Controller::m_pOccupationCitizenListPanel, 1, Info::PanelState::InvasionSelect),
       {false, false, true, true, false, false, false, false}, "OccupationCitizenListPanel", 1},
      {"automatic-expedition picker", Info::PanelState::AutoExpore,
       fromPanel(&LobbyScene_Controller::m_pAutoExploreCitizenListPanel, 1, Info::PanelState::AutoExpore),
       {false, false, false, true, false, false, true, false}, "AutoExploreCitizenListPanel", 1},
      {"challenge picker", Info::PanelState::ChallengeExplore,
       fromPanel(&LobbyScene_Controller::m_pAutoExploreCitizenListPanel, 2, Info::PanelState::ChallengeExplore),
       {false, false, false, true, true, true, false, false}, "AutoExploreCitizenListPanel", 2},
  };
  LobbyScene_Controller& lobby = StartLobby();
  const std::string card = kCard;
  for (const OpenerCase& c : cases) {
    SCOPED_TRACE(c.name);
    c.open(*this, lobby);
    Tick();
    ASSERT_TRUE(Shown(kInfo));
    const auto& panel = *lobby.m_pCitizenInfoPanel->GetComponent<Info>();
    EXPECT_EQ(panel.GetPanelState(), static_cast<int>(c.state));
    EXPECT_EQ(Label(card + "/Name"), "Aron");
    EXPECT_EQ(Shown(card + "/KickBtn"), c.shows.kick);
    EXPECT_EQ(Shown(card + "/NameChangeBtn"), c.shows.rename);
    EXPECT_EQ(Shown(card + "/LevelUpBtn"), c.shows.levelUp);
    // The suit slot and the state label follow the same flag as the RP button; all three are
    // hidden only for the cured mutant.
    EXPECT_EQ(Shown(card + "/RpCureBtn"), c.shows.rpCure);
    EXPECT_EQ(Shown(card + "/Suit"), c.shows.rpCure);
    EXPECT_EQ(Shown(card + "/StateLabel"), c.shows.rpCure);
    for (const char* slot : {"Suit", "Mask", "Bot"}) EXPECT_EQ(Shown(card + "/" + slot + "/Lock"), c.shows.slotLocks) << slot;
    EXPECT_EQ(Shown(std::string(kInfo) + "/ExploreBack"), c.shows.explore);
    EXPECT_EQ(Shown(std::string(kInfo) + "/AutoExploreBack"), c.shows.autoExplore);
    EXPECT_EQ(Shown(std::string(kInfo) + "/CureCompleteBack"), c.shows.cureComplete);
    EXPECT_EQ(Shown(card + "/CureMessage"), c.shows.cureComplete);
    EXPECT_FALSE(Shown(std::string(kInfo) + "/DesireBack"));
    EXPECT_FALSE(Shown(std::string(kInfo) + "/SkillBack"));

    Tap(card + "/CloseBtn");
    EXPECT_FALSE(Shown(kInfo));
    for (const char* other : {"CitizenListPanel", "OccupationCitizenListPanel", "AutoExploreCitizenListPanel"}) {
      // With an empty returnsTo no name matches, so all three lists must stay hidden.
      const bool expected = std::string(other) == c.returnsTo;
      EXPECT_EQ(Shown(std::string("UI Root/") + other), expected) << other;
      // A list that no case has opened yet may not exist, and one that was closed is inactive. The
      // plain lookup could not tell these apart, and null is accepted unless the list was
      // expected.
      engine::GameObject* root = engine::GameObject::FindIncludingInactive(std::string("UI Root/") + other);
      if (expected) {
        ASSERT_NE(root, nullptr);
        EXPECT_EQ(LobbyScene_Controller::PanelOf(root)->GetPanelState(), c.returnState) << other;
        // The list was first opened with the flag true; coming back it must be false, so that
        // returning from the card does not count as a fresh opening.
        EXPECT_FALSE(LobbyScene_Controller::PanelOf(root)->GetOpenArgs().flag) << other << " reopened with isInit";
      }
      // The lobby is shared, so a list left visible would spoil the hidden checks of the next
      // case.
      if (root != nullptr) root->SetActive(false);
    }
  }
}

// Locks and unlocks with the same button, and checks the manager's record and the picture together
// after each tap.
TEST_F(CitizenInfoPanelTest, TheLockButtonRedrawsInPlaceInTheSameState) {
  AddCitizen(1, "Aron");
  LobbyScene_Controller& lobby = StartLobby();
  lobby.m_pSelectCharacter = PlayerManager::GetInst().m_lCharacterList->front();
  lobby.OpenCitizenInfoPanel(static_cast<int>(Info::PanelState::DirectSelect));
  Tick();
  const std::string lock = std::string(kCard) + "/LockBtn";
  // Looks the button up anew on each call, so it does not depend on the object surviving a redraw.
  auto sprite = [&] { return engine::GameObject::Find(lock)->GetComponent<engine::ui::Sprite>()->GetSpriteName(); };
  // The picture shows the present condition, not what a tap would do: "unlock" while the citizen
  // is free, "lock" once locked.
  EXPECT_EQ(sprite(), "lobby_btn_unlock");
  Tap(lock);
  EXPECT_TRUE(CharacterManager::GetInst().isLockCitizen(1));
  EXPECT_EQ(sprite(), "lobby_btn_lock");
  // The redraw must keep the state the card was opened in, since the state decides which buttons
  // it shows and where it closes to.
  EXPECT_EQ(lobby.m_pCitizenInfoPanel->GetComponent<Info>()->GetPanelState(),
            static_cast<int>(Info::PanelState::DirectSelect));
  Tap(lock);
  EXPECT_FALSE(CharacterManager::GetInst().isLockCitizen(1));
  EXPECT_EQ(sprite(), "lobby_btn_unlock");
}

}  // namespace
