#pragma once
// Helpers of the route table: finding a handler's scene component, reading request-map
// members, and making the complete and fail entries of the rows. Used by ApiRoutes*.cpp
// and by the composition root's other tables.

#include <string>
#include <string_view>

#include "engine/core/GameObject.h"
#include "frame/SceneControllers.h"
#include "json/JsonRead.h"
#include "json/PlainValue.h"
#include "lobby/LobbySceneParts.h"
#include "lobby/LobbyScene_WebRequest.h"
#include "net/WebServer.h"

namespace routes {

/// The live component T on the active object "SceneController", or null.
template <class T>
T* SceneComponent() {
  engine::GameObject* holder = engine::GameObject::Find(SceneControllers::kObjectName);
  if (holder == nullptr) {
    return nullptr;
  }
  for (T* component : holder->GetComponents<T>()) {
    if (component->IsAlive()) {
      return component;
    }
  }
  return nullptr;
}

/// The raid control on "PvPController", present only with the lobby's server actions.
inline LobbyScene_PvPControl* PvPControl() {
  if (SceneComponent<LobbyScene_WebRequest>() == nullptr) {
    return nullptr;
  }
  engine::GameObject* holder = engine::GameObject::Find(LobbyScene_PvPControl::kObjectName);
  if (holder == nullptr) {
    return nullptr;
  }
  for (LobbyScene_PvPControl* control : holder->GetComponents<LobbyScene_PvPControl>()) {
    if (control->IsAlive()) {
      return control;
    }
  }
  return nullptr;
}

/// A request member; missing is a JsonError (the routing does not catch it).
inline const TolvyJson::PlainValue& ReqValue(const TolvyJson::PlainMap& req, std::string_view key) {
  const TolvyJson::PlainValue* value = req.Find(key);
  if (value == nullptr) {
    throw TolvyJson::JsonError("request member \"" + std::string(key) + "\" is missing");
  }
  return *value;
}
inline int ReqInt(const TolvyJson::PlainMap& req, std::string_view key) {
  return TolvyJson::ToInt(ReqValue(req, key), key);
}
inline bool ReqBool(const TolvyJson::PlainMap& req, std::string_view key) {
  return TolvyJson::ToBool(ReqValue(req, key), key);
}
inline const TolvyJson::PlainList& ReqList(const TolvyJson::PlainMap& req, std::string_view key) {
  const TolvyJson::PlainListPtr& list = ReqValue(req, key).GetList();
  if (!list) {
    throw TolvyJson::JsonError("request member \"" + std::string(key) + "\" is not a list");
  }
  return *list;
}

using CompleteEntry = std::function<void(WebServer::RequestData& request)>;
using FailEntry = std::function<void(WebServer::RequestData& request, int failType)>;

/// A complete entry that runs `call` on the scene component T when it is present.
template <class T, class Call>
CompleteEntry On(Call call) {
  return [call](WebServer::RequestData& request) {
    if (T* handler = SceneComponent<T>()) {
      call(*handler, request);
    }
  };
}

/// A complete entry calling a handler of T without arguments.
template <class T>
CompleteEntry Complete(void (T::*handler)()) {
  return On<T>([handler](T& target, WebServer::RequestData&) { (target.*handler)(); });
}

/// A complete entry calling a handler of T with the request map.
template <class T>
CompleteEntry CompleteWithRequest(void (T::*handler)(const TolvyJson::PlainMap&)) {
  return On<T>([handler](T& target, WebServer::RequestData& request) { (target.*handler)(request.m_dData); });
}

/// A complete entry calling a handler of T with a request member read as a boolean.
template <class T>
CompleteEntry CompleteWithBool(void (T::*handler)(bool), std::string key) {
  return On<T>([handler, key](T& target, WebServer::RequestData& request) {
    (target.*handler)(ReqBool(request.m_dData, key));
  });
}

/// A complete entry calling a handler of T with a request member read as an integer.
template <class T>
CompleteEntry CompleteWithInt(void (T::*handler)(int), std::string key) {
  return On<T>([handler, key](T& target, WebServer::RequestData& request) {
    (target.*handler)(ReqInt(request.m_dData, key));
  });
}

/// A fail entry calling a fail handler of T when it is present.
template <class T>
FailEntry Fail(void (T::*handler)(int)) {
  return [handler](WebServer::RequestData&, int failType) {
    if (T* target = SceneComponent<T>()) {
      (target->*handler)(failType);
    }
  };
}

}  // namespace routes
