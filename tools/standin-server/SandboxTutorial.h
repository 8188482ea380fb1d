#pragma once
// The sandbox's answer to the end of the first-play tutorial.
//
// Answers (the player is the one of the request's "sessId"):
//   user/updateTutorialProcType  {tutorialProcType, isOnGoing}: the player keeps the type
//                                (later logins report it) and "global" carries it back in
//                                "onUser"; an unknown session: failure type 94; a payload
//                                without the type: 98. A test may have the next answers
//                                refused with a failure type of its choice.

#include <mutex>
#include <vector>

#include "standin-server/Sandbox.h"
#include "standin-server/StandinServer.h"

namespace standin {

class SandboxTutorial {
 public:
  explicit SandboxTutorial(Sandbox& sandbox) : m_rSandbox(sandbox) {}

  /// Registers the handler; the sandbox and this object must outlive the server's use.
  void Install(StandinServer& server);

  /// The next `count` requests are refused with failure type `type`.
  void FailNext(int count, int type);
  /// The "tutorialProcType" of every request, refused ones included, in order.
  std::vector<int> Received() const;

  ScriptedReply UpdateTutorialProcType(const ReceivedRequest& request);

 private:
  Sandbox& m_rSandbox;
  mutable std::mutex m_mutex;
  int m_iFailCount = 0;
  int m_iFailType = 1;
  std::vector<int> m_lReceived;
};

}  // namespace standin
