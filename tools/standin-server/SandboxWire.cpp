// The sandbox answers' request reading and reply envelopes.

#include "standin-server/SandboxWire.h"

#include <utility>

#include "json/JsonText.h"
#include "platform/Clock.h"

namespace standin::wire {

std::optional<PlainMap> RequestMap(const ReceivedRequest& request) {
  if (!request.decrypted) return std::nullopt;
  std::optional<PlainValue> value = TolvyJson::ReadPlainJson(request.json);
  if (!value || !value->IsMap() || !value->GetMap()) return std::nullopt;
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

std::optional<SandboxPlayer> PlayerOf(const Sandbox& sandbox, const ReceivedRequest& request) {
  for (const SandboxPlayer& p : sandbox.Players()) {
    if (request.sessId && !p.sessId.empty() && p.sessId == *request.sessId) return p;
  }
  return std::nullopt;
}

ScriptedReply Fail(int type) { return ScriptedReply::Envelope(Sandbox::FailEnvelope(type)); }

ScriptedReply Reply(PlainMap ret, std::optional<PlainMap> onUser) {
  PlainMap envelope;
  envelope.Add("ret", std::move(ret));
  if (onUser) {
    PlainMap global;
    global.Add("onUser", std::move(*onUser));
    envelope.Add("global", std::move(global));
  }
  return ScriptedReply::Envelope(TolvyJson::WritePlainJson(PlainValue(std::move(envelope))));
}

std::int64_t NowSeconds() { return platform::Clock::Get().NowMilliseconds() / 1000; }

}  // namespace standin::wire
