// The two-button popup's checked actions read the citizen rules of the character model
// once the actions are installed.

#include <gtest/gtest.h>

#include "data/GlobalManager.h"
#include "frame/PopupActions.h"
#include "frame/SubUtill.h"
#include "game/OkCancelActions.h"
#include "model/CharacterManager.h"
#include "platform/Clock.h"

namespace {

class CitizenRuleHooksTest : public ::testing::Test {
 protected:
  void SetUp() override { Reset(); }
  void TearDown() override { Reset(); }
  // Runs before and after the test because the rules, managers, clock and server stamp are shared
  // state that would otherwise carry over between tests.
  static void Reset() {
    PopupActions::Reset();
    OkCancelActions::ResetRules();
    CharacterManager::Destroy();
    GlobalManager::Destroy();
    platform::Clock::Reset();
    SubUtill::m_iServerTimeStamp = 0;
  }
};

TEST_F(CitizenRuleHooksTest, InstallConnectsHpAndCureRules) {
  OkCancelActions::Install();
  const OkCancelActions::Rules& rules = OkCancelActions::GetRules();
  // Stops the test here if a rule is missing, since the lines below call them.
  ASSERT_TRUE(rules.getNowHp && rules.getMaxHp && rules.getIsCure);

  GlobalManager::GetInst().m_dGlobalMap["DEFAULT_MAX_HP"] = "50";
  CharacterManager::CharacterOwn citizen;
  citizen.m_iHp = 20;
  citizen.m_iPlusHp = 45;
  EXPECT_EQ(rules.getMaxHp(citizen), 50);
  // 20 plus 45 gives 65, which is capped at the maximum of 50.
  EXPECT_EQ(rules.getNowHp(citizen), 50);

  auto step = std::make_shared<CharacterManager::MutationCureData>();
  step->m_iCureCnt = 1;
  step->m_iCureTime = 10;
  CharacterManager::GetInst().m_lMutationCureDataList.push_back(step);
  platform::InstallManualClock(1'000'000'000'000);
  // The manual clock counts milliseconds and the slot start counts seconds, so now is second
  // 1,000,000,000. A start 9 seconds ago is short of the 10 second cure time, and exactly 10
  // seconds ago already counts as cured.
  citizen.m_iSlotStartTime = 1'000'000'000 - 9;
  EXPECT_FALSE(rules.getIsCure(citizen));
  citizen.m_iSlotStartTime = 1'000'000'000 - 10;
  EXPECT_TRUE(rules.getIsCure(citizen));
}

}  // namespace
