// The common popups driven as a player would, by tapping their buttons through the UI hit
// test: what Show fills, what each one-button state does on OK, that closing runs no
// action, the two-button popup's dispatch and side data, the picture and banish popups,
// the shared backdrop, the loading overlay and the click sound.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "FeedbackPanelFixture.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "json/Json.h"
#include "model/CharacterManager.h"
#include "support/RecordingSceneController.h"

namespace {

using State = UI_Ok::State;

// Drives the shared popups through real taps and checks what they show, what they trigger and what
// they leave open. A test opens a popup through the feedback panel, taps a button found by its
// object path, then reads visibility, labels and recorded calls. Actions go through the
// PopupActions hooks, which tests replace with recorders, while quits and opened pages are counted
// by the platform device. Extra values for a popup travel as a parsed JSON object, built here from
// text. Errors raised in a button's action end in the fixture's error list.
std::shared_ptr<TolvyJson::JsonObjectCollection> SideData(std::string_view json) {
  return TolvyJson::AsObject(TolvyJson::JsonTextParser::Parse(json));
}

class PopupTest : public testsupport::FeedbackPanelFixture {
 protected:
  void SetUp() override {
    FeedbackPanelFixture::SetUp();
    // Recording the scene name replaces the real load, so the popup objects under test stay in
    // place after a restart action.
    PopupActions::Get().loadLevel = [this](const std::string& scene) { m_lLoads.push_back(scene); };
    // The store address that the Update state opens is built from these two settings, so fixed
    // values make the expected page exact.
    SubUtill::GetBuildSettings().m_strStoreHost = "https://store.test";
    SubUtill::GetBuildSettings().m_strPackageId = "org.sample.game";
  }
  std::string SpriteOf(const std::string& path) {
    engine::GameObject* object = engine::GameObject::FindIncludingInactive(path);
    return object != nullptr ? object->GetComponent<engine::ui::Sprite>()->GetSpriteName() : "<none>";
  }
  std::vector<std::string> m_lLoads;
};

// --- one-button popup ---------------------------------------------------------------------

struct OkCase {
  // One row of expectations for a state of the one-button popup. All three effects are compared
  // for each state, so a state that does one thing must also be seen not to do the others.
  State state;
  int quits;
  const char* load;  // scene loaded, or null
  const char* url;   // page opened, or null
};

TEST_F(PopupTest, EachOneButtonStateDoesItsActionOnOk) {
  const OkCase cases[] = {
      {State::Normal, 0, nullptr, nullptr},
      {State::GameExit, 1, nullptr, nullptr},
      {State::ReStart, 0, "LoginScene", nullptr},
      {State::Update, 0, nullptr, "https://store.test/store/apps/details?id=org.sample.game"},
      {State::VideoEndExplore, 0, nullptr, nullptr},
      {State::LobbyRandomAdBox, 0, nullptr, nullptr},
      {State::UnlockOccupation, 0, nullptr, nullptr},  // not in the lobby: nothing
  };
  for (const OkCase& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.state));
    // Quits and opened pages add up on the device, so both start afresh for the exact counts of
    // each state.
    platform::Device::Reset();
    m_lLoads.clear();
    Panel().OpenOkPanel("message", c.state);
    // A popup that did not open would make the tap below meaningless, so this stops the test at
    // once.
    ASSERT_TRUE(Shown(kOk));
    EXPECT_TRUE(Shown(kBack));
    EXPECT_EQ(Label(std::string(kOk) + "/Label"), "message");

    Tap(std::string(kOk) + "/OkBtn");

    EXPECT_FALSE(Shown(kOk));
    EXPECT_FALSE(Shown(kBack));
    // Closing hides the popup and its backdrop, but the panel that holds them must stay active for
    // the next Show.
    EXPECT_TRUE(Shown("UI Root/FeedbackPanel"));
    EXPECT_EQ(platform::Device::Instance().QuitCount(), c.quits);
    // A null in the table becomes an empty list, which also proves that nothing was loaded. A
    // double load would show up as two entries.
    EXPECT_EQ(m_lLoads, c.load ? std::vector<std::string>{c.load} : std::vector<std::string>{});
    const auto& urls = platform::Device::Instance().OpenedUrls();
    EXPECT_EQ(urls, c.url ? std::vector<std::string>{c.url} : std::vector<std::string>{});
    // This matters for UnlockOccupation: without a lobby controller in the scene its follow-up
    // picture popup must not appear.
    EXPECT_FALSE(Shown(kImgOk));
  }
  EXPECT_TRUE(m_lErrors.empty());
}

