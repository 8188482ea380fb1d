// What OK of the banish popup removes, and when it warns instead.

#include <gtest/gtest.h>

#include "frame/BanishOkAction.h"
#include "model/CharacterManager.h"

namespace {

using State = UI_BanishOkCancel::State;

// In these lists grade 2 stands for a citizen and grade 1 for a mutant; the defaults give a
// common, unpolluted character, so a test names just the value it is about. m_pData is written
// straight after construction, so a new CharacterOwn must already hold its data record.
CharacterManager::CharacterOwnPtr Make(int id, int grade, int rare = 1, int pollution = 0) {
  auto c = std::make_shared<CharacterManager::CharacterOwn>();
  c->m_iId = id;
  c->m_pData->m_iGrade = grade;
  c->m_pData->m_iRareType = rare;
  c->m_pData->m_iStartPollutionLevel = pollution;
  return c;
}

// The kind number depends on both the state and the source flag: a citizen is 1 or 5, a waiting
// citizen 2 or 6, a mutant 3 either way. The waiting list is empty, so serial 42 can come only
// from the selected-character argument.
TEST(BanishOkActionTest, SingleKicksTakeTheSelectedCharacterAndKindBySource) {
  const CharacterManager::CharacterOwnList none;
  const struct {
    State state;
    bool isListKick;
    int type;
  } cases[] = {{State::CitizenKick, true, 1},     {State::CitizenKick, false, 5},
               {State::WaitCitizenKick, true, 2}, {State::WaitCitizenKick, false, 6},
               {State::WaitMutationKick, true, 3}, {State::WaitMutationKick, false, 3}};
  for (const auto& c : cases) {
    const BanishOkAction a = BanishOkAction::Decide(c.state, c.isListKick, 42, none);
    EXPECT_FALSE(a.m_isWarning);
    EXPECT_EQ(a.m_lSrls, std::vector<int>{42});
    EXPECT_EQ(a.m_iType, c.type) << static_cast<int>(c.state) << " " << c.isListKick;
  }
}

TEST(BanishOkActionTest, CitizenAllRemoveWarnsOnAnyRareWaitingCharacter) {
  // A rare mutant among common citizens still asks first.
  const CharacterManager::CharacterOwnList wait{Make(1, 2), Make(2, 1, 2), Make(3, 2)};
  // The rare entry has grade 1 and would not be removed here, yet it triggers the warning: the
  // check covers the whole list, not just the citizens in it.
  const BanishOkAction a = BanishOkAction::Decide(State::CitizenAllRemove, false, std::nullopt, wait);
  EXPECT_TRUE(a.m_isWarning);
  EXPECT_EQ(a.m_strWarningTextId, "WAIT_CITIZEN_ALL_KICK_WARNING");
  EXPECT_EQ(a.m_eWarningState, UI_OkCancel::State::CitizenAllRemoveOk);
  EXPECT_TRUE(a.m_lSrls.empty());
}

TEST(BanishOkActionTest, CitizenAllRemoveTakesCitizensInListOrder) {
  const CharacterManager::CharacterOwnList wait{Make(7, 2), Make(8, 1), Make(9, 2)};
  const BanishOkAction a = BanishOkAction::Decide(State::CitizenAllRemove, false, std::nullopt, wait);
  EXPECT_FALSE(a.m_isWarning);
  EXPECT_EQ(a.m_lSrls, (std::vector<int>{7, 9}));
  EXPECT_EQ(a.m_iType, 2);
}

TEST(BanishOkActionTest, CitizenAllRemoveWithoutCitizensSendsAnEmptyList) {
  const CharacterManager::CharacterOwnList wait{Make(8, 1)};
  const BanishOkAction a = BanishOkAction::Decide(State::CitizenAllRemove, false, std::nullopt, wait);
  EXPECT_FALSE(a.m_isWarning);
  EXPECT_TRUE(a.m_lSrls.empty());
  EXPECT_EQ(a.m_iType, 2);
}

TEST(BanishOkActionTest, MutationAllRemoveWarnsOnHardCureAndOtherwiseTakesMutants) {
  // Pollution level 3 on a mutant is enough to warn.
  const CharacterManager::CharacterOwnList hard{Make(1, 1, 1, 3), Make(2, 2)};
  const BanishOkAction w = BanishOkAction::Decide(State::MutationAllRemove, false, std::nullopt, hard);
  EXPECT_TRUE(w.m_isWarning);
  EXPECT_EQ(w.m_strWarningTextId, "WAIT_MUTATION_ALL_KICK_WARNING");
  EXPECT_EQ(w.m_eWarningState, UI_OkCancel::State::MutationAllRemoveOk);

  // Pollution level 2 stays under the warning limit. Character 2 has rare type 3 but is a citizen,
  // so it neither warns here nor lands in the removal list.
  const CharacterManager::CharacterOwnList easy{Make(1, 1, 1, 2), Make(2, 2, 3), Make(3, 1)};
  const BanishOkAction a = BanishOkAction::Decide(State::MutationAllRemove, false, std::nullopt, easy);
  EXPECT_FALSE(a.m_isWarning);
  EXPECT_EQ(a.m_lSrls, (std::vector<int>{1, 3}));
  EXPECT_EQ(a.m_iType, 3);
}

}  // namespace
