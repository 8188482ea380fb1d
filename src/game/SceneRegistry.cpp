/*
 * Ties the six scene names to the functions that build them and routes the popups' scene changes
 * through the fader. Only function addresses are handed over here; no scene is built yet. Install
 * does both steps and must run before a scene is loaded by name.
 */
#include "game/SceneRegistry.h"

#include <string>

#include "engine/core/SceneManager.h"
#include "frame/AutoFade.h"
#include "frame/EndingScene_Controller.h"
#include "frame/LoadingScene_Controller.h"
#include "frame/PopupActions.h"
#include "game/LobbySceneBuilder.h"
#include "game/LoginSceneBuilder.h"
#include "game/SceneBuilders.h"

void SceneRegistry::RegisterScenes() {
  engine::SceneManager::RegisterScene(std::string(kLoginScene), &BuildLoginScene);
  engine::SceneManager::RegisterScene(std::string(kLobbyScene), &BuildLobbyScene);
  engine::SceneManager::RegisterScene(std::string(kPlayScene), &BuildPlayScene);
  engine::SceneManager::RegisterScene(std::string(kInvasionScene), &BuildInvasionScene);
  engine::SceneManager::RegisterScene(std::string(kEndingScene), &BuildEndingScene);
  engine::SceneManager::RegisterScene(std::string(kLoadingScene), &BuildLoadingScene);
}

void SceneRegistry::InstallFrameHooks() {
  // Captures nothing, so the hook stays valid across scene changes.
  PopupActions::Get().loadLevel = [](const std::string& scene) { AutoFade::LoadLevel(scene); };
}

void SceneRegistry::Install() {
  RegisterScenes();
  InstallFrameHooks();
}