TEST_F(PopupTest, RestartGoesThroughTheFader) {
  // Clearing the hook set by SetUp lets the restart take its default way, which fades out before
  // it changes the scene.
  PopupActions::Get().loadLevel = nullptr;
  // The target scene must be registered before it can be loaded; an empty builder is enough here.
  engine::SceneManager::RegisterScene("LoginScene", [] {});
  Panel().OpenOkPanel("lost", State::ReStart);
  Tap(std::string(kOk) + "/OkBtn");
  EXPECT_TRUE(AutoFade::Fading());
  // The fade needs several frames. The limit of 128 steps turns a fade that never ends into a
  // failed check below instead of an endless loop.
  for (int i = 0; i < 128 && engine::SceneManager::GetActiveSceneName() != "LoginScene"; ++i) {
    m_kDriver.Step();
  }
  EXPECT_EQ(engine::SceneManager::GetActiveSceneName(), "LoginScene");
}

TEST_F(PopupTest, ClosingAOneButtonPopupRunsNoAction) {
  // These are the three states with a visible effect on OK, so an action run by mistake on closing
  // would be noticed.
  for (const State state : {State::GameExit, State::ReStart, State::Update}) {
    Panel().OpenOkPanel("message", state);
    Panel().m_pOkPanel->ClosePanel();  // what the back key does
    EXPECT_FALSE(Shown(kOk));
    EXPECT_FALSE(Shown(kBack));
  }
  EXPECT_EQ(platform::Device::Instance().QuitCount(), 0);
  EXPECT_TRUE(platform::Device::Instance().OpenedUrls().empty());
  EXPECT_TRUE(m_lLoads.empty());
}

TEST_F(PopupTest, OkAtTutorialStep2900AdvancesTheTutorialWhateverTheState) {
  int step = 2900;
  bool running = true;
  // The hooks read the local variables by reference, so changing step or running below changes
  // what the popup sees at its next tap.
  TutorialGate::Get().isEnable = [&] { return running; };
  TutorialGate::Get().getNowStep = [&] { return step; };
  TutorialGate::Get().nextStep = [&] { ++step; };

  Panel().OpenOkPanel("a", State::Normal);
  Tap(std::string(kOk) + "/OkBtn");
  // Both conditions hold here, the tutorial running and step 2900, so the tap moves it on by one.
  EXPECT_EQ(step, 2901);
  // At another step nothing moves; with the tutorial off neither.
  Panel().OpenOkPanel("b", State::Normal);
  Tap(std::string(kOk) + "/OkBtn");
  // The step is now 2901, so a second OK must not advance it again.
  EXPECT_EQ(step, 2901);
  step = 2900;
  running = false;
  Panel().OpenOkPanel("c", State::Normal);
  Tap(std::string(kOk) + "/OkBtn");
  EXPECT_EQ(step, 2900);
  // The state's own action still follows.
  running = true;
  Panel().OpenOkPanel("d", State::GameExit);
  Tap(std::string(kOk) + "/OkBtn");
  // Step was still 2900 after the tap with the tutorial off, so this OK moves it on and then quits
  // the game as well.
  EXPECT_EQ(step, 2901);
  EXPECT_EQ(platform::Device::Instance().QuitCount(), 1);
}

