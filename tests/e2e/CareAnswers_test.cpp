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

/// The confirmation popup of a care action, read and answered OK; every answer waited for.
std::string Confirm() {
  return std::string("wait tappable \"") + kOkCancel +
         "\"\nlabel \"UI Root/FeedbackPanel/OkCancelBack/Label\"\ntap \"" + kOkCancel + "\"\nwait idle 15\nwait 1\n";
}

using Change = std::function<void(standin::SandboxPlayerState&)>;

/// One care action played, and what both sides hold after it.
struct Played {
  e2etest::ScriptRun run;
  ClientView view;
  standin::SandboxPlayerState server;
  std::int64_t srl = 0;
};

class CareAnswersRoadTest : public e2etest::SandboxRoadFixture {
 protected:
  /// A new guest whose stored shelter `before` sets up; at the next start, `taps` after the
  /// lobby (ending with the request's answer). The sandbox answers `api`, `behind` (when set)
  /// first changing the stored player, as another device would; then the refusal's popup
  /// is tapped away. The request goes out once.
  Played PlayCare(const Change& before, const std::string& api, const Change& behind, const std::string& taps) {
    Played played;
    played.srl = RegisterGuest();
    EXPECT_NE(played.srl, 0);
    m_kSandbox.Store().Edit(played.srl, before);
    if (behind) {
      const standin::ApiHandler sandbox = m_pServer->GetApiHandler(api);
      const std::int64_t srl = played.srl;
      m_pServer->SetApiHandler(api, [this, sandbox, srl, behind](const standin::ReceivedRequest& r) {
        m_kSandbox.Store().Edit(srl, behind);
        return sandbox(r);
      });
    }
    // The same login twice within a second would count as a double send.
    std::this_thread::sleep_for(std::chrono::milliseconds(1100));
    std::string script = testsupport::ReturningLogin() + "wait idle 15\n" + taps;
    if (behind) {
      script += std::string("wait tappable \"") + kOk + "\" 10\nlabel \"UI Root/FeedbackPanel/OkBack/Label\"\ntap \"" +
                kOk + "\"\nwait 1\n";
    }
    played.run = Run(script, [&played] { played.view = ReadClient(); });
    EXPECT_EQ(played.run.code, App::kExitOk) << played.run.trace;
    std::size_t sent = 0;
    for (const standin::ReceivedRequest& r : m_pServer->ApiRequests()) sent += r.api == api ? 1 : 0;
    EXPECT_EQ(sent, 1u) << api;
    played.server = *State(played.srl);
    return played;
  }

