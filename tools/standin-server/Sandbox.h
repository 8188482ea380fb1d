#pragma once
// The stand-in's sandbox: a little player state behind the login road, so that the client
// can be played by hand and by the end-to-end tests without scripting every reply.
//
// Sections:
//   SandboxVersions - what "getClientSync" announces
//   SandboxPlayer   - one registered player (its SandboxPlayerState)
//   Sandbox         - the store of the players (SandboxState.h), the handlers of "getClientSync", "login", "regist",
//                     "user/updateCountryCode", the player list, the login reply
//
// Answers:
//   getClientSync           {"ret": the four versions}
//   login                   a player registered under "channel" [type, id]: the login
//                           reply; none: failure type 1
//   regist                  a channel already registered: failure type 1; a nickname in
//                           use: failure type 2; otherwise creates the player and sends
//                           the login reply. A guest without an id gets a new one.
//   user/updateCountryCode  the player of "sessId" keeps "countryCode"; an unknown
//                           session: failure type 94
// A request whose payload did not decrypt or lacks a member it needs: failure type 98.
// Every other api is left to the stand-in's scripts and default reply.
//
// The login reply has the whole shape the client reads ("serverTime", "sessId", "user"
// with every key, the shelter floors, citizens, missions, maps, items, recipes and the
// empty collections); every id in it names a row of the sample tables in content/tables.
//
// The login reply is built from the player's stored state, so a returning player sees what
// the server holds (a citizen still out is sent with "isExplore" true). The handlers run on
// the stand-in's server threads; the store is behind one lock.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "json/PlainValue.h"
#include "standin-server/SandboxState.h"
#include "standin-server/StandinServer.h"

namespace standin {

/// The versions "getClientSync" announces. The client reads the larger of each pair.
struct SandboxVersions {
  int clientVer = 51;
  int minClientVer = 51;
  std::uint32_t assetBundleVer = 106;
  std::uint32_t minAssetBundleVer = 106;
};

/// A registered player of the sandbox is its one stored state.
using SandboxPlayer = SandboxPlayerState;

/// One api post as the sandbox's record keeps it: its size, a digest of the whole body and
/// at most kPostRecordBodyBytes of it; marked when it repeats a post of the last second.
struct SandboxPost {
  std::string api;
  std::string json;
  std::size_t size = 0;
  std::string digest;
  bool isDoubleSend = false;
};

class Sandbox {
 public:
  /// The record keeps at most this much of each body, and this many posts.
  static constexpr std::size_t kPostRecordBodyBytes = 4096;
  static constexpr std::size_t kPostRecordLimit = 1024;

  explicit Sandbox(SandboxVersions versions = {}, SandboxStoreOptions store = {});
  Sandbox(const Sandbox&) = delete;
  Sandbox& operator=(const Sandbox&) = delete;

  /// Registers the four handlers on `server`; the sandbox must outlive the server's use
  /// of them (stop the server first).
  void Install(StandinServer& server);

  /// Registers `answer` for `api` on `server`; each post is recorded before it is answered.
  void Route(StandinServer& server, const std::string& api, std::function<ScriptedReply(const ReceivedRequest&)> answer);
  /// Records one post and marks it when it repeats one of the last second.
  void Record(const ReceivedRequest& request);
  /// The recorded posts, oldest first, and those marked as double sends.
  std::vector<SandboxPost> Posts() const;
  std::vector<SandboxPost> DoubleSends() const;

  void SetVersions(const SandboxVersions& versions);
  /// The "tutorialProcType" players registered from now on start with (1 by default: past
  /// the tutorial, so the lobby opens on the plain shelter).
  void SetNewPlayerTutorialProcType(int procType);
  SandboxVersions GetVersions() const;

  /// The players' states; every answer reads and changes its player through it.
  SandboxStore& Store() { return m_kStore; }
  const SandboxStore& Store() const { return m_kStore; }
  /// The state of a new shelter for player `srl` at server second `nowSeconds`.
  static SandboxPlayerState NewPlayer(std::int64_t srl, int channelType, std::string channelId, std::string name,
                                      int tutorialProcType, std::int64_t nowSeconds);

  /// Registers a player directly (a returning player for a test). Throws
  /// std::invalid_argument when the channel or the name is taken.
  SandboxPlayer AddPlayer(int channelType, std::string channelId, std::string name);
  /// Every player, in order of registration.
  std::vector<SandboxPlayer> Players() const;
  std::optional<SandboxPlayer> FindPlayer(int channelType, const std::string& channelId) const;

  // The handlers, callable without HTTP. Each takes the record of the request as the
  // stand-in received it and gives the reply envelope.
  ScriptedReply GetClientSync(const ReceivedRequest& request) const;
  ScriptedReply Login(const ReceivedRequest& request);
  ScriptedReply Regist(const ReceivedRequest& request);
  ScriptedReply UpdateCountryCode(const ReceivedRequest& request);

  /// The "ret" object of a login or registration reply for `player` at the server clock
  /// `serverTimeMs` (milliseconds since 1970), as JSON text, built from its state.
  static std::string LoginReplyJson(const SandboxPlayerState& player, std::int64_t serverTimeMs);

  /// A citizen as the server character object (the login reply's and the raid's).
  static TolvyJson::PlainMap CitizenObject(const SandboxCitizenState& c);

  /// The failure envelope {"err":{"type":N}}.
  static std::string FailEnvelope(int type);

 private:
  /// A fresh unguessable token (sessions, guest ids): 32 lower-case hex digits.
  static std::string NewToken();
  int NewPlayerTutorialProcType() const;

  mutable std::mutex m_mutex;
  struct TimedPost {
    SandboxPost post;
    std::int64_t atMs = 0;
  };
  std::deque<TimedPost> m_lPosts;
  SandboxVersions m_kVersions;
  int m_iNewPlayerTutorialProcType = 1;
  SandboxStore m_kStore;
};

}  // namespace standin
