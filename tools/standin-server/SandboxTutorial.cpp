#include "standin-server/SandboxTutorial.h"

#include <optional>
#include <string>
#include <utility>

#include "json/JsonText.h"
#include "json/PlainValue.h"

namespace standin {

namespace {

using TolvyJson::PlainMap;
using TolvyJson::PlainValue;

constexpr int kFailSession = 94;
constexpr int kFailBadRequest = 98;

ScriptedReply Fail(int type) { return ScriptedReply::Envelope(Sandbox::FailEnvelope(type)); }

}  // namespace

void SandboxTutorial::Install(StandinServer& server) {
  server.SetApiHandler("user/updateTutorialProcType",
                       [this](const ReceivedRequest& r) { return UpdateTutorialProcType(r); });
}

void SandboxTutorial::FailNext(int count, int type) {
  std::lock_guard lock(m_mutex);
  m_iFailCount = count;
  m_iFailType = type;
}

std::vector<int> SandboxTutorial::Received() const {
  std::lock_guard lock(m_mutex);
  return m_lReceived;
}

ScriptedReply SandboxTutorial::UpdateTutorialProcType(const ReceivedRequest& request) {
  std::optional<std::int64_t> procType;
  if (request.decrypted) {
    const std::optional<PlainValue> value = TolvyJson::ReadPlainJson(request.json);
    const PlainValue* type = value && value->IsMap() ? value->GetMap()->Find("tutorialProcType") : nullptr;
    if (type != nullptr) procType = type->GetInteger();
  }
  if (!procType) return Fail(kFailBadRequest);
  {
    std::lock_guard lock(m_mutex);
    m_lReceived.push_back(static_cast<int>(*procType));
    if (m_iFailCount > 0) {
      --m_iFailCount;
      return Fail(m_iFailType);
    }
  }
  const int type = static_cast<int>(*procType);
  const bool session =
      m_rSandbox.EditPlayerOfSession(request.sessId, [type](SandboxPlayer& player, std::vector<SandboxPlayer>&) {
        player.tutorialProcType = type;
      });
  if (!session) return Fail(kFailSession);
  PlainMap onUser;
  onUser.Add("tutorialProcType", type);
  PlainMap global;
  global.Add("onUser", std::move(onUser));
  PlainMap envelope;
  envelope.Add("ret", PlainMap{});
  envelope.Add("global", std::move(global));
  return ScriptedReply::Envelope(TolvyJson::WritePlainJson(PlainValue(std::move(envelope))));
}

}  // namespace standin
