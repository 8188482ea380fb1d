#pragma once
// The stand-in's sandbox: a little player state behind the login road, so that the client
// can be played by hand and by the end-to-end tests without scripting every reply.
//
// Sections:
//   SandboxVersions - what "getClientSync" announces
//   SandboxPlayer   - one registered player
//   Sandbox         - the handlers of "getClientSync", "login", "regist",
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
// The handlers run on the stand-in's server threads; the state is behind one mutex.

#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "standin-server/StandinServer.h"

namespace standin {

/// The versions "getClientSync" announces. The client reads the larger of each pair.
struct SandboxVersions {
  int clientVer = 51;
  int minClientVer = 51;
  std::uint32_t assetBundleVer = 106;
  std::uint32_t minAssetBundleVer = 106;
};

/// One registered player of the sandbox.
struct SandboxPlayer {
  std::int64_t srl = 0;
  int channelType = 0;
  std::string channelId;
  std::string name;
  /// "" until "user/updateCountryCode"; sent as null while empty.
  std::string countryCode;
  /// The session of the player's last login or registration; "" before.
  std::string sessId;
  /// "tutorialProcType" of the login reply: 0 not yet played (the client offers the
  /// tutorial), 1 skipped, 2 finished.
  int tutorialProcType = 1;
};

class Sandbox {
 public:
  explicit Sandbox(SandboxVersions versions = {});
  Sandbox(const Sandbox&) = delete;
  Sandbox& operator=(const Sandbox&) = delete;

  /// Registers the four handlers on `server`; the sandbox must outlive the server's use
  /// of them (stop the server first).
  void Install(StandinServer& server);

  void SetVersions(const SandboxVersions& versions);
  /// The "tutorialProcType" players registered from now on start with (1 by default: past
  /// the tutorial, so the lobby opens on the plain shelter).
  void SetNewPlayerTutorialProcType(int procType);
  SandboxVersions GetVersions() const;

  /// Registers a player directly (a returning player for a test). Throws
  /// std::invalid_argument when the channel or the name is taken.
  SandboxPlayer AddPlayer(int channelType, std::string channelId, std::string name);
  /// Every player, in order of registration.
  std::vector<SandboxPlayer> Players() const;
  std::optional<SandboxPlayer> FindPlayer(int channelType, const std::string& channelId) const;
  /// Runs `edit` under the lock on the player whose last login gave `sessId` and on the
  /// whole player list (which `edit` may change); false when no player has that session.
  bool EditPlayerOfSession(const std::optional<std::string>& sessId,
                           const std::function<void(SandboxPlayer& player, std::vector<SandboxPlayer>& all)>& edit);

  // The handlers, callable without HTTP. Each takes the record of the request as the
  // stand-in received it and gives the reply envelope.
  ScriptedReply GetClientSync(const ReceivedRequest& request) const;
  ScriptedReply Login(const ReceivedRequest& request);
  ScriptedReply Regist(const ReceivedRequest& request);
  ScriptedReply UpdateCountryCode(const ReceivedRequest& request);

  /// The "ret" object of a login or registration reply for `player` at the server clock
  /// `serverTimeMs` (milliseconds since 1970), as JSON text.
  static std::string LoginReplyJson(const SandboxPlayer& player, std::int64_t serverTimeMs);

  /// The failure envelope {"err":{"type":N}}.
  static std::string FailEnvelope(int type);

 private:
  /// A fresh unguessable token (sessions, guest ids): 32 lower-case hex digits.
  static std::string NewToken();
  /// The player of a channel, or null; the caller holds the lock.
  SandboxPlayer* FindLocked(int channelType, const std::string& channelId);
  bool IsNameTakenLocked(const std::string& name) const;
  ScriptedReply LoginReplyLocked(SandboxPlayer& player);

  mutable std::mutex m_mutex;
  SandboxVersions m_kVersions;
  std::vector<SandboxPlayer> m_lPlayers;
  std::int64_t m_iNextSrl = 1001;
  int m_iNewPlayerTutorialProcType = 1;
};

}  // namespace standin
