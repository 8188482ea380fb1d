#pragma once
// The sandbox's raids and mailbox, written through the one player state (SandboxState.h).
// Installed with the lobby's answers (SandboxLobby::Install).
//
// Answers (the asker is the player of the request's "sessId"; 94 for none):
//   pvp/match          another player with a shelter (the next by serial after the one last
//                      matched), never the asker; with none, the sandbox's own opponent (a
//                      new shelter of the sample tables, "Sandbox Raider", gate at level 3
//                      with two citizens posted). Costs 20 gold per inside citizen
//                      (short: failure type 1) and one of 5 searches a day (type 2).
//   pvp/battleStart    {characterSrls}: the matched opponent's open floors and inside
//                      citizens, the squad's HP; no match, or a squad citizen the asker
//                      lacks or who is not inside: type 1
//   pvp/battleEnd      {isWin, characterPerSrl, report}: a win gives the attacker 20 battle
//                      points and takes 10 from the defender, a loss the other way (never
//                      below 0); a win takes a tenth of the defender's gold and one of the
//                      defender's first stocked item into the attacker's stock (carried by
//                      the first raider); the squad keeps its HP and RP; the defender gets
//                      the report, with its own battle-point change and losses, as a post of
//                      type 3. No raid under way: type 1 (so a repeat changes nothing).
//   pvp/getWeeklyRank  the week's top five by battle points, the asker's row, the week's end,
//                      and once after a week change the asker's result of its last week
//                      with the reward of its tier (paid at once)
//   pvp/getTotalRank   {isRefresh, type}: for type 1 (battle points) the hundred best players
//                      by their best battle points ever, and the asker's row; another type:
//                      failure type 98
//   post/gets          the asker's posts
//   post/reward        {srl}: a post with a gold or ruby reward pays it and goes, one
//                      without a reward goes; an unknown post, a raid report or another
//                      reward: type 1
//   post/removes       {srls}: those raid reports go; an unknown one or another kind: type 1,
//                      nothing goes
// Every mail reply carries the post count ("postCnt") in "global".

#include "standin-server/Sandbox.h"
#include "standin-server/StandinServer.h"

namespace standin {

class SandboxPvp {
 public:
  static void Install(StandinServer& server, Sandbox& sandbox);

  static ScriptedReply Match(Sandbox& sandbox, const ReceivedRequest& request);
  static ScriptedReply BattleStart(Sandbox& sandbox, const ReceivedRequest& request);
  static ScriptedReply BattleEnd(Sandbox& sandbox, const ReceivedRequest& request);
  static ScriptedReply WeeklyRank(Sandbox& sandbox, const ReceivedRequest& request);
  static ScriptedReply TotalRank(Sandbox& sandbox, const ReceivedRequest& request);
  static ScriptedReply PostGets(Sandbox& sandbox, const ReceivedRequest& request);
  static ScriptedReply PostReward(Sandbox& sandbox, const ReceivedRequest& request);
  static ScriptedReply PostRemoves(Sandbox& sandbox, const ReceivedRequest& request);

  /// The user serial the sandbox's own opponent goes by.
  static constexpr std::int64_t kOwnOpponentSrl = 0;
  /// The sandbox's own opponent.
  static const SandboxPlayerState& OwnOpponent();
};

}  // namespace standin
