#pragma once
// The scenes the advertising and purchase wrappers talk to: only the lobby's and the
// stage's controllers on "SceneController"; in any other scene their popups and loading
// panel calls do nothing.

#include <memory>
#include <string>

#include "frame/ISceneController.h"
#include "frame/PopupStates.h"

namespace servicescenes {

/// The lobby's controller when the active scene has one, else the stage's; null otherwise.
ISceneController* LobbyOrPlay();
/// Whether the active scene has a controller of that kind.
bool Has(SceneControllerKind kind);

void OpenLoadingPanel(const std::string& text);
void CloseLoadingPanel();
void OpenOkPanel(const std::string& text, UI_Ok::State state);
void OpenOkCancelPanel(const std::string& text, UI_OkCancel::State state, bool isImg,
                       std::shared_ptr<TolvyJson::JsonObjectCollection> sideData);

}  // namespace servicescenes