  /// The client's citizens' RP and desires, its gold and rubies equal the sandbox's.
  static void ExpectAgreement(const Played& played) {
    for (const standin::SandboxCitizenState& c : played.server.citizens) {
      if (c.grade != 2 || !c.isInside) continue;
      SCOPED_TRACE(c.name);
      ASSERT_EQ(played.view.citizens.count(c.srl), 1u);
      EXPECT_EQ(played.view.citizens.at(c.srl).rp, c.rp);
      EXPECT_EQ(played.view.citizens.at(c.srl).desireId, c.desireId);
    }
    EXPECT_EQ(played.view.gold, played.server.gold);
    EXPECT_EQ(played.view.ruby, played.server.ruby + played.server.payRuby);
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
};

void CareAnswersRoadTest::RefillEveryonesRp(std::int64_t goldBehind) {
  const bool isRefused = goldBehind >= 0;
  // Alex and Mina come home with 10 of their 55 RP: 2 x 45 x 5 gold.
  const Played played = PlayCare(
      [](standin::SandboxPlayerState& p) {
        for (standin::SandboxCitizenState& citizen : p.citizens) citizen.rp = 10;
      },
      "character/cureAllRp",
      isRefused ? Change([goldBehind](standin::SandboxPlayerState& p) { p.gold = goldBehind; }) : nullptr,
      "tap \"UI Root/BasicPanel/BelowMenus/MenuGrid/OccupationBtn\"\n"
      "wait tappable \"UI Root/OccupationSelectPanel/CitizenListBtn\"\n"
      "tap \"UI Root/OccupationSelectPanel/CitizenListBtn\"\n"
      "wait tappable \"UI Root/OccupationCitizenListPanel/AllRpCureBtn\"\n"
      "tap \"UI Root/OccupationCitizenListPanel/AllRpCureBtn\"\n" +
          Confirm());
  const std::int64_t alex = played.srl * 10 + 1;
  const std::int64_t mina = played.srl * 10 + 2;
  const ClientView& view = played.view;
  if (!isRefused) {
    EXPECT_TRUE(played.run.Has("reply character/cureAllRp ok")) << played.run.trace;
    EXPECT_EQ(played.server.gold, 1000 - 450);
    EXPECT_EQ(played.server.FindCitizen(alex)->rp, 55);
    // The list's rows show the refill without reopening.
    EXPECT_FLOAT_EQ(view.citizens.at(alex).rpBar, 1.0f);
    EXPECT_FLOAT_EQ(view.citizens.at(mina).rpBar, 1.0f);
    ExpectAgreement(played);
  } else {
    EXPECT_TRUE(played.run.Has("reply character/cureAllRp fail 2")) << played.run.trace;
    EXPECT_TRUE(played.run.Has("popup Ok Normal")) << played.run.trace;
    EXPECT_EQ(played.server.FindCitizen(alex)->rp, 10);
    EXPECT_EQ(view.citizens.at(alex).rp, 10);
    EXPECT_FLOAT_EQ(view.citizens.at(alex).rpBar, 10.0f / 55.0f);
    EXPECT_EQ(played.server.gold, 10) << "nothing paid";
  }
}

void CareAnswersRoadTest::ResetAlexsDesire(std::int64_t rubiesBehind) {
  const bool isRefused = rubiesBehind >= 0;
  // Alex wants desire 3, which 8 of the shelter's 10 rubies clear.
  const Played played = PlayCare(
      [](standin::SandboxPlayerState& p) {
        p.FindCitizen(p.srl * 10 + 1)->desireId = 3;
        p.FindCitizen(p.srl * 10 + 1)->desireCnt = 1;
      },
      "character/desireReset",
      isRefused ? Change([rubiesBehind](standin::SandboxPlayerState& p) { p.ruby = rubiesBehind; }) : nullptr,
      "tap \"UI Root/BasicPanel/BelowMenus/MenuGrid/CitizenBtn\"\n"
      "wait tappable \"UI Root/CitizenListPanel/List/Grid/Row0\"\n"
      "tap \"UI Root/CitizenListPanel/SortListBtn\"\n"
      "tap \"UI Root/CitizenListPanel/SortTypeListPanel/Name\"\n"
      "label \"UI Root/CitizenListPanel/List/Grid/Row1/Name\"\n"
      "tap \"UI Root/CitizenListPanel/List/Grid/Row1\"\n"
      "wait tappable \"UI Root/CitizenInfoPanel/DesireBack/DesireClearBtn\"\n"
      "tap \"UI Root/CitizenInfoPanel/DesireBack/DesireClearBtn\"\n" +
          Confirm());
  EXPECT_TRUE(played.run.Has("label UI Root/CitizenListPanel/List/Grid/Row1/Name \"Alex Kim\"")) << played.run.trace;
  const std::int64_t alex = played.srl * 10 + 1;
  if (!isRefused) {
    EXPECT_TRUE(played.run.Has("reply character/desireReset ok")) << played.run.trace;
    EXPECT_EQ(played.server.FindCitizen(alex)->desireId, 0);
    EXPECT_EQ(played.server.ruby, 2);
    ExpectAgreement(played);
  } else {
    EXPECT_TRUE(played.run.Has("reply character/desireReset fail 2")) << played.run.trace;
    EXPECT_TRUE(played.run.Has("popup Ok Normal")) << played.run.trace;
    EXPECT_EQ(played.server.FindCitizen(alex)->desireId, 3);
    EXPECT_EQ(played.view.citizens.at(alex).desireId, 3);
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
  // The reward card, then the popup again: the row says received and sends nothing.
  const std::string again =
      "wait tappable \"UI Root/RewardBackPanel/RewardResultBack(Clone)/TapArea\" 10\n"
      "tap \"UI Root/RewardBackPanel/RewardResultBack(Clone)/TapArea\"\n"
      "wait 2\n"
      "tap \"UI Root/RewardBackPanel/RewardResultBack(Clone)/TapArea\"\n"
      "wait 1\n" +
      open;
  // Challenge runs on maps 1 and 2 left a star point each: the city's first reward (2
  // points, 500 gold) can be claimed.
  const Played played = PlayCare(
      [](standin::SandboxPlayerState& p) {
        p.FindMap(1)->star = 1;
        p.FindMap(1)->challengeTime = 140;
        p.FindMap(2)->star = 1;
        p.FindMap(2)->challengeTime = 170;
      },
      "lobby/rewardChallenge",
      isStarsLostBehind ? Change([](standin::SandboxPlayerState& p) { p.FindMap(2)->star = 0; }) : nullptr,
      open + (isStarsLostBehind ? "" : again));
  if (!isStarsLostBehind) {
    EXPECT_TRUE(played.run.Has("reply lobby/rewardChallenge ok")) << played.run.trace;
    EXPECT_EQ(played.server.challengeRewardIds, (std::vector<int>{1}));
    EXPECT_EQ(played.server.gold, 1500);
    EXPECT_TRUE(played.view.isChallenge1Got);
  } else {
    EXPECT_TRUE(played.run.Has("reply lobby/rewardChallenge fail 2")) << played.run.trace;
    EXPECT_TRUE(played.run.Has("popup Ok Normal \"lobby/rewardChallenge\\n2\"")) << played.run.trace;
    EXPECT_TRUE(played.server.challengeRewardIds.empty());
    EXPECT_FALSE(played.view.isChallenge1Got);
  }
  ExpectAgreement(played);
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
