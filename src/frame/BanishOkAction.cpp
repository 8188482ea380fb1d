/*
 * Turns the popup's state into one result, which holds either serials with a removal kind or a
 * warning to show. The kick states wrap the optional selection. The two remove-all states scan the
 * waiting list first and return early when a character is over their limit, so a warning leaves
 * the serials empty and the kind 0. The result depends on the arguments alone, and nothing is sent
 * or opened here.
 */
#include "frame/BanishOkAction.h"

#include "model/CharacterManager.h"

namespace {

std::vector<int> SerialsOfGrade(const CharacterManager::CharacterOwnList& list, int grade) {
  std::vector<int> srls;
  for (const auto& c : list) {
    // Null entries in the list are skipped here and in both warning scans.
    if (c && c->m_pData->m_iGrade == grade) {
      srls.push_back(c->m_iId);
    }
  }
  return srls;
}

// No selection gives an empty list, yet the caller still sets the kind, so kind 5 can arrive with
// nothing to remove.
std::vector<int> Selected(std::optional<int> srl) {
  return srl ? std::vector<int>{*srl} : std::vector<int>{};
}

}  // namespace

BanishOkAction BanishOkAction::Decide(UI_BanishOkCancel::State state, bool isListKick,
                                      std::optional<int> selectedSrl,
                                      const CharacterManager::CharacterOwnList& waitList) {
  BanishOkAction action;
  switch (state) {
    case UI_BanishOkCancel::State::CitizenKick:
      action.m_lSrls = Selected(selectedSrl);
      action.m_iType = isListKick ? 1 : 5;
      break;
    case UI_BanishOkCancel::State::WaitCitizenKick:
      action.m_lSrls = Selected(selectedSrl);
      action.m_iType = isListKick ? 2 : 6;
      break;
    case UI_BanishOkCancel::State::WaitMutationKick:
      action.m_lSrls = Selected(selectedSrl);
      action.m_iType = 3;
      break;
    case UI_BanishOkCancel::State::CitizenAllRemove:
      // Any rare character waiting, whatever its grade, asks first.
      for (const auto& c : waitList) {
        if (c && c->m_pData->m_iRareType > 1) {
          action.m_isWarning = true;
          action.m_strWarningTextId = "WAIT_CITIZEN_ALL_KICK_WARNING";
          action.m_eWarningState = UI_OkCancel::State::CitizenAllRemoveOk;
          return action;
        }
      }
      // Only grade 2 is collected, although the scan above covers every grade: a grade 1 character
      // with rare type 2 stops this removal without ever being in its list.
      action.m_lSrls = SerialsOfGrade(waitList, 2);
      action.m_iType = 2;
      break;
    case UI_BanishOkCancel::State::MutationAllRemove:
      for (const auto& c : waitList) {
        if (c && c->m_pData->m_iStartPollutionLevel > 2) {
          action.m_isWarning = true;
          action.m_strWarningTextId = "WAIT_MUTATION_ALL_KICK_WARNING";
          action.m_eWarningState = UI_OkCancel::State::MutationAllRemoveOk;
          return action;
        }
      }
      action.m_lSrls = SerialsOfGrade(waitList, 1);
      action.m_iType = 3;
      break;
  }
  return action;
}