TEST_F(PopupTest, UnlockOccupationInTheLobbyOpensThePvpPictureOnceMatchingIsOpen) {
  engine::GameObject& holder = engine::GameObject::Create("SceneController");
  // The controller reports the lobby kind, which is what makes the popup treat this scene as the
  // lobby.
  holder.AddComponent<testsupport::RecordingSceneController>(SceneControllerKind::Lobby);

  // In the lobby but with matching closed, OK does no more than close the popup.
  PlayerManager::GetInst().m_isPvPMatch = false;
  Panel().OpenOkPanel("unlocked", State::UnlockOccupation);
  Tap(std::string(kOk) + "/OkBtn");
  EXPECT_FALSE(Shown(kImgOk));

  PlayerManager::GetInst().m_isPvPMatch = true;
  Panel().OpenOkPanel("unlocked", State::UnlockOccupation);
  Tap(std::string(kOk) + "/OkBtn");
  // The first popup closes and the picture popup opens within the same tap, so the backdrop must
  // end up shown and not hidden.
  ASSERT_TRUE(Shown(kImgOk));
  EXPECT_TRUE(Shown(kBack));
  // No text is registered for these keys, so the label shows the key itself.
  EXPECT_EQ(Label(std::string(kImgOk) + "/Label"), "PVP_UNLOCK_SHOW");
  EXPECT_EQ(Label(std::string(kImgOk) + "/Warning"), "PVP_UNLCOK_SHOW2");
  EXPECT_EQ(SpriteOf(std::string(kImgOk) + "/Img"), "lobby_1_caution_4");
  EXPECT_EQ(Panel().m_pImgOkPanel->m_pState, UI_ImgOk::State::Normal);
  // Its OK only closes.
  Tap(std::string(kImgOk) + "/OkBtn");
  EXPECT_FALSE(Shown(kImgOk));
  EXPECT_FALSE(Shown(kBack));
}

// --- two-button popup ---------------------------------------------------------------------

TEST_F(PopupTest, TwoButtonPopupPlacesItsLabelAndCautionByIsImg) {
  const std::string label = std::string(kOkCancel) + "/Label";
  // True adds the caution picture and moves the label down to y = -30; false puts it at 20.
  Panel().OpenOkCancelPanel("question", UI_OkCancel::State::Exit, true, nullptr);
  EXPECT_TRUE(Shown(kOkCancel));
  EXPECT_EQ(Label(label), "question");
  EXPECT_TRUE(Shown(std::string(kOkCancel) + "/Caution"));
  EXPECT_EQ(engine::GameObject::Find(label)->GetTransform().GetLocalPosition(), (engine::Vector3{0, -30, 0}));

  Panel().OpenOkCancelPanel("plain", UI_OkCancel::State::Exit, false, nullptr);
  EXPECT_FALSE(Shown(std::string(kOkCancel) + "/Caution"));
  // The same popup object is used again, so each Show must set the position and the caution anew
  // and not rely on the state left by the previous one.
  EXPECT_EQ(engine::GameObject::Find(label)->GetTransform().GetLocalPosition(), (engine::Vector3{0, 20, 0}));
}

TEST_F(PopupTest, TwoButtonPopupDispatchesByStateWithTheSideDataOfTheLastShow) {
  std::vector<std::string> calls;
  // The handler writes down the gold it was given, or "none" for a null object, so the log shows
  // which side data reached it.
  PopupActions::SetOkCancelOk(UI_OkCancel::State::GateRepair, [&](const PopupActions::SideData& data) {
    calls.push_back("ok " + (data ? TolvyJson::ReadString(*data, "gold") : std::string("none")));
  });
  PopupActions::SetOkCancelCancel(UI_OkCancel::State::Enjoy, [&](const PopupActions::SideData& data) {
    calls.push_back(std::string("cancel ") + (data ? "data" : "none"));
  });
  PopupActions::Get().closeOfferWallBanner = [&] { calls.push_back("banner"); };

  // Gold is given as a string here, and the handler must read back 150.
  Panel().OpenOkCancelPanel("q", UI_OkCancel::State::GateRepair, true, SideData(R"({"gold":"150"})"));
  Tap(std::string(kOkCancel) + "/OkBtn");
  EXPECT_FALSE(Shown(kOkCancel));
  EXPECT_FALSE(Shown(kBack));
  // A Show without side data leaves none.
  Panel().OpenOkCancelPanel("q", UI_OkCancel::State::GateRepair, true, nullptr);
  // Side data of the earlier Show must not survive, or the next OK would run with the old 150.
  EXPECT_EQ(Panel().m_pOkCancelPanel->m_pJsonData, nullptr);
  Tap(std::string(kOkCancel) + "/OkBtn");
  // Cancel closes the offer-wall banner first, whatever the state.
  Panel().OpenOkCancelPanel("q", UI_OkCancel::State::Enjoy, false, SideData(R"({"x":1})"));
  Tap(std::string(kOkCancel) + "/CancelBtn");
  Panel().OpenOkCancelPanel("q", UI_OkCancel::State::GateRepair, false, nullptr);
  Tap(std::string(kOkCancel) + "/CancelBtn");  // no cancel action: closes only

  // The order matters as well as the content: the banner entry comes before the cancel action, and
  // the last cancel, which has no action of its own, leaves only the banner.
  EXPECT_EQ(calls, (std::vector<std::string>{"ok 150", "ok none", "banner", "cancel data", "banner"}));
  EXPECT_FALSE(Shown(kOkCancel));
}

