#pragma once
// The sandbox's occupation campaign: the start and the end of an occupation battle.
//
// Answers (the player is the one of the request's "sessId"):
//   occupation/captureStart  {id}: the open target (the one after the last cleared) starts;
//                            its fuel, and its gold once per citizen inside the shelter, are
//                            paid ("global": fuel, gold). Too little fuel: failure type 1;
//                            too little gold: 2; a target that is not the open one: 3; an
//                            id the sample table lacks: 98
//   occupation/captureEnd    {isClear, penaltySrls}: ends the battle under way. A win marks
//                            the target cleared (the login reply's "occupations" lists it)
//                            and pays its rewards: gold and rubies into the wallet, items
//                            into the inventory, a gacha box as one material (item 101) per
//                            box ("ret": rewards as paid, "global": gold, ruby). A loss sets
//                            HP 1 and RP 0 on each citizen (grade 2) that "penaltySrls"
//                            names; other serials are passed over. No battle under way:
//                            failure type 4, unless the body is that of the last end
//                            answered, which gets that reply again.
// A start of the battle already under way is answered again without a second charge.
// Both read and change the player's one stored state (SandboxState.h).

#include <cstdint>
#include <vector>

#include "standin-server/Sandbox.h"
#include "standin-server/SandboxExplore.h"
#include "standin-server/SandboxState.h"
#include "standin-server/StandinServer.h"

namespace standin {

/// One row of the sample table "occupations" as the sandbox charges and pays it.
struct SandboxOccupationTarget {
  int id = 0;
  /// Gold per citizen, and fuel, to start.
  int gold = 0;
  int fuel = 0;
  std::vector<SandboxReward> rewards;
};

class SandboxOccupation {
 public:
  /// `sandbox` holds the players; it must outlive this object.
  explicit SandboxOccupation(Sandbox& sandbox) : m_rSandbox(sandbox) {}

  void Install(StandinServer& server);
  ScriptedReply CaptureStart(const ReceivedRequest& request);
  ScriptedReply CaptureEnd(const ReceivedRequest& request);

  /// The sample table's row of `id`, or null.
  static const SandboxOccupationTarget* SampleTarget(int id);

 private:
  /// The end of the battle against `target` on `player`: the clear and its rewards, or the
  /// penalties of `srls`; the reply.
  static ScriptedReply EndBattle(SandboxPlayerState& player, const SandboxOccupationTarget& target, bool isClear,
                                 const std::vector<std::int64_t>& srls);

  Sandbox& m_rSandbox;
};

}  // namespace standin
