#pragma once
// The sandbox's one player state: everything the stand-in holds for a player, one record
// per player, read and changed by every sandbox answer inside one transaction, and the
// source of every reply (the login reply first).
//
// Sections:
//   SandboxCitizenState  - one citizen or mutant of a shelter (the server character object)
//   SandboxPlayerState   - one player: account, wallet, shelter, expedition, extras
//   VisitFields          - the one list of stored fields of each record (storage reads and
//                          writes the record through it)
//   SandboxStore         - the players, their sessions and the one transaction per request
//
// Adding the state of a new api (a new file SandboxXxx.cpp beside the others):
//   1. Add its fields to SandboxPlayerState below the marked line (or a record type of its
//      own, with a VisitFields overload next to it), each with its start value.
//   2. Add one line per field to VisitFields(SandboxPlayerState): the field's stored name
//      and the field. Missing names read as the start value, so older stored players load.
//   3. Register the answer on the server and write it through the store:
//        server.SetApiHandler("pvp/xxx", [&store](const ReceivedRequest& r) {
//          return std::optional<ScriptedReply>(store.Transact(r, [&](SandboxPlayerState& p) {
//            if (...) return wire::Fail(1);            // a failure changes nothing
//            p.gold -= 10;                              // changes to the player's copy
//            return wire::Reply(ret, onUser);           // committed with the reply
//          }));
//        });
//      Transact finds the player of the request's session (failure 94 when none), answers
//      a repeat of the last identical request with its first reply, and commits the copy
//      only when the reply is not a failure.
//   4. Where the login reply must show the new fields, add them in Sandbox::LoginReplyJson.
// Keep one copy of each value: the wallet (gold, ruby, pay_ruby, fuel) is shared by every
// answer that spends or pays.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "standin-server/StandinServer.h"

namespace standin {

/// One citizen or mutant of a player, as the server character object holds it.
struct SandboxCitizenState {
  std::int64_t srl = 0;
  std::string name;
  int rareType = 1;
  int sexType = 1;
  int skinColorId = 1;
  int hairId = 1;
  int faceId = 1;
  int jobId = 1;
  /// 1 a mutant, 2 a citizen.
  int grade = 2;
  int con = 3;
  int dex = 3;
  int str = 3;
  int luck = 3;
  /// Cure steps a mutant needs, and the steps done.
  int pollutionLevel = 0;
  int cureCnt = 0;
  int hp = 100;
  int rp = 50;
  std::int64_t exp = 0;
  /// When its slot task (or a mutant's running cure step) started.
  std::int64_t taskStartTs = 0;
  /// Out on an expedition until its report at the door ("character/reportExplore"); the
  /// login reply's "isExplore", so a returning player finds it waiting at the door.
  bool isExplore = false;
  /// On the stage: from "explore/start" to its "explore/exit".
  bool isOnStage = false;
  int lastExploreMapId = 0;
  int itemRecipeId = 0;
  int desireId = 0;
  int desireCnt = 0;
  int citizenNamedId = 0;
  /// Equipment; 0 when none.
  int itemSuitId = 0;
  int itemMaskId = 0;
  int itemBotId = 0;
  /// Inside the shelter; false for one waiting at the door (and for rescued survivors).
  bool isInside = true;
  /// 0 when it works in no slot.
  int floorId = 0;
  int slot = 0;
  /// The rescuer of a survivor not yet let in (0 for everyone else).
  std::int64_t ownerSrl = 0;
  /// Items carried home and not yet reported at the door: item id -> count.
  std::map<int, int> items;
};

/// One open floor of a shelter.
struct SandboxFloorState {
  int id = 0;
  int level = 1;
};

/// One map a player has played.
struct SandboxMapState {
  int mapId = 0;
  bool isClear = false;
  std::int64_t challengeTime = 0;
  int star = 0;
};

/// One active mission and its count.
struct SandboxMissionState {
  int id = 0;
  int cnt = 0;
};

/// One post (mail) waiting for a player.
struct SandboxMailState {
  std::int64_t srl = 0;
  int type = 0;
  int refId = 0;
  std::int64_t ref = 0;
  std::int64_t sendTs = 0;
  // ---- mail of later answers (SandboxPosts.cpp, SandboxPvp.cpp) ----
  /// The reward's type (RewardManager::Type) with `refId` and `ref` its id and amount; 0 none.
  int rewardType = 0;
  std::int64_t sendUserSrl = 0;
  std::string sendUserName;
  std::string memo;
  /// A raid report's record (type 3) as JSON text; "" for other posts.
  std::string report;
};

/// One theme's automatic expedition of a player (SandboxCare): the citizen out there, its
/// state (1 exploring, 2 returning, 3 dead, 4 stopped) and its times in server seconds.
struct SandboxAutoExploreState {
  int themaId = 0;
  std::int64_t characterSrl = 0;
  int state = 0;
  std::int64_t startTs = 0;
  std::int64_t refreshTs = 0;
  std::int64_t returnCompleteTs = 0;
  std::int64_t totalTs = 0;
};

/// Everything the sandbox holds for one player.
struct SandboxPlayerState {
  // ---- account ----
  std::int64_t srl = 0;
  int channelType = 0;
  std::string channelId;
  std::string name;
  /// "" until "user/updateCountryCode"; sent as null while empty.
  std::string countryCode;
  /// The session of the player's last login or registration; "" before.
  std::string sessId;
  /// "tutorialProcType": 0 not yet played, 1 skipped, 2 finished.
  int tutorialProcType = 1;
  /// The transfer id and the salted slow hash of its password ("" when none).
  std::string transferId;
  std::string transferSalt;
  std::string transferHash;

