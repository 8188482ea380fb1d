#pragma once
// The wiring of the citizen and expedition panels into the composition root: the replies
// of "explore/start", the picture popup's lobby routing, and the panel templates the
// lobby instantiates.

#include "net/WebServer.h"

namespace panelroutes {

/// Success of "explore/start": the first-expedition guide flags outside the tutorial, then
/// the citizen info panel shows the spent prepare buffs and loads the stage.
void ExploreStartComplete(WebServer::RequestData& request);
/// Failure of "explore/start": the loading panel closes and the OK popup shows the api code
/// line and the text of "EXPLORE_START_ERROR_" + the failure type.
void ExploreStartFail(WebServer::RequestData& request, int failType);
/// The picture OK-cancel popup's OK in the lobby (ExploreLackHp: the citizen list hides and
/// the citizen info panel opens in ExploreSelect).
void InstallPanelPopups();
/// Registers the panel templates the lobby copies ("UI/RewardResultBack").
void RegisterPanelTemplates();

}  // namespace panelroutes
