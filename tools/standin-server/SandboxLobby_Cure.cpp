// The sandbox's answers of the mutants: the cure steps, the cured mutant becoming a
// citizen, and letting waiting mutants go.

#include <algorithm>
#include <utility>

#include "json/PlainValue.h"
#include "standin-server/SandboxCare.h"
#include "standin-server/SandboxLobby.h"
#include "standin-server/SandboxWire.h"

namespace standin {

namespace {

using namespace wire;

// The three codes cover both cure requests: ProcCure answers the first two, ProcCureOkAndExit the
// first and the third.
constexpr int kFailNotReady = 1;     // the step runs, the mutant is not cured, or it is cured already
constexpr int kFailLackRuby = 2;     // too few rubies to finish the step
constexpr int kFailWaitFull = 3;     // the waiting citizens are at their limit
/// "MAX_OUTSIDE_CHARACTER_CNT" of the sample globals.
constexpr int kMaxWaiting = 10;


}  // namespace

// A step outside 1 to 3 takes the nearest end of the table instead of reading past it: step 2
// gives 300 seconds, step 7 gives 900 and step 0 gives 60.
int SandboxLobby::CureStepSeconds(int step) {
  constexpr int kSeconds[] = {60, 300, 900};
  return kSeconds[std::clamp(step, 1, 3) - 1];
}

// One ruby for each full 300 seconds left, plus one. 0 to 299 seconds cost 1 ruby, 300 cost 2 and
// 900 cost 4. A negative rest counts as 0, so accelerating a step whose time has already run out
// still costs 1 ruby.
int SandboxLobby::CureAccelRuby(std::int64_t remaining) {
  constexpr int kRuby = 1;
  constexpr int kSecond = 300;
  return static_cast<int>(kRuby * (std::max<std::int64_t>(remaining, 0) / kSecond + 1));
}

// Finishes the running cure step, either because its time is over or because rubies pay for the
// rest. The request is read before the transaction; the checks on the player stand inside it,
// ahead of the first write.
ScriptedReply SandboxLobby::ProcCure(const ReceivedRequest& request) {
  std::optional<PlainMap> map = RequestMap(request);
  if (!map) return Fail(kFailBadRequest);
  const auto srl = IntMember(*map, "characterSrl");
  if (!srl) return Fail(kFailBadRequest);
  const bool isAccel = BoolMember(*map, "isAccel");
  return m_rSandbox.Store().Transact(request, [&](SandboxPlayerState& player) {
    SandboxCitizenState* mutant = player.FindCitizen(*srl);
    if (mutant == nullptr || mutant->grade != 1 || mutant->floorId == 0) return Fail(kFailBadRequest);
    // pollutionLevel is the number of steps needed and cureCnt the steps done: at level 3 this
    // lets counts 0, 1 and 2 through. ProcCureOkAndExit tests the opposite, so a mutant is
    // accepted by just one of the two requests.
    if (mutant->cureCnt >= mutant->pollutionLevel) return Fail(kFailNotReady);
    const std::int64_t now = NowSeconds();
    // The running step is the one after those done. With cureCnt 1 and a start 100 seconds ago,
    // step 2 has 300 - 100 = 200 seconds left. The value turns negative once the step is overdue.
    const std::int64_t remaining = CureStepSeconds(mutant->cureCnt + 1) - (now - mutant->taskStartTs);
    // Stays empty unless rubies are spent, so a step finished by waiting sends no wallet total.
    std::optional<PlainMap> onUser;
    if (isAccel) {
      const int price = CureAccelRuby(remaining);
      // The acceleration is paid with free rubies only.
      if (player.ruby < price) return Fail(kFailLackRuby);
      player.ruby -= price;
      onUser.emplace();
      onUser->Add("ruby", player.ruby);
    } else if (remaining > 0) {
      return Fail(kFailNotReady);
    }
    ++mutant->cureCnt;
    // The next step's clock starts at this request, not when the last step ran out, so time waited
    // beyond a step's end doesn't count towards the next.
    mutant->taskStartTs = now;
    PlainMap character;
    character.Add("cureCnt", mutant->cureCnt);
    character.Add("shelterRoomTaskStartTs", now);
    PlainMap ret;
    ret.Add("character", std::move(character));
    return Reply(std::move(ret), std::move(onUser));
  });
}

// Turns a fully cured mutant into a waiting citizen. The record is changed in place, so the
// citizen keeps the mutant's srl.
ScriptedReply SandboxLobby::ProcCureOkAndExit(const ReceivedRequest& request) {
  const auto srl = RequestInt(request, "characterSrl");
  if (!srl) return Fail(kFailBadRequest);
  return m_rSandbox.Store().Transact(request, [&](SandboxPlayerState& player) {
    SandboxCitizenState* mutant = player.FindCitizen(*srl);
    if (mutant == nullptr || mutant->grade != 1 || mutant->floorId == 0) return Fail(kFailBadRequest);
    if (mutant->cureCnt < mutant->pollutionLevel) return Fail(kFailNotReady);
    const auto waiting = std::count_if(player.citizens.begin(), player.citizens.end(), [](const SandboxCitizenState& c) {
      return c.grade == 2 && !c.isInside && c.ownerSrl == 0;
    });
    // Tested before the mutant changes, so it isn't in the count itself: with 9 waiting it becomes
    // the tenth, with 10 it is refused and stays cured on its floor.
    if (waiting >= kMaxWaiting) return Fail(kFailWaitFull);
    // The new citizen's figures: a plain citizen of the sample tables in the starting suit.
    mutant->grade = 2;
    mutant->rareType = 1;
    mutant->con = mutant->dex = mutant->str = mutant->luck = 3;
    mutant->hp = 100;
    mutant->rp = 50;
    mutant->itemSuitId = 201;
    mutant->itemMaskId = 0;
    mutant->itemBotId = 0;
    // Grade 2 and not inside are what the count above looks for, so from here on this citizen
    // takes a waiting place while ownerSrl is 0. The zero floorId makes a repeated cure or exit
    // request fail.
    mutant->isInside = false;
    mutant->floorId = 0;
    mutant->slot = 0;
    mutant->taskStartTs = 0;
    // These figures are written out a second time for the client, so a change to the values set
    // above has to be made here too.
    PlainMap character;
    character.Add("rareType", 1);
    character.Add("grade", 2);
    for (const char* ability : {"con", "dex", "str", "luck"}) character.Add(ability, 3);
    character.Add("hp", 100);
    character.Add("rp", 50);
    character.Add("itemSuitId", 201);
    character.Add("itemMaskId", 0);
    character.Add("itemBotId", 0);
    PlainMap ret;
    ret.Add("character", std::move(character));
    return Reply(std::move(ret));
  });
}

ScriptedReply SandboxLobby::RemoveCharacter(const ReceivedRequest& request) {
  constexpr int kWaitMutationList = 3;
  constexpr int kRescued = 4;
  std::optional<PlainMap> map = RequestMap(request);
  if (!map) return Fail(kFailBadRequest);
  const auto type = IntMember(*map, "type");
  const PlainValue* srls = map->Find("srls");
  if (!type || srls == nullptr || !srls->IsList()) return Fail(kFailBadRequest);
  return m_rSandbox.Store().Transact(request, [&](SandboxPlayerState& player) {
    // The two types handled below remove characters without any reward; all other types are passed
    // on to SandboxCare with their number.
    if (*type != kWaitMutationList && *type != kRescued) {
      // Citizens banished from the lists or the card: SandboxCare gives their points.
      std::vector<std::int64_t> banished;
      for (const PlainValue& value : *srls->GetList()) {
        const std::optional<std::int64_t> srl = value.GetInteger();
        if (!srl) return Fail(kFailBadRequest);
        banished.push_back(*srl);
      }
      return SandboxCare::Banish(player, static_cast<int>(*type), banished);
    }
    // Ids are only collected here and removed after the loop, so a refused id in the middle of the
    // list leaves no half-done removal.
    std::vector<std::int64_t> gone;
    for (const PlainValue& value : *srls->GetList()) {
      const std::optional<std::int64_t> srl = value.GetInteger();
      if (!srl) return Fail(kFailBadRequest);
      const SandboxCitizenState* c = player.FindCitizen(*srl);
      // The types differ in strictness. For the waiting mutants one wrong id fails the whole
      // request, while for rescued ones an id that can't be let go is skipped and the rest still
      // go.
      if (*type == kWaitMutationList) {
        if (c == nullptr || c->grade != 1 || c->isInside) return Fail(kFailBadRequest);
      } else if (c == nullptr || c->isInside || c->isExplore) {
        continue;  // a survivor let go already, or none
      }
      gone.push_back(*srl);
    }
    // Removal goes by membership in the list, so an id sent twice does no harm, and an empty list
    // removes nobody.
    std::erase_if(player.citizens, [&](const SandboxCitizenState& c) {
      return std::find(gone.begin(), gone.end(), c.srl) != gone.end();
    });
    return Reply(PlainMap{});
  });
}

}  // namespace standin
