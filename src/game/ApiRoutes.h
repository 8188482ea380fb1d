#pragma once
// The per-api tables of the reply routing, in one place: for every api path of the game
// server, its request type, whether its loading panel shows, the manager parser that reads
// a success, the scene handler that reacts to it, and the scene handler that receives a
// failure type outside the global ones (94..99).
//
// Sections:
//   ApiRoutes::Route   - one row of the table
//   ApiRoutes          - lookup by the exact api path and the three routing calls
//
// Handlers run only when their scene component is present on "SceneController"
// (LoginScene_WebRequest, LobbyScene_WebRequest, PlayScene_WebRequest,
// InvasionScene_WebRequest); the raid control's handlers run on "PvPController" and only
// when the lobby's LobbyScene_WebRequest is present. So a reply that arrives after a scene
// change still updates the managers and skips the handlers of the scene that is gone.
//
// The rows are added in ApiRoutesTable.cpp, grouped as the game server groups its paths.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "json/JsonObject.h"
#include "json/PlainValue.h"
#include "net/WebServer.h"

class ApiRoutes : public IApiRoutes {
 public:
  using Request = WebServer::RequestData;
  using Type = WebServer::RequestData::Type;
  /// The reply's "ret" object (the whole reply for "getCountryCode"); null when absent.
  using Ret = TolvyJson::JsonObjectCollectionPtr;
  using Req = TolvyJson::PlainMap;

  /// One row of the table. A missing entry does nothing at that point of the routing.
  struct Route {
    std::string m_strApi;
    Type m_eType = Type::Play;
    bool m_isShowLoading = true;
    std::function<void(Request& request, const Ret& ret)> parse;
    std::function<void(Request& request)> complete;
    std::function<void(Request& request, int failType)> fail;
  };

  ApiRoutes();
  ApiRoutes(const ApiRoutes&) = delete;
  ApiRoutes& operator=(const ApiRoutes&) = delete;

  void Parse(Request& request, const Ret& ret) override;
  void Complete(Request& request) override;
  void Fail(Request& request, int type) override;

  /// Plugs a new route table and the "global" sync into the server client; returns the
  /// table so that readers can be set on it.
  static std::shared_ptr<ApiRoutes> Install(WebServer& server);

  /// The row of the exact api path, or null.
  const Route* Find(std::string_view api) const;
  /// Every row, in table order.
  const std::vector<Route>& GetRoutes() const { return m_lRoutes; }

  /// The api paths whose reply a manager reads. Each must have its parser: a row of this
  /// list without one is a start-up error (std::logic_error from the constructor), never a
  /// reply that silently changes nothing.
  static const std::vector<std::string_view>& PathsWithParser();
  /// Throws std::logic_error naming the first path of PathsWithParser that has no row in
  /// `routes` or whose row has no parser.
  static void CheckParsers(const std::vector<Route>& routes);

 private:
  void AddLoginRoutes();
  void AddShelterRoutes();
  void AddCitizenAndItemRoutes();
  void AddExpeditionAndMailboxRoutes();
  void AddRaidRoutes();
  void AddRewardAndMissionRoutes();
  void AddAccountRoutes();
  void AddAutoExploreRoutes();
  Route& Add(std::string api, Type type = Type::Play, bool isShowLoading = true);

  std::vector<Route> m_lRoutes;
};
