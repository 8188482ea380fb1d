/*
 * Lets code that knows no particular scene open and close popups: each call looks up the
 * controller afresh on the shared holder object and forwards to it. Nothing is kept between calls,
 * so a scene change needs no reset, and without a controller the request is dropped.
 */
#include "frame/SceneControllers.h"

#include <utility>

#include "engine/core/GameObject.h"

ISceneController* SceneControllers::FindFirst() {
  engine::GameObject* holder = engine::GameObject::Find(kObjectName);
  if (holder == nullptr) {
    return nullptr;
  }
  ISceneController* best = nullptr;
  for (const auto& component : holder->GetAllComponents()) {
    // The cast tests for the interface, since components of other types may sit on the same
    // object.
    auto* controller = dynamic_cast<ISceneController*>(component.get());
    if (controller == nullptr || !component->IsAlive()) {
      continue;
    }
    // The lowest kind value wins, whatever the component order: kinds 2, 0, 1 pick 0. On a tie the
    // earlier component stays.
    if (best == nullptr ||
        static_cast<int>(controller->GetControllerKind()) < static_cast<int>(best->GetControllerKind())) {
      best = controller;
    }
  }
  return best;
}

void SceneControllers::OpenLoadingPanel(const std::string& text) {
  if (ISceneController* controller = FindFirst()) {
    controller->OpenLoadingPanel(text);
  }
}

void SceneControllers::CloseLoadingPanel() {
  if (ISceneController* controller = FindFirst()) {
    controller->CloseLoadingPanel();
  }
}

void SceneControllers::OpenOkPanel(const std::string& text, UI_Ok::State state) {
  if (ISceneController* controller = FindFirst()) {
    controller->OpenOkPanel(text, state);
  }
}

void SceneControllers::OpenOkCancelPanel(const std::string& text, UI_OkCancel::State state, bool isImg,
                                         std::shared_ptr<TolvyJson::JsonObjectCollection> sideData) {
  if (ISceneController* controller = FindFirst()) {
    controller->OpenOkCancelPanel(text, state, isImg, std::move(sideData));
  }
}