TEST_F(PopupTest, AnOkActionMayReopenThePopup) {
  // The action opens the same popup again while its OK is still being handled.
  PopupActions::SetOkCancelOk(UI_OkCancel::State::Enjoy, [&](const PopupActions::SideData&) {
    Panel().OpenOkCancelPanel("review?", UI_OkCancel::State::Review, true, nullptr);
  });
  Panel().OpenOkCancelPanel("enjoy?", UI_OkCancel::State::Enjoy, true, nullptr);
  Tap(std::string(kOkCancel) + "/OkBtn");
  // This holds only if the popup closes before its action runs; closing afterwards would hide the
  // newly opened question.
  EXPECT_TRUE(Shown(kOkCancel));
  EXPECT_TRUE(Shown(kBack));
  EXPECT_EQ(Label(std::string(kOkCancel) + "/Label"), "review?");
  EXPECT_EQ(Panel().m_pOkCancelPanel->m_pState, UI_OkCancel::State::Review);
}

TEST_F(PopupTest, PopupsShareOneBackdrop) {
  Panel().OpenOkPanel("one", State::Normal);
  Panel().OpenOkCancelPanel("two", UI_OkCancel::State::Exit, false, nullptr);
  // The backdrop is simply switched off by the popup that closes, not counted per open popup, so
  // it disappears although the first popup is still open.
  Tap(std::string(kOkCancel) + "/CancelBtn");
  EXPECT_TRUE(Shown(kOk));
  EXPECT_FALSE(Shown(kBack));
  // The popup left open still takes its taps.
  Tap(std::string(kOk) + "/OkBtn");
  EXPECT_FALSE(Shown(kOk));
}

// --- picture popups -----------------------------------------------------------------------

TEST_F(PopupTest, PictureTwoButtonPopupLabelsItsButtonsByState) {
  LanguageManager& lang = LanguageManager::GetInst();
  lang.AddText("INVENTORY", "가방", "インベントリ");
  lang.AddText("GOBACK", "돌아가기", "戻る");
  lang.AddText("OK", "확인", "はい");
  lang.AddText("CANCEL", "취소", "いいえ");
  std::vector<UI_ImgOkCanel::State> oks;
  // Records the state passed on OK, so a cancel that ran the action by mistake would add an entry.
  PopupActions::Get().imgOkCancelOk = [&](UI_ImgOkCanel::State s) { oks.push_back(s); };
  const std::string p = kImgOkCancel;

  Panel().OpenImgOkCancelPanel("full", "warn", "lobby_1_caution_3", UI_ImgOkCanel::State::LackInventory);
  EXPECT_EQ(Label(p + "/Label"), "full");
  EXPECT_EQ(Label(p + "/Warning"), "warn");
  EXPECT_EQ(SpriteOf(p + "/Img"), "lobby_1_caution_3");
  EXPECT_EQ(SpriteOf(p + "/OkBtn"), "lobby_btn_green");
  EXPECT_EQ(SpriteOf(p + "/CancelBtn"), "lobby_btn_red");
  // LackInventory gives its buttons texts of their own, while ExploreLackHp below gets the plain
  // OK and CANCEL texts. The same labels are reused, so the second Show must overwrite the first
  // one's wording.
  EXPECT_EQ(Label(p + "/OkBtn/Label"), "インベントリ");
  EXPECT_EQ(Label(p + "/CancelBtn/Label"), "戻る");
  Tap(p + "/OkBtn");
  EXPECT_FALSE(Shown(p));

  Panel().OpenImgOkCancelPanel("hp", "warn", "lobby_1_caution_1", UI_ImgOkCanel::State::ExploreLackHp);
  EXPECT_EQ(Label(p + "/OkBtn/Label"), "はい");
  EXPECT_EQ(Label(p + "/CancelBtn/Label"), "いいえ");
  Tap(p + "/CancelBtn");  // cancel only closes
  EXPECT_FALSE(Shown(p));
  EXPECT_FALSE(Shown(kBack));
  // One entry for two popups: the OK on the first is recorded, the cancel on the second is not.
  EXPECT_EQ(oks, std::vector<UI_ImgOkCanel::State>{UI_ImgOkCanel::State::LackInventory});
}

