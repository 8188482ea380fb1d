/*
 * Answers one api path in three steps: the payload is checked, then any planned refusals are used
 * up, then the store changes the player. A planned refusal comes before the session lookup, so it
 * leaves the record untouched and also meets requests of unknown sessions. One mutex guards the
 * refusal counters and the received list.
 */
#include "standin-server/SandboxTutorial.h"

#include <optional>
#include <string>
#include <utility>

#include "json/PlainValue.h"
#include "standin-server/SandboxWire.h"

namespace standin {

using namespace wire;

void SandboxTutorial::Install(StandinServer& server) {
  // Not recorded: a refused request is sent again at once, as a player expects.
  server.SetApiHandler("user/updateTutorialProcType",
                       [this](const ReceivedRequest& r) { return std::optional<ScriptedReply>(UpdateTutorialProcType(r)); });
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
  const std::optional<std::int64_t> procType = RequestInt(request, "tutorialProcType");
  if (!procType) return Fail(kFailBadRequest);
  {
    // This lock ends before Transact takes the store's own, so the two are not held together here.
    std::lock_guard lock(m_mutex);
    m_lReceived.push_back(static_cast<int>(*procType));
    // After FailNext(2, 1) two well-formed requests fail with type 1 and the third reaches the
    // store.
    if (m_iFailCount > 0) {
      --m_iFailCount;
      return Fail(m_iFailType);
    }
  }
  const int type = static_cast<int>(*procType);
  return m_rSandbox.Store().Transact(request, [type](SandboxPlayerState& player) {
    player.tutorialProcType = type;
    PlainMap onUser;
    onUser.Add("tutorialProcType", type);
    return Reply(PlainMap{}, std::move(onUser));
  });
}

}  // namespace standin
