// The sandbox answers' request reading and reply envelopes.

#include "standin-server/SandboxWire.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "json/JsonText.h"
#include "platform/Clock.h"

namespace standin::wire {

std::optional<PlainMap> RequestMap(const ReceivedRequest& request) {
  if (!request.decrypted) return std::nullopt;
  std::optional<PlainValue> value = TolvyJson::ReadPlainJson(request.json);
  if (!value || !value->IsMap() || !value->GetMap()) return std::nullopt;
  // Returned as a copy, since the parsed value it belongs to ends with this function.
  return *value->GetMap();
}

std::optional<std::int64_t> IntMember(const PlainMap& map, std::string_view key) {
  const PlainValue* value = map.Find(key);
  return value != nullptr ? value->GetInteger() : std::nullopt;
}

std::optional<std::int64_t> RequestInt(const ReceivedRequest& request, std::string_view key) {
  const std::optional<PlainMap> map = RequestMap(request);
  return map ? IntMember(*map, key) : std::nullopt;
}

bool BoolMember(const PlainMap& map, std::string_view key) {
  const PlainValue* value = map.Find(key);
  return value != nullptr && value->GetBool() != nullptr && *value->GetBool();
}

std::int64_t WalletAdd(std::int64_t have, std::int64_t add) {
  // The sum is formed in 64 bits and only then clamped: 2147483600 + 100 gives 2147483647, and 5 +
  // -8 gives 0.
  return std::clamp<std::int64_t>(have + add, 0, std::numeric_limits<std::int32_t>::max());
}

bool SpendRubies(SandboxPlayerState& player, std::int64_t price) {
  // A negative price must be refused here: min would pick it below, and subtracting it would add
  // free rubies.
  if (price < 0 || player.ruby + player.payRuby < price) return false;
  // With 3 free and 10 paid rubies, a price of 5 takes 3 free and then 2 paid; the check above
  // keeps both counts from going below zero.
  const std::int64_t fromFree = std::min(player.ruby, price);
  player.ruby -= fromFree;
  player.payRuby -= price - fromFree;
  return true;
}

PlainMap RubyTotals(const SandboxPlayerState& player) {
  PlainMap onUser;
  onUser.Add("ruby", player.ruby);
  onUser.Add("pay_ruby", player.payRuby);
  return onUser;
}

ScriptedReply Fail(int type) { return ScriptedReply::Envelope(Sandbox::FailEnvelope(type)); }

ScriptedReply Reply(PlainMap ret, std::optional<PlainMap> onUser) {
  PlainMap envelope;
  envelope.Add("ret", std::move(ret));
  // Without onUser the envelope has no "global" member at all, rather than an empty one.
  if (onUser) {
    PlainMap global;
    global.Add("onUser", std::move(*onUser));
    envelope.Add("global", std::move(global));
  }
  return ScriptedReply::Envelope(TolvyJson::WritePlainJson(PlainValue(std::move(envelope))));
}

// Integer division drops the part second: 1999 ms is second 1.
std::int64_t NowSeconds() { return platform::Clock::Get().NowMilliseconds() / 1000; }

}  // namespace standin::wire