// --- banish popup -------------------------------------------------------------------------

CharacterManager::CharacterOwnPtr Waiting(int id, int grade, int rare) {
  // Fills in just the grade and the rare type, the two values that differ between the characters
  // of the waiting list below.
  auto c = std::make_shared<CharacterManager::CharacterOwn>();
  c->m_iId = id;
  c->m_pData->m_iGrade = grade;
  c->m_pData->m_iRareType = rare;
  return c;
}

TEST_F(PopupTest, BanishOkRemovesTheSelectedCharacterByItsSource) {
  std::vector<std::pair<std::vector<int>, int>> removed;
  PopupActions::Get().removeCharacter = [&](const std::vector<int>& srls, int type) {
    removed.emplace_back(srls, type);
  };
  // The serial to remove comes from the current selection, not from the popup's side data.
  PopupActions::Get().selectCharacterSrl = [] { return std::optional<int>(42); };

  // The flag isListKick in the side data, together with the popup's state, decides the removal
  // type that is passed on.
  Panel().OpenBanishOkCancelPanel("kick?", "+3", UI_BanishOkCancel::State::CitizenKick,
                                  SideData(R"({"isListKick":true})"));
  EXPECT_EQ(Label(std::string(kBanish) + "/Label1"), "kick?");
  EXPECT_EQ(Label(std::string(kBanish) + "/Label2"), "+3");
  Tap(std::string(kBanish) + "/OkBtn");
  Panel().OpenBanishOkCancelPanel("kick?", "+3", UI_BanishOkCancel::State::WaitCitizenKick,
                                  SideData(R"({"isListKick":"false"})"));
  Tap(std::string(kBanish) + "/OkBtn");
  Panel().OpenBanishOkCancelPanel("kick?", "+3", UI_BanishOkCancel::State::WaitCitizenKick,
                                  SideData(R"({"isListKick":false})"));
  Tap(std::string(kBanish) + "/CancelBtn");  // cancel only closes

  using Removal = std::pair<std::vector<int>, int>;
  // CitizenKick with true gives type 1, and WaitCitizenKick with the text "false" gives type 6, so
  // the flag may come as a boolean or as text. The cancelled third popup adds nothing.
  EXPECT_EQ(removed, (std::vector<Removal>{{{42}, 1}, {{42}, 6}}));
  EXPECT_FALSE(Shown(kBanish));
  EXPECT_FALSE(Shown(kBack));
}

TEST_F(PopupTest, BanishAllWithARareWaitingCharacterAsksFirst) {
  bool removed = false;
  PopupActions::Get().removeCharacter = [&](const std::vector<int>&, int) { removed = true; };
  auto& wait = *PlayerManager::GetInst().m_lWaitCharacterList;
  // Only the middle entry differs, with grade 1 and rare type 2 against 2 and 1, so one such
  // character among ordinary ones must be enough to raise the question.
  wait = {Waiting(1, 2, 1), Waiting(2, 1, 2), Waiting(3, 2, 1)};

  Panel().OpenBanishOkCancelPanel("all?", "+9", UI_BanishOkCancel::State::CitizenAllRemove, nullptr);
  Tap(std::string(kBanish) + "/OkBtn");

  // The tap on OK must not remove anything yet; it only leads to the second popup.
  EXPECT_FALSE(removed);
  EXPECT_FALSE(Shown(kBanish));
  ASSERT_TRUE(Shown(kOkCancel));
  EXPECT_TRUE(Shown(kBack));
  EXPECT_EQ(Label(std::string(kOkCancel) + "/Label"), "WAIT_CITIZEN_ALL_KICK_WARNING");
  EXPECT_TRUE(Shown(std::string(kOkCancel) + "/Caution"));
  // This state is what a later OK will be dispatched by, so it must be the confirming one and not
  // that of an earlier popup.
  EXPECT_EQ(Panel().m_pOkCancelPanel->m_pState, UI_OkCancel::State::CitizenAllRemoveOk);
  EXPECT_EQ(Panel().m_pOkCancelPanel->m_pJsonData, nullptr);
}

