// The route table's mechanics: adding rows, finding a row by the exact api path, and the
// three calls the server client makes. The rows themselves are in ApiRoutesTable.cpp.

#include "game/ApiRoutes.h"

#include <algorithm>
#include <stdexcept>
#include <string>
#include <utility>

#include "game/GlobalSync.h"

// Builds the whole table, then checks it. CheckParsers has to come last: run earlier, it would
// miss rows not yet added and throw.
ApiRoutes::ApiRoutes() {
  AddLoginRoutes();
  AddShelterRoutes();
  AddCitizenAndItemRoutes();
  AddExpeditionAndMailboxRoutes();
  AddRaidRoutes();
  AddRewardAndMissionRoutes();
  AddAccountRoutes();
  AddAutoExploreRoutes();
  CheckParsers(m_lRoutes);
}

// Built on the first call and returned by reference. The views point at string literals, so they
// stay valid. A parser is checked at start-up only if its path is listed here.
const std::vector<std::string_view>& ApiRoutes::PathsWithParser() {
  static const std::vector<std::string_view> kPaths{
      "getClientSync", "login", "regist", "getCountryCode", "shelterFloor/unlock",
      "shelterFloor/upgrade", "shelterFloor/entry", "shelterFloor/exit", "shelterFloor/procCure",
      "shelterFloor/procCureOkAndExit", "shelterFloor/procFactorySetItemRecipe",
      "shelterFloor/procFactoryCreateItem", "shelterFloor/procProduction", "shelterFloor/procExpUp",
      "character/reportExplore", "character/remove", "character/convertInside",
      "character/equipItem", "character/cureRp", "character/cureAllRp", "character/updateName",
      "character/desireReset", "character/lvUpByGold", "character/desireSets", "item/sells",
      "lobby/createFuels", "item/decompose", "explore/unlockMap", "explore/start", "explore/exit",
      "post/gets", "post/reward", "post/removes", "pvp/match", "pvp/battleStart", "pvp/battleEnd",
      "pvp/getWeeklyRank", "occupation/captureStart", "occupation/captureEnd", "lobby/rewardAd",
      "lobby/rewardRandomEvent", "lobby/rewardTutorial", "lobby/rewardBanish",
      "lobby/rewardChallenge", "lobby/buyMarketSale", "mission/change", "mission/updates",
      "user/getNameByChannel", "user/updateChannel", "user/setIdPw", "autoExplore/start",
      "autoExplore/check", "autoExplore/return", "autoExplore/reExplore", "autoExplore/end",
      "autoExplore/fastReturn", "autoExplore/resurrection", "autoExplore/giveup",
  };
  return kPaths;
}

void ApiRoutes::CheckParsers(const std::vector<Route>& routes) {
  for (const std::string_view api : PathsWithParser()) {
    const auto route = std::find_if(routes.begin(), routes.end(), [api](const Route& r) { return r.m_strApi == api; });
    if (route == routes.end() || !route->parse) {
      throw std::logic_error("api path \"" + std::string(api) + "\" has no reply parser");
    }
  }
}

std::shared_ptr<ApiRoutes> ApiRoutes::Install(WebServer& server) {
  // The constructor may throw. It runs before either setter, so a failed table leaves the server
  // client as it was.
  auto routes = std::make_shared<ApiRoutes>();
  server.SetApiRoutes(routes);
  server.SetGlobalSync(std::make_shared<GlobalSync>());
  return routes;
}

// The returned reference points into the row vector and is good only until the next Add, which may
// move the rows.
ApiRoutes::Route& ApiRoutes::Add(std::string api, Type type, bool isShowLoading) {
  Route route;
  route.m_strApi = std::move(api);
  route.m_eType = type;
  route.m_isShowLoading = isShowLoading;
  m_lRoutes.push_back(std::move(route));
  return m_lRoutes.back();
}

// Scans in table order and compares the whole text, so "login/" does not find "login". With two
// rows of one path the first would win. The pointer stays valid because rows are added only during
// construction.
const ApiRoutes::Route* ApiRoutes::Find(std::string_view api) const {
  for (const Route& route : m_lRoutes) {
    if (route.m_strApi == api) {
      return &route;
    }
  }
  return nullptr;
}

// An unknown path or a row without a parser is passed over quietly, as in Complete and Fail.
// Whatever the parser throws goes on to the caller.
void ApiRoutes::Parse(Request& request, const Ret& ret) {
  const Route* route = Find(request.m_strApi);
  if (route != nullptr && route->parse) {
    route->parse(request, ret);
  }
}

void ApiRoutes::Complete(Request& request) {
  const Route* route = Find(request.m_strApi);
  if (route != nullptr && route->complete) {
    route->complete(request);
  }
}

void ApiRoutes::Fail(Request& request, int type) {
  const Route* route = Find(request.m_strApi);
  if (route != nullptr && route->fail) {
    route->fail(request, type);
  }
}
