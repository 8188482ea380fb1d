/*
 * Passes popup and loading-panel requests on to the controller that is on the holder object at the
 * moment of the call. Each request searches again and keeps no pointer, so nothing here goes stale
 * when the scene changes. A request that finds neither kind is dropped and the caller gets no sign
 * of it.
 */
#include "services/ServiceScenes.h"

#include "engine/core/GameObject.h"
#include "frame/SceneControllers.h"

namespace servicescenes {

namespace {
ISceneController* Find(SceneControllerKind kind) {
  engine::GameObject* holder = engine::GameObject::Find(SceneControllers::kObjectName);
  if (holder == nullptr) return nullptr;
  for (const auto& component : holder->GetAllComponents()) {
    auto* controller = dynamic_cast<ISceneController*>(component.get());
    // The cast gives null for a component that is not a controller, so that test must stand first;
    // a controller no longer alive is passed over.
    if (controller != nullptr && component->IsAlive() && controller->GetControllerKind() == kind) return controller;
  }
  return nullptr;
}
}  // namespace

ISceneController* LobbyOrPlay() {
  if (ISceneController* lobby = Find(SceneControllerKind::Lobby)) return lobby;
  return Find(SceneControllerKind::Play);
}

bool Has(SceneControllerKind kind) { return Find(kind) != nullptr; }

void OpenLoadingPanel(const std::string& text) {
  if (ISceneController* controller = LobbyOrPlay()) controller->OpenLoadingPanel(text);
}

void CloseLoadingPanel() {
  if (ISceneController* controller = LobbyOrPlay()) controller->CloseLoadingPanel();
}

void OpenOkPanel(const std::string& text, UI_Ok::State state) {
  if (ISceneController* controller = LobbyOrPlay()) controller->OpenOkPanel(text, state);
}

void OpenOkCancelPanel(const std::string& text, UI_OkCancel::State state, bool isImg,
                       std::shared_ptr<TolvyJson::JsonObjectCollection> sideData) {
  if (ISceneController* controller = LobbyOrPlay()) controller->OpenOkCancelPanel(text, state, isImg, std::move(sideData));
}

}  // namespace servicescenes
