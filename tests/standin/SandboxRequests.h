#pragma once
// The requests the sandbox tests hand to the sandbox's handlers, as the stand-in hands them
// over: decrypted, of a player's session.

#include <string>

#include "standin-server/StandinServer.h"

namespace standintest {

/// A decrypted "play" POST of `api` with the JSON text `json` under session `sessId`.
inline standin::ReceivedRequest Post(const std::string& api, const std::string& json, const std::string& sessId = "s1") {
  standin::ReceivedRequest r;
  r.method = "POST";
  r.type = "play";
  r.api = api;
  r.json = json;
  r.decrypted = true;
  r.sessId = sessId;
  return r;
}

}  // namespace standintest