  // ---- wallet (the one copy every answer spends from and pays into) ----
  std::int64_t gold = 1000;
  /// Free rubies, and the paid ones.
  std::int64_t ruby = 10;
  std::int64_t payRuby = 0;
  std::int64_t fuel = 10;

  // ---- shelter ----
  std::vector<SandboxFloorState> floors;
  std::vector<SandboxCitizenState> citizens;
  std::vector<SandboxMissionState> missions;
  /// Server seconds of the last free mission change.
  std::int64_t lastRefreshMissionTs = 0;
  int missionClearCnt = 0;
  /// Server seconds of the last collection, and the collections so far.
  std::int64_t lastProductTs = 0;
  int productCnt = 0;
  std::int64_t lastDesireTs = 0;
  /// Items of the inventory: item id -> count.
  std::map<int, int> inventory;
  std::vector<int> itemRecipeIds;
  /// The prepare-buff stock: buff id -> count.
  std::map<int, int> prepareBuffs;
  std::vector<SandboxMapState> maps;
  std::vector<SandboxMailState> posts;
  /// The next serial of a citizen the sandbox makes (rescued survivors).
  std::int64_t nextCitizenSrl = 0;

  // ---- fields of later answers go below this line (and into VisitFields) ----
  // Raids (SandboxPvp.cpp): battle points of the week `pvpSeason` (days / 7) and the best
  // ever, the battle counts, today's searches, last week's result not yet told (rank 0:
  // none), the opponent of the last search and the raid under way (-1: none; 0: the
  // sandbox's own opponent), and the next post serial.
  int bp = 0;
  int bestBp = 0;
  int pvpWinCnt = 0;
  int pvpLoseCnt = 0;
  int pvpSearchCnt = 0;
  std::int64_t searchDay = 0;
  std::int64_t pvpSeason = 0;
  int prevSeasonRank = 0;
  int prevSeasonBp = 0;
  std::int64_t matchedSrl = -1;
  std::int64_t raidDefenderSrl = -1;
  std::vector<std::int64_t> raidSquad;
  std::int64_t nextPostSrl = 1;
  /// Banish points (SandboxCare): a new shelter starts close to its first draw.
  int banishPoint = 80;
  /// Failed gold level-ups since the last success, and the level-up and banish draws so far
  /// (the seeds of their rolls).
  int levelUpFailCnt = 0;
  int levelUpRollCnt = 0;
  int banishDrawCnt = 0;
  /// Ids of the challenge rewards received.
  std::vector<int> challengeRewardIds;
  std::vector<SandboxAutoExploreState> autoExplores;
  /// Market purchases per sale id, and the server seconds of the last purchase of a
  /// limited, follow-up or renewing sale.
  std::map<int, int> marketBuyCounts;
  std::map<int, int> marketBuyTs;
  /// The inventory level ("inventory_levels").
  int inventoryLevel = 1;
  /// Occupation targets cleared, in the order they were cleared.
  std::vector<int> occupations;
  /// The occupation target of the battle under way; 0 none.
  int occupationBattleId = 0;
  /// The digest of the last "occupation/captureEnd" body answered, and its reply.
  std::string occupationEndDigest;
  std::string occupationEndReply;
  /// Shelter answers (SandboxShelter.cpp): the guide step whose reward comes next (past the
  /// last step once all are taken), the random ad box's clock, the cross promotion taken.
  int guideStep = 1;
  std::int64_t lastLobbyRandomAdTs = 0;
  bool isPromoTaken = false;

  /// The most posts a mailbox holds.
  static constexpr std::size_t kMaxPosts = 100;

