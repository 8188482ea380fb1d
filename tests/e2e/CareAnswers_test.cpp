// The sandbox's care answers through the client, by taps: the RP refill for all from the
// occupation citizen list (whose rows show the refill at once), the desire reset from the
// citizen's card and a challenge reward from the map selection. Each is played accepted and
// refused by the sandbox itself (the stored purse or stars changed behind the client, as
// another device would); after each the client's citizens and purses agree with the
// sandbox's and every request went out once.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "data/MapManager.h"
#include "e2e/SandboxRoadFixture.h"
#include "engine/core/GameObject.h"
#include "frame/PanelUi.h"
#include "game/App.h"
#include "net/PlayerManager.h"
#include "pvp/OccupationPanels.h"
#include "standin-server/SandboxState.h"
#include "support/TestPaths.h"

namespace {

using e2etest::kContent;
using testsupport::ReadFile;

constexpr const char* kOkCancel = "UI Root/FeedbackPanel/OkCancelBack/OkBtn";
constexpr const char* kOk = "UI Root/FeedbackPanel/OkBack/OkBtn";

/// A citizen as the client holds it at the end of a run.
struct Held {
  int rp = -1;
  int desireId = -1;
  /// The RP bar of its row in the occupation citizen list; -1 without a row.
  float rpBar = -1.0f;
};

/// What the client holds at the end of a run.
struct ClientView {
  std::map<std::int64_t, Held> citizens;
  std::int64_t gold = -1;
  std::int64_t ruby = -1;
  bool isChallenge1Got = false;
};

ClientView ReadClient() {
  ClientView view;
  const PlayerManager& player = PlayerManager::GetInst();
  for (const auto& c : *player.m_lCharacterList) {
    if (c && c->m_pData->m_iGrade == 2) view.citizens[c->m_iId] = {c->m_iRp, c->m_iDesireId, -1.0f};
  }
  for (int i = 0; i < 4; ++i) {
    engine::GameObject* row =
        engine::GameObject::Find("UI Root/OccupationCitizenListPanel/Scroll View/Grid/Row" + std::to_string(i));
    const auto* content = row != nullptr ? row->GetComponent<LobbyScene_OccuaptionCitizenContent>() : nullptr;
    if (content == nullptr || !content->m_pCharacterOwn) continue;
    view.citizens[content->m_pCharacterOwn->m_iId].rpBar = panelui::GetBar(*row, "Rp/Slider");
  }
  view.gold = player.GetGold();
  view.ruby = player.GetRuby();
  if (const auto thema = MapManager::GetInst().GetMapThemaData(1)) {
    view.isChallenge1Got = !thema->m_lChallengeRewardData.empty() && thema->m_lChallengeRewardData[0]->m_isGet;
  }
  return view;
}

/// Into the lobby as a returning player, every request of the start answered.
std::string Enter() { return ReadFile(kContent / "scripts" / "returning.txt") + "wait idle 15\n"; }

/// Taps the refused answer's popup away.
std::string TapTheRefusal() {
  return std::string("wait tappable \"") + kOk + "\" 10\nlabel \"UI Root/FeedbackPanel/OkBack/Label\"\ntap \"" + kOk +
         "\"\nwait 1\n";
}

class CareAnswersRoadTest : public e2etest::SandboxRoadFixture {
 protected:
  /// A new guest whose stored shelter `edit` changes before the next start.
  std::int64_t Guest(const std::function<void(standin::SandboxPlayerState&)>& edit) {
    const std::int64_t srl = RegisterGuest();
    EXPECT_NE(srl, 0);
    m_kSandbox.Store().Edit(srl, edit);
    // The same login twice within a second would count as a double send.
    std::this_thread::sleep_for(std::chrono::milliseconds(1100));
    return srl;
  }

  /// The sandbox answers `api`, but `behind` first changes the stored player (nullptr: no change).
  void ChangeBeforeTheAnswer(const std::string& api, std::int64_t srl,
                             std::function<void(standin::SandboxPlayerState&)> behind) {
    if (!behind) return;
    const standin::ApiHandler sandbox = m_pServer->GetApiHandler(api);
    m_pServer->SetApiHandler(api, [this, sandbox, srl, behind](const standin::ReceivedRequest& r) {
      m_kSandbox.Store().Edit(srl, behind);
      return sandbox(r);
    });
  }

