/*
 * Runs the advertisement box from touch to removal. A touch by the character stops the clock,
 * notes the box on the character and opens the question; EndAdBoxAdvertisement later finds the box
 * through that note, grants its pack and calls CloseBox.
 */
#include "explore/AdBoxObj.h"

#include <string>

#include "engine/anim/SkeletonAnimation.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider2D.h"
#include "engine/tween/ObjectTweens.h"
#include "explore/Character.h"
#include "explore/ItemObj.h"
#include "explore/PlayScene_Controller.h"
#include "frame/LanguageManager.h"
#include "frame/SceneControllers.h"
#include "frame/SubUtill.h"
#include "frame/UI_Popups.h"

namespace {

PlayScene_Controller* FindPlayScene() {
  engine::GameObject* holder = engine::GameObject::Find(SceneControllers::kObjectName);
  return holder != nullptr ? holder->GetComponent<PlayScene_Controller>() : nullptr;
}

}  // namespace

void AdBoxObj::Init(MapManager::InGameAdBoxDataPtr data) {
  m_pAdBoxData = std::move(data);
  // Reads the member, since data has been moved from. The pack is drawn once here, so each touch
  // offers the same one; without a row it is 0.
  m_iAdBuffPackId = m_pAdBoxData ? SubUtill::GetTwoArrayRandomValue(m_pAdBoxData->m_aAddBuffPackSetRate) : 0;
}

void AdBoxObj::OnTriggerEnter2D(engine::Component& other) {
  Character* character = CharacterOfTarget(other);
  if (character == nullptr) return;
  PlayScene_Controller* scene = FindPlayScene();
  if (scene == nullptr) return;
  // Comes after the scene check, so the clock does not stop when there is no scene to open the
  // panel.
  engine::Time::SetTimeScale(0.0f);
  character->SetNowAdBox(this);
  character->SetNowSpeed(0.0f);
  const LanguageManager& language = LanguageManager::GetInst();
  const std::string pack = language.GetText("BUFF_PACK_" + std::to_string(m_iAdBuffPackId));
  scene->OpenOkCancelPanel(language.GetText("OPEN_AD_BOX", pack), UI_OkCancel::State::AdBox, true, nullptr);
}

void AdBoxObj::CloseBox() {
  engine::GameObject& box = GetGameObject();
  // Both colliders go off before the fade, so the fading box cannot be touched again.
  if (auto* own = box.GetComponent<engine::physics::BoxCollider2D>()) own->SetEnabled(false);
  if (engine::GameObject* child = box.FindChild("Collider")) {
    if (auto* circle = child->GetComponent<engine::physics::CircleCollider2D>()) circle->SetEnabled(false);
  }
  // The fade may outlast the box, so the callback checks this reference instead of holding a
  // pointer.
  engine::Ref<engine::GameObject> self(box);
  engine::tween::Sequence fade = engine::tween::NewSequence();
  if (engine::anim::SkeletonAnimation* skeleton = m_pSkeletonAnim.Get()) {
    fade.Append(engine::tween::Alpha(skeleton->GetGameObject(), 0.0f, 0.5f).From(1.0f).SetEase(engine::tween::Ease::Linear));
  } else {
    // Without a skeleton the same 0.5 s pass before the box goes inactive.
    fade.AppendInterval(0.5f);
  }
  fade.AppendCallback([self] {
    if (engine::GameObject* b = self.Get()) b->SetActive(false);
  });
  fade.SetTarget(box);
}

void EndAdBoxAdvertisement() {
  // Done before the early returns, so the clock runs again even when the scene, character or box
  // is missing.
  engine::Time::SetTimeScale(1.0f);
  PlayScene_Controller* scene = FindPlayScene();
  if (scene == nullptr || scene->m_pChar == nullptr) return;
  Character& character = *scene->m_pChar;
  character.SetNowSpeed(character.GetMoveSpeed());
  AdBoxObj* box = character.GetNowAdBox();
  if (box == nullptr) return;
  character.GetBuffPack(box->m_iAdBuffPackId);
  box->CloseBox();
  // Cleared last, once the pack id and CloseBox no longer need the box.
  character.SetNowAdBox(nullptr);
}
