// Reply handlers of the waiting mutants: the banishment of mutants from the mutant list.

#include <vector>

#include "json/JsonRead.h"
#include "lobby/LobbyHooks.h"
#include "lobby/LobbyScene_Alarm.h"
#include "lobby/LobbyScene_Controller.h"
#include "lobby/LobbyScene_WebRequest.h"
#include "net/PlayerManager.h"

namespace {

bool AnyMutantWaiting() {
  for (const auto& own : *PlayerManager::GetInst().m_lWaitCharacterList) {
    if (own && own->m_pData && own->m_pData->m_iGrade == 1) return true;
  }
  return false;
}

}  // namespace

void LobbyScene_WebRequest::RemoveWaitMutationListComplete(const Request& request) {
  LobbyScene_Controller* lobby = m_pLobbyScene;
  if (lobby == nullptr) return;
  if (AnyMutantWaiting()) {
    std::vector<int> srls;
    if (const TolvyJson::PlainValue* value = request.Find("srls"); value != nullptr && value->GetList()) {
      for (const auto& item : *value->GetList()) srls.push_back(TolvyJson::ToInt(item, "srls"));
    }
    if (LobbyHooks::Get().removeMutationRows) LobbyHooks::Get().removeMutationRows(srls);
  } else {
    lobby->CloseMutationListPanel();
  }
  if (lobby->m_pAlarm != nullptr) lobby->m_pAlarm->WaitMutationCheck();
}