  std::size_t Requests(const std::string& api) const {
    std::size_t n = 0;
    for (const standin::ReceivedRequest& r : m_pServer->ApiRequests()) n += r.api == api ? 1 : 0;
    return n;
  }

  std::pair<e2etest::ScriptRun, ClientView> Play(const std::string& script) const {
    ClientView view;
    e2etest::ScriptRun run = Run(script, [&view] { view = ReadClient(); });
    return {std::move(run), view};
  }

  /// The RP refill for all from the occupation citizen list; `goldBehind` >= 0: the purse
  /// the sandbox holds when the request arrives.
  void RefillEveryonesRp(std::int64_t goldBehind);
  /// The desire reset from Alex's card; `rubiesBehind` >= 0: the rubies the sandbox holds
  /// when the request arrives.
  void ResetAlexsDesire(std::int64_t rubiesBehind);
  /// The city's first challenge reward from the map selection; `isStarsLostBehind`: the
  /// sandbox holds one star point fewer than the client saw when the request arrives.
  void ClaimTheFirstChallengeReward(bool isStarsLostBehind);

  /// The client's citizens' RP and desires, its gold and rubies equal the sandbox's.
  void ExpectAgreement(std::int64_t srl, const ClientView& view) const {
    const standin::SandboxPlayerState server = *State(srl);
    for (const standin::SandboxCitizenState& c : server.citizens) {
      if (c.grade != 2 || !c.isInside) continue;
      SCOPED_TRACE(c.name);
      ASSERT_EQ(view.citizens.count(c.srl), 1u);
      EXPECT_EQ(view.citizens.at(c.srl).rp, c.rp);
      EXPECT_EQ(view.citizens.at(c.srl).desireId, c.desireId);
    }
    EXPECT_EQ(view.gold, server.gold);
    EXPECT_EQ(view.ruby, server.ruby + server.payRuby);
  }
};

void CareAnswersRoadTest::RefillEveryonesRp(std::int64_t goldBehind) {
  const bool isRefused = goldBehind >= 0;
  // Alex and Mina come home with 10 of their 55 RP: 2 x 45 x 5 gold.
  const std::int64_t srl = Guest([](standin::SandboxPlayerState& p) {
    for (standin::SandboxCitizenState& citizen : p.citizens) citizen.rp = 10;
  });
  const std::int64_t gold = goldBehind;
  ChangeBeforeTheAnswer("character/cureAllRp", srl,
                        !isRefused ? nullptr : std::function<void(standin::SandboxPlayerState&)>(
                                                 [gold](standin::SandboxPlayerState& p) { p.gold = gold; }));
  std::string script = Enter() +
                       "tap \"UI Root/BasicPanel/BelowMenus/MenuGrid/OccupationBtn\"\n"
                       "wait tappable \"UI Root/OccupationSelectPanel/CitizenListBtn\"\n"
                       "tap \"UI Root/OccupationSelectPanel/CitizenListBtn\"\n"
                       "wait tappable \"UI Root/OccupationCitizenListPanel/AllRpCureBtn\"\n"
                       "tap \"UI Root/OccupationCitizenListPanel/AllRpCureBtn\"\n"
                       "wait tappable \"" +
                       std::string(kOkCancel) + "\"\nlabel \"UI Root/FeedbackPanel/OkCancelBack/Label\"\ntap \"" +
                       kOkCancel + "\"\nwait idle 15\nwait 1\n";
  if (isRefused) script += TapTheRefusal();
  const auto [run, view] = Play(script);
  ASSERT_EQ(run.code, App::kExitOk) << run.trace;
  EXPECT_EQ(Requests("character/cureAllRp"), 1u);
  const standin::SandboxPlayerState server = *State(srl);
  const std::int64_t alex = srl * 10 + 1;
  const std::int64_t mina = srl * 10 + 2;
  if (!isRefused) {
    EXPECT_TRUE(run.Has("reply character/cureAllRp ok")) << run.trace;
    EXPECT_EQ(server.gold, 1000 - 450);
    EXPECT_EQ(server.FindCitizen(alex)->rp, 55);
    // The list's rows show the refill without reopening.
    EXPECT_FLOAT_EQ(view.citizens.at(alex).rpBar, 1.0f);
    EXPECT_FLOAT_EQ(view.citizens.at(mina).rpBar, 1.0f);
    ExpectAgreement(srl, view);
  } else {
    EXPECT_TRUE(run.Has("reply character/cureAllRp fail 2")) << run.trace;
    EXPECT_TRUE(run.Has("popup Ok Normal")) << run.trace;
    EXPECT_EQ(server.FindCitizen(alex)->rp, 10);
    EXPECT_EQ(view.citizens.at(alex).rp, 10);
    EXPECT_FLOAT_EQ(view.citizens.at(alex).rpBar, 10.0f / 55.0f);
    EXPECT_EQ(server.gold, 10) << "nothing paid";
  }
}

void CareAnswersRoadTest::ResetAlexsDesire(std::int64_t rubiesBehind) {
  const bool isRefused = rubiesBehind >= 0;
  // Alex wants desire 3, which 8 of the shelter's 10 rubies clear.
  const std::int64_t srl = Guest([](standin::SandboxPlayerState& p) {
    p.FindCitizen(p.srl * 10 + 1)->desireId = 3;
    p.FindCitizen(p.srl * 10 + 1)->desireCnt = 1;
  });
  const std::int64_t rubies = rubiesBehind;
  ChangeBeforeTheAnswer("character/desireReset", srl,
                        !isRefused ? nullptr : std::function<void(standin::SandboxPlayerState&)>(
                                                   [rubies](standin::SandboxPlayerState& p) { p.ruby = rubies; }));
  std::string script = Enter() +
                       "tap \"UI Root/BasicPanel/BelowMenus/MenuGrid/CitizenBtn\"\n"
                       "wait tappable \"UI Root/CitizenListPanel/List/Grid/Row0\"\n"
                       "tap \"UI Root/CitizenListPanel/SortListBtn\"\n"
                       "tap \"UI Root/CitizenListPanel/SortTypeListPanel/Name\"\n"
                       "label \"UI Root/CitizenListPanel/List/Grid/Row1/Name\"\n"
                       "tap \"UI Root/CitizenListPanel/List/Grid/Row1\"\n"
                       "wait tappable \"UI Root/CitizenInfoPanel/DesireBack/DesireClearBtn\"\n"
                       "tap \"UI Root/CitizenInfoPanel/DesireBack/DesireClearBtn\"\n"
                       "wait tappable \"" +
                       std::string(kOkCancel) + "\"\nlabel \"UI Root/FeedbackPanel/OkCancelBack/Label\"\ntap \"" +
                       kOkCancel + "\"\nwait idle 15\nwait 1\n";
  if (isRefused) script += TapTheRefusal();
  const auto [run, view] = Play(script);
  ASSERT_EQ(run.code, App::kExitOk) << run.trace;
  EXPECT_TRUE(run.Has("label UI Root/CitizenListPanel/List/Grid/Row1/Name \"Alex Kim\"")) << run.trace;
  EXPECT_EQ(Requests("character/desireReset"), 1u);
  const standin::SandboxPlayerState server = *State(srl);
  const std::int64_t alex = srl * 10 + 1;
  if (!isRefused) {
    EXPECT_TRUE(run.Has("reply character/desireReset ok")) << run.trace;
    EXPECT_EQ(server.FindCitizen(alex)->desireId, 0);
    EXPECT_EQ(server.ruby, 2);
    ExpectAgreement(srl, view);
  } else {
    EXPECT_TRUE(run.Has("reply character/desireReset fail 2")) << run.trace;
    EXPECT_TRUE(run.Has("popup Ok Normal")) << run.trace;
    EXPECT_EQ(server.FindCitizen(alex)->desireId, 3);
    EXPECT_EQ(view.citizens.at(alex).desireId, 3);
  }
}

void CareAnswersRoadTest::ClaimTheFirstChallengeReward(bool isStarsLostBehind) {
  const std::string open =
      "tap \"UI Root/BasicPanel/BelowMenus/MenuGrid/MapSelectBtn\"\n"
      "wait tappable \"UI Root/MapSelectPanel/MapList/Table/Thema1/ChallengeRewardBtn\"\n"
      "tap \"UI Root/MapSelectPanel/MapList/Table/Thema1/ChallengeRewardBtn\"\n"
      "wait tappable \"UI Root/MapSelectPanel/ChallengeRewardPanel/RewardGrid/Reward1/GetBtn\"\n"
      "label \"UI Root/MapSelectPanel/ChallengeRewardPanel/RewardGrid/Reward1/GetBtn/Label\"\n"
      "tap \"UI Root/MapSelectPanel/ChallengeRewardPanel/RewardGrid/Reward1/GetBtn\"\n"
      "wait idle 15\nwait 1\n";
  // Challenge runs on maps 1 and 2 left a star point each: the city's first reward (2
  // points, 500 gold) can be claimed.
  const std::int64_t srl = Guest([](standin::SandboxPlayerState& p) {
    p.FindMap(1)->star = 1;
    p.FindMap(1)->challengeTime = 140;
    p.FindMap(2)->star = 1;
    p.FindMap(2)->challengeTime = 170;
  });
  ChangeBeforeTheAnswer("lobby/rewardChallenge", srl,
                        isStarsLostBehind ? std::function<void(standin::SandboxPlayerState&)>(
                                                  [](standin::SandboxPlayerState& p) { p.FindMap(2)->star = 0; })
                                            : nullptr);
  std::string script = Enter() + open;
  if (isStarsLostBehind) {
    script += TapTheRefusal();
  } else {
    // The reward card, then the popup again: the row says received and sends nothing.
    script +=
        "wait tappable \"UI Root/RewardBackPanel/RewardResultBack(Clone)/TapArea\" 10\n"
        "tap \"UI Root/RewardBackPanel/RewardResultBack(Clone)/TapArea\"\n"
        "wait 2\n"
        "tap \"UI Root/RewardBackPanel/RewardResultBack(Clone)/TapArea\"\n"
        "wait 1\n" +
        open;
  }
  const auto [run, view] = Play(script);
  ASSERT_EQ(run.code, App::kExitOk) << run.trace;
  EXPECT_EQ(Requests("lobby/rewardChallenge"), 1u);
  const standin::SandboxPlayerState server = *State(srl);
  if (!isStarsLostBehind) {
    EXPECT_TRUE(run.Has("reply lobby/rewardChallenge ok")) << run.trace;
    EXPECT_EQ(server.challengeRewardIds, (std::vector<int>{1}));
    EXPECT_EQ(server.gold, 1500);
    EXPECT_TRUE(view.isChallenge1Got);
    ExpectAgreement(srl, view);
  } else {
    EXPECT_TRUE(run.Has("reply lobby/rewardChallenge fail 2")) << run.trace;
    EXPECT_TRUE(run.Has("popup Ok Normal \"lobby/rewardChallenge\\n2\"")) << run.trace;
    EXPECT_TRUE(server.challengeRewardIds.empty());
    EXPECT_FALSE(view.isChallenge1Got);
    ExpectAgreement(srl, view);
  }
}

TEST_F(CareAnswersRoadTest, TheRpRefillForAllFromTheOccupationListRefreshesItsRows) { RefillEveryonesRp(-1); }

TEST_F(CareAnswersRoadTest, TheRpRefillForAllRefusedForItsGoldShowsTheRefusalAndChangesNothing) {
  RefillEveryonesRp(10);
}

TEST_F(CareAnswersRoadTest, TheDesireResetFromTheCitizensCardClearsTheDesire) { ResetAlexsDesire(-1); }

TEST_F(CareAnswersRoadTest, TheDesireResetRefusedForItsRubiesShowsTheRefusalAndKeepsTheDesire) { ResetAlexsDesire(0); }

TEST_F(CareAnswersRoadTest, AChallengeRewardFromTheMapSelectionIsClaimedOnceAndThenShownReceived) {
  ClaimTheFirstChallengeReward(false);
}

TEST_F(CareAnswersRoadTest, AChallengeRewardTheServerRefusesShowsThePathAndTheTypeAndStaysUnreceived) {
  ClaimTheFirstChallengeReward(true);
}

}  // namespace
