// Reply handlers of the waiting mutants: the banishment of mutants from the mutant list, and
// the camera show of the first mutant put into a cure room.

#include <vector>

#include "engine/core/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/tween/ObjectTweens.h"
#include "engine/tween/Tween.h"
#include "json/JsonRead.h"
#include "lobby/LobbyFirstCureShow.h"
#include "lobby/LobbyHooks.h"
#include "lobby/LobbyScene_Alarm.h"
#include "lobby/LobbyScene_Controller.h"
#include "lobby/LobbyScene_WebRequest.h"
#include "lobby/LobbyScene_CharacterUnit.h"
#include "net/PlayerManager.h"
#include "platform/Settings.h"

namespace {

// Grade 1 counts as a mutant here. The banished records have to be out of the waiting list
// already, or the last banishment would not be noticed. Null records and records without data are
// skipped.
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
  // While mutants are left, the list stays open and loses only the banished rows; after the last
  // one the whole panel closes and no row needs removing.
  if (AnyMutantWaiting()) {
    std::vector<int> srls;
    // An absent "srls" or one that is not a list leaves the vector empty instead of throwing.
    if (const TolvyJson::PlainValue* value = request.Find("srls"); value != nullptr && value->GetList()) {
      for (const auto& item : *value->GetList()) srls.push_back(TolvyJson::ToInt(item, "srls"));
    }
    if (LobbyHooks::Get().removeMutationRows) LobbyHooks::Get().removeMutationRows(srls);
  } else {
    lobby->CloseMutationListPanel();
  }
  if (lobby->m_pAlarm != nullptr) lobby->m_pAlarm->WaitMutationCheck();
}

// The show lasts 2.5 seconds: 0.5 flying in, 1.5 holding, 0.5 flying back. Joined tweens run
// beside the move before them, so zoom and flight end together.
void PlayFirstCureShow(LobbyScene_Controller& lobby, LobbyScene_CharacterUnit& unit, bool isSelectSlot) {
  constexpr float kFlySeconds = 0.5f;
  constexpr float kHoldSeconds = 1.5f;
  constexpr float kZoomSize = 3.0f;
  // Stored before anything moves, so the show counts as seen even if it is cut short or no camera
  // is found.
  platform::Settings::Get().SetInt("FirstMutationCure", 1);
  if (lobby.m_pBasicPanel != nullptr) lobby.m_pBasicPanel->SetActive(false);
  if (isSelectSlot) {
    lobby.CloseRoomPanel();
  } else {
    lobby.CloseMutationListPanel();
  }
  lobby.SetRoomScrollLock(true);
  engine::GameObject* cameraObject = lobby.m_pCamera;
  engine::Camera* camera = cameraObject != nullptr ? cameraObject->GetComponent<engine::Camera>() : nullptr;
  const engine::Ref<LobbyScene_Controller> owner(&lobby);
  // Both ways out go through this step, since it undoes the scroll lock and the hidden basic
  // panel. The scene may be gone when the tween ends, hence the reference that is tested first.
  const auto restore = [owner] {
    if (LobbyScene_Controller* controller = owner.Get()) {
      controller->SetRoomScrollLock(false);
      if (controller->m_pBasicPanel != nullptr) controller->m_pBasicPanel->SetActive(true);
    }
  };
  if (camera == nullptr) {
    restore();
    return;
  }
  // Position and zoom are noted before the sequence starts, as they are the way back. The flight
  // keeps home.z and changes only x and y.
  const engine::Vector3 home = cameraObject->GetTransform().GetPosition();
  const float homeSize = camera->GetOrthographicSize();
  // The target is taken once; a unit that walks on is not followed.
  const engine::Vector3 at = unit.GetTransform().GetPosition();
  const engine::Ref<engine::GameObject> target(cameraObject);
  const engine::Ref<engine::Camera> view(camera);
  engine::tween::NewSequence()
      .Append(engine::tween::Move(*cameraObject, {at.x, at.y, home.z}, kFlySeconds))
      .Join(engine::tween::OrthographicSize(*camera, kZoomSize, kFlySeconds))
      .AppendInterval(kHoldSeconds)
      .Append(engine::tween::Move(*cameraObject, home, kFlySeconds))
      .Join(engine::tween::OrthographicSize(*camera, homeSize, kFlySeconds))
      .OnComplete([target, view, home, homeSize, restore] {
        // The start values are set once more at the end, so the camera rests exactly where it
        // began.
        if (engine::GameObject* object = target.Get()) object->GetTransform().SetPosition(home);
        if (engine::Camera* c = view.Get()) c->SetOrthographicSize(homeSize);
        restore();
      });
}
