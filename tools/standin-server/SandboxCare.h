#pragma once
// The sandbox's citizen care, banish points, challenge rewards and automatic expeditions,
// written through the one player state (SandboxState.h). The rules are the sandbox's own,
// with the sample tables' values (content/tables) built in where a rule needs them.
//
// Answers (the player is the one of the request's "sessId"; 98 for a request missing a
// member or naming a citizen the player lacks):
//   character/lvUpByGold  {characterSrl, failCount}: pays the level's "levelUpGold"; the
//                         attempt succeeds with the level's first rate plus 10 per failure
//                         (the smaller of the sent and the sandbox's own count), drawn from
//                         the player's own seeded roll; a success moves the experience to the
//                         next level's start with HP and RP full ("ret": {"exp"}; "global":
//                         gold). The last level: failure 1; too little gold: 2
//   character/updateName  {srl, name}: an empty name 1, over 16 characters 2, a name another
//                         citizen of the player has 3
//   character/cureRp      {srl, type}: RP to its maximum for 5 gold a point; full: 1, too
//                         little gold: 2
//   character/cureAllRp   {type}: the same for every citizen inside and not out
//   character/desireReset {srl}: the desire's rubies (free first); none: 1, too few: 2
//   character/remove      types 1, 2, 5, 6: the citizens go and their banish points are
//                         added ("global": banishPoint); the last citizen inside: failure 1
//   lobby/rewardBanish    {}: 100 points for a reward in turn: 500 gold, 5 rubies, 3 of item
//                         101; too few points: failure 1
//   lobby/rewardChallenge {themaId, challengeReward}: the reward once, when the theme's star
//                         points (its maps but map 100) reach it; received: 1, too few: 2
//   autoExplore/start     {characterSrl, themaId, type}: the theme cleared and free, the
//                         citizen inside, idle, at full HP and of an accepted job; pays
//                         n x fuel and n x gold, n = ceil((HP + RP) / damage value)
//                         (too little fuel: 2, gold: 3; anything else refused: 1)
//   autoExplore/check     {autoExploreDatas, type}: every expedition of the list brought to
//                         the clock: each "eventDelayTime" seconds of exploring costs the
//                         damage value of RP, then HP, and finds one item 101 while the bag
//                         has room; HP 0 is death (state 3)
//   autoExplore/return    exploring or stopped: returning, complete 600 s later
//   autoExplore/reExplore returning with room in the bag: exploring again
//   autoExplore/end       returning and complete: the citizen waits at the door
//   autoExplore/fastReturn returning: at once for 2 rubies a started 600 s left
//   autoExplore/resurrection dead: exploring again with full HP
//   autoExplore/giveup    any state: home at the door with 1 HP and an empty bag
// The login reply carries the banish points, the received challenge rewards and the
// running expeditions.

#include <cstdint>
#include <vector>

#include "json/PlainValue.h"
#include "standin-server/Sandbox.h"
#include "standin-server/SandboxState.h"
#include "standin-server/StandinServer.h"

namespace standin {

class SandboxCare {
 public:
  explicit SandboxCare(Sandbox& sandbox) : m_rSandbox(sandbox) {}
  /// Registers the answers on `server`.
  void Install(StandinServer& server);

  // The answers, callable without HTTP.
  ScriptedReply GoldLevelUp(const ReceivedRequest& request);
  ScriptedReply UpdateName(const ReceivedRequest& request);
  ScriptedReply CureRp(const ReceivedRequest& request);
  ScriptedReply CureAllRp(const ReceivedRequest& request);
  ScriptedReply DesireReset(const ReceivedRequest& request);
  ScriptedReply RewardBanish(const ReceivedRequest& request);
  ScriptedReply RewardChallenge(const ReceivedRequest& request);
  ScriptedReply AutoExploreStart(const ReceivedRequest& request);
  ScriptedReply AutoExploreCheck(const ReceivedRequest& request);
  /// return, reExplore, end, fastReturn, resurrection and giveup, by api path.
  ScriptedReply AutoExploreStep(const ReceivedRequest& request);

  /// "character/remove" of the banish types (1, 2, 5, 6) on the player's copy.
  static ScriptedReply Banish(SandboxPlayerState& player, int type, const std::vector<std::int64_t>& srls);

  /// The level of an experience in the sample level table (1 to 10), and the experience
  /// that ends a level below the last.
  static int LevelOf(std::int64_t exp);
  static constexpr int kMaxLevel = 10;
  static std::int64_t NextExp(int level);
  static int MaxHp(const SandboxCitizenState& citizen);
  static int MaxRp(const SandboxCitizenState& citizen);
  static int BanishPointOf(const SandboxCitizenState& citizen);
  /// The bag limit of an automatic expedition.
  static int AutoItemMax(const SandboxCitizenState& citizen);
  /// The login reply's "challenge" and "autoExplores" lists.
  static TolvyJson::PlainList ChallengeList(const SandboxPlayerState& player);
  static TolvyJson::PlainList AutoExploreList(const SandboxPlayerState& player);
  /// Brings an exploring expedition to `now`; the items found on the way go into `found`.
  static void Advance(SandboxPlayerState& player, SandboxAutoExploreState& expedition, std::int64_t now,
                      std::vector<std::pair<int, int>>* found);

 private:
  Sandbox& m_rSandbox;
};

}  // namespace standin
