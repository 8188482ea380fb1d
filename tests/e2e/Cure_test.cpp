// A waiting mutant cured into a citizen through the UI, from end to end: the real client
// against the stand-in's sandbox. The cure room's empty slot opens the mutant list, the
// mutant is put into the slot, its step is finished for rubies, the cured mutant becomes a
// waiting citizen and moves in from the waiting list; the sandbox agrees.

#include <gtest/gtest.h>

#include <string>

#include "e2e/SandboxRoadFixture.h"
#include "lobby/LobbyScene_Controller.h"
#include "net/PlayerManager.h"

namespace {

using e2etest::kContent;
using e2etest::SandboxRoadFixture;
using testsupport::ReadFile;

class CureRoadTest : public SandboxRoadFixture {};

TEST_F(CureRoadTest, AWaitingMutantIsPutInTheCureRoomCuredAndBecomesACitizenWhoMovesIn) {
  // The script registers its own guest: its serial is known once the run is over.
  std::int64_t user = 0;
  std::int64_t srl = 0;

  int insideGrade = 0;
  bool isWaiting = true;
  int rubies = -1;
  const e2etest::ScriptRun run = Run(ReadFile(kContent / "scripts" / "cure.txt"), [&] {
    user = OnlyPlayer();
    srl = user * 10 + 3;
    for (const auto& own : *PlayerManager::GetInst().m_lCharacterList) {
      if (own && own->m_iId == srl) insideGrade = own->m_pData->m_iGrade;
    }
    isWaiting = false;
    for (const auto& own : *PlayerManager::GetInst().m_lWaitCharacterList) {
      if (own && own->m_iId == srl) isWaiting = true;
    }
    rubies = PlayerManager::GetInst().GetRuby();
  });
  ASSERT_EQ(run.code, App::kExitOk) << run.trace;
  ASSERT_NE(user, 0);
  EXPECT_FALSE(run.Has("error ")) << run.trace;
  EXPECT_TRUE(run.Has("select-room 3\npanel-open RoomPanel\n")) << run.trace;
  EXPECT_TRUE(run.Has("panel-open MutationListPanel")) << run.trace;
  EXPECT_TRUE(run.Has("Joon Park")) << run.trace;
  const std::size_t entry = run.trace.find("request shelterFloor/entry");
  const std::size_t cure = run.trace.find("request shelterFloor/procCure", entry);
  const std::size_t change = run.trace.find("request shelterFloor/procCureOkAndExit", cure);
  ASSERT_NE(entry, std::string::npos) << run.trace;
  ASSERT_NE(cure, std::string::npos) << run.trace;
  ASSERT_NE(change, std::string::npos) << run.trace;
  const std::size_t card = run.trace.find("panel-open CitizenInfoPanel", change);
  ASSERT_NE(card, std::string::npos) << run.trace;
  EXPECT_NE(run.trace.find("request character/convertInside", card), std::string::npos) << run.trace;
  // The lobby holds it as a citizen inside the shelter; one ruby of ten was spent.
  EXPECT_EQ(insideGrade, 2);
  EXPECT_FALSE(isWaiting);
  EXPECT_EQ(rubies, 9);
  // The sandbox agrees.
  const auto shelter = State(user);
  ASSERT_TRUE(shelter.has_value());
  const standin::SandboxCitizenState* citizen = shelter->FindCitizen(srl);
  ASSERT_NE(citizen, nullptr);
  EXPECT_EQ(citizen->grade, 2);
  EXPECT_TRUE(citizen->isInside);
  EXPECT_EQ(citizen->cureCnt, 1);
}

}  // namespace
