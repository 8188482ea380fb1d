/*
 * Finds the tutorial component by its object's name or builds one that survives scene changes.
 */
#include "lobby/LobbySceneParts.h"

#include "engine/core/GameObject.h"

LobbyScene_PvPControl::~LobbyScene_PvPControl() = default;
TutorialManager::~TutorialManager() = default;

TutorialManager& TutorialManager::Instance() {
  if (engine::GameObject* holder = engine::GameObject::Find(kObjectName)) {
    if (auto* tutorial = holder->GetComponent<TutorialManager>()) {
      return *tutorial;
    }
  }
  engine::GameObject& holder = engine::GameObject::Create(kObjectName);
  // Without this, reloading the lobby would lose the running tutorial's state.
  engine::DontDestroyOnLoad(holder);
  return holder.AddComponent<TutorialManager>();
}