  SandboxCitizenState* FindCitizen(std::int64_t citizenSrl);
  const SandboxCitizenState* FindCitizen(std::int64_t citizenSrl) const;
  SandboxMapState* FindMap(int mapId);
  bool IsFloorOpen(int floorId) const;
  /// Whether the citizen is out on an automatic expedition (in no room and on no stage then).
  bool IsOnAutoExplore(std::int64_t citizenSrl) const;
  /// Puts a post into the mailbox; a full one first drops its oldest raid report (they carry
  /// nothing to collect), else its oldest post.
  void AddPost(SandboxMailState post);
};

/// The stored fields of each record: `visit(name, field)` once per field.
template <class Visit>
void VisitFields(Visit& visit, SandboxCitizenState& c) {
  visit("srl", c.srl);
  visit("name", c.name);
  visit("rareType", c.rareType);
  visit("sexType", c.sexType);
  visit("skinColorId", c.skinColorId);
  visit("hairId", c.hairId);
  visit("faceId", c.faceId);
  visit("jobId", c.jobId);
  visit("grade", c.grade);
  visit("con", c.con);
  visit("dex", c.dex);
  visit("str", c.str);
  visit("luck", c.luck);
  visit("pollutionLevel", c.pollutionLevel);
  visit("cureCnt", c.cureCnt);
  visit("hp", c.hp);
  visit("rp", c.rp);
  visit("exp", c.exp);
  visit("taskStartTs", c.taskStartTs);
  visit("isExplore", c.isExplore);
  visit("isOnStage", c.isOnStage);
  visit("lastExploreMapId", c.lastExploreMapId);
  visit("itemRecipeId", c.itemRecipeId);
  visit("desireId", c.desireId);
  visit("desireCnt", c.desireCnt);
  visit("citizenNamedId", c.citizenNamedId);
  visit("itemSuitId", c.itemSuitId);
  visit("itemMaskId", c.itemMaskId);
  visit("itemBotId", c.itemBotId);
  visit("isInside", c.isInside);
  visit("floorId", c.floorId);
  visit("slot", c.slot);
  visit("ownerSrl", c.ownerSrl);
  visit("items", c.items);
}

template <class Visit>
void VisitFields(Visit& visit, SandboxFloorState& f) {
  visit("id", f.id);
  visit("level", f.level);
}

template <class Visit>
void VisitFields(Visit& visit, SandboxMapState& m) {
  visit("mapId", m.mapId);
  visit("isClear", m.isClear);
  visit("challengeTime", m.challengeTime);
  visit("star", m.star);
}

template <class Visit>
void VisitFields(Visit& visit, SandboxMissionState& m) {
  visit("id", m.id);
  visit("cnt", m.cnt);
}

template <class Visit>
void VisitFields(Visit& visit, SandboxMailState& m) {
  visit("srl", m.srl);
  visit("type", m.type);
  visit("refId", m.refId);
  visit("ref", m.ref);
  visit("sendTs", m.sendTs);
  visit("rewardType", m.rewardType);
  visit("sendUserSrl", m.sendUserSrl);
  visit("sendUserName", m.sendUserName);
  visit("memo", m.memo);
  visit("report", m.report);
}

template <class Visit>
void VisitFields(Visit& visit, SandboxAutoExploreState& a) {
  visit("themaId", a.themaId);
  visit("characterSrl", a.characterSrl);
  visit("state", a.state);
  visit("startTs", a.startTs);
  visit("refreshTs", a.refreshTs);
  visit("returnCompleteTs", a.returnCompleteTs);
  visit("totalTs", a.totalTs);
}

template <class Visit>
void VisitFields(Visit& visit, SandboxPlayerState& p) {
  visit("srl", p.srl);
  visit("channelType", p.channelType);
  visit("channelId", p.channelId);
  visit("name", p.name);
  visit("countryCode", p.countryCode);
  visit("sessId", p.sessId);
  visit("tutorialProcType", p.tutorialProcType);
  visit("transferId", p.transferId);
  visit("transferSalt", p.transferSalt);
  visit("transferHash", p.transferHash);
  visit("gold", p.gold);
  visit("ruby", p.ruby);
  visit("payRuby", p.payRuby);
  visit("fuel", p.fuel);
  visit("floors", p.floors);
  visit("citizens", p.citizens);
  visit("missions", p.missions);
  visit("lastRefreshMissionTs", p.lastRefreshMissionTs);
  visit("missionClearCnt", p.missionClearCnt);
  visit("lastProductTs", p.lastProductTs);
  visit("productCnt", p.productCnt);
  visit("lastDesireTs", p.lastDesireTs);
  visit("inventory", p.inventory);
  visit("itemRecipeIds", p.itemRecipeIds);
  visit("prepareBuffs", p.prepareBuffs);
  visit("maps", p.maps);
  visit("posts", p.posts);
  visit("nextCitizenSrl", p.nextCitizenSrl);
  // ---- fields of later answers ----
  visit("bp", p.bp);
  visit("bestBp", p.bestBp);
  visit("pvpWinCnt", p.pvpWinCnt);
  visit("pvpLoseCnt", p.pvpLoseCnt);
  visit("pvpSearchCnt", p.pvpSearchCnt);
  visit("searchDay", p.searchDay);
  visit("pvpSeason", p.pvpSeason);
  visit("prevSeasonRank", p.prevSeasonRank);
  visit("prevSeasonBp", p.prevSeasonBp);
  visit("matchedSrl", p.matchedSrl);
  visit("raidDefenderSrl", p.raidDefenderSrl);
  visit("raidSquad", p.raidSquad);
  visit("nextPostSrl", p.nextPostSrl);
  visit("banishPoint", p.banishPoint);
  visit("levelUpFailCnt", p.levelUpFailCnt);
  visit("levelUpRollCnt", p.levelUpRollCnt);
  visit("banishDrawCnt", p.banishDrawCnt);
  visit("challengeRewardIds", p.challengeRewardIds);
  visit("autoExplores", p.autoExplores);
  visit("marketBuyCounts", p.marketBuyCounts);
  visit("marketBuyTs", p.marketBuyTs);
  visit("inventoryLevel", p.inventoryLevel);
  visit("occupations", p.occupations);
  visit("occupationBattleId", p.occupationBattleId);
  visit("occupationEndDigest", p.occupationEndDigest);
  visit("occupationEndReply", p.occupationEndReply);
  visit("guideStep", p.guideStep);
  visit("lastLobbyRandomAdTs", p.lastLobbyRandomAdTs);
  visit("isPromoTaken", p.isPromoTaken);
}

/// The record as one JSON document, and back (nullopt for a document that is not one;
/// missing fields keep their start values).
std::string StateToJson(const SandboxPlayerState& state);
std::optional<SandboxPlayerState> StateFromJson(std::string_view json);

/// Lower-case hex SHA-256 of a request body (the replay's and the post record's digest).
std::string BodyDigest(std::string_view body);

/// Where a store keeps its players: a SQLite file, or memory only when empty.
struct SandboxStoreOptions {
  std::string databasePath;
};

class SandboxDatabase;

/// The players of the sandbox, kept in memory and (with a database file) in SQLite, every
/// change in one transaction. Thread-safe: one lock around every read and transaction.
class SandboxStore {
 public:
  explicit SandboxStore(SandboxStoreOptions options = {});
  ~SandboxStore();
  SandboxStore(const SandboxStore&) = delete;
  SandboxStore& operator=(const SandboxStore&) = delete;

