#pragma once
// The requests the sandbox tests hand to the sandbox's handlers, as the stand-in hands them
// over: decrypted, of a player's session.

#include <cstdint>
#include <string>

#include "standin-server/Sandbox.h"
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

/// Registers the sample player "Rin" (serial 1001: citizens 10011 and 10012 inside, the
/// mutant 10013 waiting) in `sandbox` with session `sessId`, as a login leaves it.
inline std::int64_t AddRin(standin::Sandbox& sandbox, const std::string& sessId = "s1") {
  const std::int64_t srl = sandbox.AddPlayer(0, "guest-rin", "Rin").srl;
  sandbox.Store().Edit(srl, [&](standin::SandboxPlayerState& p) { p.sessId = sessId; });
  return srl;
}

}  // namespace standintest
