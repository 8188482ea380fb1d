// The route table's mechanics: adding rows, finding a row by the exact api path, and the
// three calls the server client makes. The rows themselves are in ApiRoutesTable.cpp.

#include "game/ApiRoutes.h"

#include <utility>

#include "game/GlobalSync.h"

ApiRoutes::ApiRoutes() {
  AddLoginRoutes();
  AddShelterRoutes();
  AddCitizenAndItemRoutes();
  AddExpeditionAndMailboxRoutes();
  AddRaidRoutes();
  AddRewardAndMissionRoutes();
  AddAccountRoutes();
  AddAutoExploreRoutes();
}

std::shared_ptr<ApiRoutes> ApiRoutes::Install(WebServer& server) {
  auto routes = std::make_shared<ApiRoutes>();
  server.SetApiRoutes(routes);
  server.SetGlobalSync(std::make_shared<GlobalSync>());
  return routes;
}

ApiRoutes::Route& ApiRoutes::Add(std::string api, Type type, bool isShowLoading) {
  Route route;
  route.m_strApi = std::move(api);
  route.m_eType = type;
  route.m_isShowLoading = isShowLoading;
  m_lRoutes.push_back(std::move(route));
  return m_lRoutes.back();
}

const ApiRoutes::Route* ApiRoutes::Find(std::string_view api) const {
  for (const Route& route : m_lRoutes) {
    if (route.m_strApi == api) {
      return &route;
    }
  }
  return nullptr;
}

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
