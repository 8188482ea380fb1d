// The replies of "explore/start", the picture popup's lobby routing and the panel templates.

#include "game/PanelRoutes.h"

#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/fx/WorldSprite.h"
#include "engine/ui/Sprite.h"

#include "frame/LanguageManager.h"
#include "frame/PopupActions.h"
#include "frame/ResourcesManager.h"
#include "game/LobbySceneBuilder.h"
#include "frame/SubUtill.h"
#include "game/ApiRoutesSupport.h"
#include "lobby/LobbySceneParts.h"
#include "lobby/LobbyScene_Controller.h"
#include "lobby/LobbyScene_WebRequest.h"
#include "lobby/Tutorial_PagePanel.h"
#include "panels/citizens/LobbyScene_CitizenInfoPanel.h"
#include "panels/economy/EconomyPanelBuilders.h"
#include "panels/economy/LobbyScene_MarketPanel.h"
#include "platform/Settings.h"

namespace panelroutes {

namespace {

// Null means either that the lobby has no info panel or that the object lacks the component;
// callers skip their panel step in both cases.
LobbyScene_CitizenInfoPanel* InfoPanel(LobbyScene_Controller& lobby) {
  return lobby.m_pCitizenInfoPanel != nullptr ? lobby.m_pCitizenInfoPanel->GetComponent<LobbyScene_CitizenInfoPanel>()
                                              : nullptr;
}

}  // namespace

void ExploreStartComplete(WebServer::RequestData& /*request*/) {
  // The request component handles the reply first, and the guide flags and the panel follow. The
  // return below affects just those later steps.
  if (LobbyScene_WebRequest* web = routes::SceneComponent<LobbyScene_WebRequest>()) web->ExploreStartComplete();
  LobbyScene_Controller* lobby = routes::SceneComponent<LobbyScene_Controller>();
  if (lobby == nullptr) return;
  if (!TutorialManager::Instance().isEnable()) {
    platform::Settings& settings = platform::Settings::Get();
    // The defaults describe a fresh install: with nothing stored the values read as 0 and 1, so
    // the first expedition moves the guide from step 1 to 2. ExploreStart is then 1, so later
    // starts leave the guide alone, and a guide already at step 3 is not set back.
    if (settings.GetInt("ExploreStart", 0) == 0 && settings.GetInt("GuideStep", 1) == 1) {
      settings.SetInt("GuideStep", 2);
      settings.SetInt("ExploreStart", 1);
    }
  }
  // Runs in the tutorial as well, since the tutorial test above covers the guide flags alone.
  if (LobbyScene_CitizenInfoPanel* panel = InfoPanel(*lobby)) panel->MinusPrepareBuff();
}

void ExploreStartFail(WebServer::RequestData& /*request*/, int failType) {
  if (LobbyScene_WebRequest* web = routes::SceneComponent<LobbyScene_WebRequest>()) web->ExploreStartFail(failType);
  LobbyScene_Controller* lobby = routes::SceneComponent<LobbyScene_Controller>();
  if (lobby == nullptr) return;
  // Closed before the popup opens, so that the loading panel does not stay up behind or over the
  // message.
  lobby->CloseLoadingPanel();
  // The text key is built from the number: failure type 3 looks up "EXPLORE_START_ERROR_3". A new
  // failure type therefore needs a matching text entry, not a change here.
  lobby->OpenOkPanel(SubUtill::GetApiCode("explore/start") + "\n" +
                         LanguageManager::GetInst().GetText("EXPLORE_START_ERROR_" + std::to_string(failType)),
                     UI_Ok::State::Normal);
}

void InstallPanelPopups() {
  PopupActions::Get().imgOkCancelOk = [](UI_ImgOkCanel::State state) {
    // Handled before the lobby lookup, because this branch does not use the lobby pointer.
    if (state == UI_ImgOkCanel::State::LackInventory) {
      OpenInventoryForLackInventory();
      return;
    }
    LobbyScene_Controller* lobby = LobbyScene_Controller::Find();
    // States other than ExploreLackHp end here, so their OK has no effect beyond what the popup
    // does itself.
    if (lobby == nullptr || state != UI_ImgOkCanel::State::ExploreLackHp) return;
    // The list is hidden first so that the info panel does not open on top of it.
    if (lobby->m_pCitizenListPanel != nullptr) lobby->m_pCitizenListPanel->SetActive(false);
    lobby->OpenCitizenInfoPanel(2);
  };
}

void RegisterPanelTemplates() {
  // Must run before anything asks the registry for these paths. The path strings are the keys, so
  // a renamed one has to change at its users too.
  ResourceRegistry::GetInst().Register("UI/RewardResultBack", RewardResultTemplate());
  ResourceRegistry::GetInst().Register("UI/MarketListBack", MarketPanelTemplate());
  Tutorial_PagePanel::RegisterPageSets();
  RegisterMutantPanelTemplates();
  // The first-steps guide's pointers: a sprite on the UI layer and a mark in the shelter.
  ResourceRegistry::GetInst().Register("UI/NguiTutorialCursor", std::make_shared<const engine::Prefab>(
      "NguiTutorialCursor", [](engine::GameObject& cursor) {
        cursor.AddComponent<engine::ui::Sprite>("lobby", "tutorial_cursor").SetSize(80.0f, 80.0f);
      }));
  ResourceRegistry::GetInst().Register("UI/SpriteTutorialCursor", std::make_shared<const engine::Prefab>(
      "SpriteTutorialCursor", [](engine::GameObject& cursor) {
        // Takes the sprite name first and "lobby" second, the reverse of the UI sprite above;
        // swapping them still compiles, as both are strings.
        cursor.AddComponent<engine::fx::WorldSprite>("tutorial_cursor", "lobby");
      }));
}

}  // namespace panelroutes
