#pragma once
// What the sandbox's answers share on the wire: the decrypted request's map and its members,
// the player a request's session names, and the reply envelopes ({"ret": ...}, with the
// player's changes under "global"/"onUser", or a failure type).

#include <cstdint>
#include <optional>
#include <string_view>

#include "json/PlainValue.h"
#include "standin-server/Sandbox.h"
#include "standin-server/StandinServer.h"

namespace standin::wire {

/// The decrypted request's map; nullopt when it was not decrypted or is not a JSON object.
std::optional<TolvyJson::PlainMap> RequestMap(const ReceivedRequest& request);
/// The integer member `key`; nullopt when it is missing or not an integer.
std::optional<std::int64_t> IntMember(const TolvyJson::PlainMap& map, std::string_view key);
/// The boolean member `key`; false when it is missing or not a boolean.
bool BoolMember(const TolvyJson::PlainMap& map, std::string_view key);

/// The player whose session the request carries; nullopt for none or an unknown one.
std::optional<SandboxPlayer> PlayerOf(const Sandbox& sandbox, const ReceivedRequest& request);

/// The failure envelope of `type`.
ScriptedReply Fail(int type);
/// {"ret": ret}, with {"global": {"onUser": onUser}} after it when given.
ScriptedReply Reply(TolvyJson::PlainMap ret, std::optional<TolvyJson::PlainMap> onUser = std::nullopt);

/// The sandbox clock in whole seconds.
std::int64_t NowSeconds();

}  // namespace standin::wire