  using Change = std::function<ScriptedReply(SandboxPlayerState& player)>;
  /// The one way an answer reads and changes its player: finds the player of the request's
  /// session (failure 94 for none), answers a repeat of the last identical request of this
  /// path within its window with the first reply, else runs `change` on a copy of the
  /// record and keeps the copy, with the reply, only when the reply is not a failure.
  ScriptedReply Transact(const ReceivedRequest& request, const Change& change);

  using ChangeAll = std::function<ScriptedReply(std::vector<SandboxPlayerState>& players)>;
  /// A change over the whole player list (registration, login, moving a sign-in between
  /// players, deletion): `change` works on a copy of the list, kept unless it fails.
  ScriptedReply TransactAll(const ChangeAll& change);

  /// Changes one player directly (set-up by tests and tools); false when there is none.
  bool Edit(std::int64_t playerSrl, const std::function<void(SandboxPlayerState&)>& edit);

  std::optional<SandboxPlayerState> Find(std::int64_t playerSrl) const;
  std::optional<SandboxPlayerState> FindBySession(const std::optional<std::string>& sessId) const;
  std::optional<SandboxPlayerState> FindByChannel(int channelType, const std::string& channelId) const;
  /// Every player in order of registration.
  std::vector<SandboxPlayerState> Players() const;
  /// The next player serial (and advances it).
  std::int64_t TakeNextSrl();

  /// Credits a store receipt once, ever: true the first time `transactionId` is seen. Call
  /// it inside the change of Transact that pays the receipt; the receipt is kept with that
  /// change (and forgotten again when the change fails).
  bool CreditReceiptOnce(const std::string& transactionId);

  /// Forgets the kept replies of a player's expedition road (a new login: an expedition
  /// request of the old session sent again is answered as a new one).
  void ForgetReplies(std::int64_t playerSrl);

  /// The replay window of an api path for a request body `json`, in seconds (0: identical
  /// requests all act).
  static int ReplayWindowSeconds(std::string_view api, std::string_view json);

 private:
  struct Impl;
  std::unique_ptr<Impl> m_pImpl;
};

}  // namespace standin
