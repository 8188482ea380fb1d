/*
 * Decides, once a login, registration or exit reply is in, whether the stored exit request is
 * resent, kept or cleared, and which scene goes on. LoginComplete may start the resend and leave
 * the login scene waiting; ExitComplete or ExitFail then opens it. Both tell the scenes apart by
 * whether a PlayScene_WebRequest is found.
 */
#include "game/ExploreExitResume.h"

#include <optional>

#include "explore/PlayScene_WebRequest.h"
#include "game/ApiRoutesSupport.h"
#include "json/PlainValue.h"
#include "model/CharacterManager.h"
#include "net/LoginScene_WebRequest.h"
#include "net/PendingExploreExit.h"
#include "net/PlayerManager.h"

namespace exploreexit {

namespace {

/// True when the login put citizen `srl` among those out on an expedition.
bool IsOut(std::int64_t srl) {
  const PlayerManager& player = PlayerManager::GetInst();
  // A missing list or an unlisted citizen counts as home, which makes LoginComplete drop the kept
  // exit.
  if (!player.m_lCharacterList) return false;
  for (const CharacterManager::CharacterOwnPtr& citizen : *player.m_lCharacterList) {
    if (citizen && citizen->m_iId == srl) return citizen->m_iExploreWaitType != 0;
  }
  return false;
}

void OpenTouchToStart() {
  if (LoginScene_WebRequest* login = routes::SceneComponent<LoginScene_WebRequest>()) login->LoginComplete();
}

}  // namespace

void LoginComplete(WebServer::RequestData& /*request*/) {
  if (const std::optional<TolvyJson::PlainMap> kept = PendingExploreExit::Load()) {
    const TolvyJson::PlainValue* srl = kept->Find("characterSrl");
    if (srl != nullptr && srl->GetInteger() && IsOut(*srl->GetInteger())) {
      WebServer::Instance().StartWebRequest("explore/exit", *kept, true, WebServer::RequestData::Type::Play);
      // The kept exit stays stored until its reply arrives, and touch to start must not open
      // before then.
      return;
    }
    PendingExploreExit::Clear();
  }
  OpenTouchToStart();
}

void RegistComplete(WebServer::RequestData& /*request*/) {
  PendingExploreExit::Clear();
  if (LoginScene_WebRequest* login = routes::SceneComponent<LoginScene_WebRequest>()) login->RegistComplete();
}

void ExitComplete(WebServer::RequestData& request) {
  PendingExploreExit::Clear();
  if (PlayScene_WebRequest* play = routes::SceneComponent<PlayScene_WebRequest>()) {
    const WebServer::RequestData& r = request;
    // Only the presence of "isDropout" counts, not its value; a reply without data gives false.
    play->ExploreExitComplete(r.m_pRecvData != nullptr && r.m_pRecvData->Item("isDropout") != nullptr);
    return;
  }
  OpenTouchToStart();
}

void ExitFail(WebServer::RequestData& /*request*/, int failType) {
  if (PlayScene_WebRequest* play = routes::SceneComponent<PlayScene_WebRequest>()) {
    play->ExploreExitFail(failType);
    // On the stage the kept exit is not cleared here, so a later login can still find it.
    return;
  }
  PendingExploreExit::Clear();
  OpenTouchToStart();
}

}  // namespace exploreexit
