#pragma once
// The lobby scene's builder: "SceneController" with the lobby controller and its server
// actions, "PvPController", the shelter view (camera, rooms root, backgrounds), the HUD, one
// root object per lobby panel and the feedback panel, all wired to the controller.
//
// Panels: every root is made by MakeLobbyPanel (game/LobbyScenePanels.cpp), which adds the
// panel's own class where one is built and a named empty panel otherwise.

#include <functional>
#include <string>
#include <string_view>

namespace engine {
class GameObject;
}

/// Builds "LobbyScene" (registered in SceneRegistry).
void BuildLobbyScene();

/// Makes the root object of a lobby panel under "UI Root" (inactive), with its component.
engine::GameObject& MakeLobbyPanel(engine::GameObject& uiRoot, std::string_view name);

/// Sets the lobby's hooks into the layers above it: the trace, the occupation reward flag
/// and the raid-end body.
void InstallLobbyHooks(std::function<void(const std::string&)> trace);
/// Points the panel calls of the lobby's replies at the built panel classes (LobbyHooks).
void InstallLobbyReplyHooks();
/// The mutant panels' part of the reply hooks (game/MutantReplyHooks.cpp).
void InstallMutantReplyHooks();
/// The item and market panels' part of InstallLobbyReplyHooks and of the popups' OK actions.
void InstallEconomyReplyHooks();
/// The OK of the lack-inventory image popup: hides the explore return, equipment or room
/// panel that is shown and opens the inventory in the matching state; false when none is.
bool OpenInventoryForLackInventory();
/// Registers the resources of the mutant panels (the cure effect).
void RegisterMutantPanelTemplates();