TEST_F(PopupTest, SingleKickWithoutItsSideDataIsReportedAndTheGameGoesOn) {
  bool removed = false;
  PopupActions::Get().removeCharacter = [&](const std::vector<int>&, int) { removed = true; };
  // The object exists but lacks isListKick, so the fault arises when the flag is read and not from
  // a null pointer.
  Panel().OpenBanishOkCancelPanel("kick?", "", UI_BanishOkCancel::State::CitizenKick, SideData("{}"));
  Tap(std::string(kBanish) + "/OkBtn");
  EXPECT_FALSE(removed);
  // The error is caught and reported once instead of ending the game.
  EXPECT_EQ(m_lErrors.size(), 1u);
  // The popup closed before the fault, and the next frames run.
  EXPECT_FALSE(Shown(kBanish));
  // Further frames and another popup must work as usual; the unchanged error count below shows
  // that the fault does not repeat.
  m_kDriver.Step(2);
  Panel().OpenOkPanel("still here", State::Normal);
  Tap(std::string(kOk) + "/OkBtn");
  EXPECT_EQ(m_lErrors.size(), 1u);
}

// --- loading overlay and click sound --------------------------------------------------------

TEST_F(PopupTest, LoadingOverlayCarriesItsLabelAndLeavesTheBackdrop) {
  Panel().OpenLoadingPanel("REQUESTING");
  EXPECT_TRUE(Shown(kLoading));
  EXPECT_EQ(engine::GameObject::Find(kLoading)->GetChild(0).GetComponent<engine::ui::Label>()->GetText(),
            "REQUESTING");
  // The loading overlay does not use the shared backdrop, so closing it later cannot hide the one
  // that belongs to an open popup.
  EXPECT_FALSE(Shown(kBack));
  // It covers the popups: their buttons cannot be tapped while it shows.
  Panel().OpenOkPanel("under", State::GameExit);
  // GameExit is used so that a tap getting through would have a real effect. CanTap asks the hit
  // test without pressing anything.
  EXPECT_FALSE(m_kDriver.CanTap(std::string(kOk) + "/OkBtn").ok);
  Panel().CloseLoadingPanel();
  EXPECT_FALSE(Shown(kLoading));
  EXPECT_TRUE(Shown(kOk));
  EXPECT_TRUE(Shown(kBack));
}

TEST_F(PopupTest, PopupButtonsPlayTheClickSound) {
  Panel().OpenOkPanel("m", State::Normal);
  Tap(std::string(kOk) + "/OkBtn");
  ASSERT_TRUE(SoundManager::HasInstance());
  // Opening the popup adds no shot to this source; the one counted here belongs to the tap.
  EXPECT_EQ(SoundManager::Instance().GetSource(4).ShotCount(), 1);
  // Effects off: silent.
  platform::Settings::Get().SetInt("effectSound", 0);
  Panel().OpenOkPanel("m", State::Normal);
  Tap(std::string(kOk) + "/OkBtn");
  // The count staying at 1 proves that the setting is read at the tap, as it was changed after the
  // first sound.
  EXPECT_EQ(SoundManager::Instance().GetSource(4).ShotCount(), 1);
}

TEST_F(PopupTest, BuilderNamesEveryChildAndStartsThemHidden) {
  // The other tests find these objects by path, so a renamed child would break them all; this test
  // names the one that is missing.
  for (const char* name : {"OkBack", "OkCancelBack", "ImgOkBack", "ImgOkCancelBack", "BanishOkCancelBack",
                           "LoadingPanel", "BlackBack", "Error"}) {
    const std::string path = std::string("UI Root/FeedbackPanel/") + name;
    // The lookup includes inactive objects, because the children are expected to be hidden at the
    // start.
    ASSERT_NE(engine::GameObject::FindIncludingInactive(path), nullptr) << path;
    EXPECT_FALSE(Shown(path)) << path;
  }
  EXPECT_EQ(UI_FeedbackPanel::FindInScene(), &Panel());
}

}  // namespace
