#pragma once
// What the sandbox's answers share on the wire: the decrypted request's map and its members,
// the player a request's session names, and the reply envelopes ({"ret": ...}, with the
// player's changes under "global"/"onUser", or a failure type).
//
// An answer's file says `using namespace wire;` and reads and replies with these names.

#include <cstdint>
#include <optional>
#include <string_view>

#include "json/PlainValue.h"
#include "standin-server/Sandbox.h"
#include "standin-server/StandinServer.h"

namespace standin::wire {

using TolvyJson::PlainList;
using TolvyJson::PlainMap;
using TolvyJson::PlainValue;

/// The failure types every answer may give.
inline constexpr int kFailSession = 94;     // a play request of an unknown session
inline constexpr int kFailBadRequest = 98;  // a payload missing or undecryptable; a member missing or naming nothing

/// The decrypted request's map; nullopt when it was not decrypted or is not a JSON object.
std::optional<PlainMap> RequestMap(const ReceivedRequest& request);
/// The integer member `key`; nullopt when it is missing or not an integer.
std::optional<std::int64_t> IntMember(const PlainMap& map, std::string_view key);
/// The integer member `key` of the request's map; nullopt when the map or the integer is missing.
std::optional<std::int64_t> RequestInt(const ReceivedRequest& request, std::string_view key);
/// The boolean member `key`; false when it is missing or not a boolean.
bool BoolMember(const PlainMap& map, std::string_view key);

/// `have` + `add` held within 0 and the 32-bit range the client reads a wallet in.
std::int64_t WalletAdd(std::int64_t have, std::int64_t add);
/// Spends `price` rubies, free ones first; false (nothing spent) when there are too few.
bool SpendRubies(SandboxPlayerState& player, std::int64_t price);
/// {"ruby", "pay_ruby"} of the player, for "global".
PlainMap RubyTotals(const SandboxPlayerState& player);

/// The failure envelope of `type`.
ScriptedReply Fail(int type);
/// {"ret": ret}, with {"global": {"onUser": onUser}} after it when given.
ScriptedReply Reply(PlainMap ret, std::optional<PlainMap> onUser = std::nullopt);

/// The sandbox clock in whole seconds.
std::int64_t NowSeconds();

}  // namespace standin::wire
