#pragma once
// The sandbox's account actions, for the player of the request's "sessId":
//   user/getNameByChannel {"channel": [type, id]}: {"ret": {"userName"}} of the player bound
//                         to that channel; none: failure type 1
//   user/updateChannel    {"channel": [type, id]}: the player is bound to that channel (its
//                         old sign-in stops working); a channel bound to another: type 2
//   user/setIdPw          {"id", "pw"}: registers the transfer id and password; an id held
//                         by another player: type 1
//   user/findAccount      {"id", "pw"}: {"ret": {"nickName"}} of the account; a wrong id or
//                         password: type 1
//   user/changeAccount    {"id", "pw"}: the requesting device's sign-in moves to that
//                         account (the next login opens it); a wrong pair: type 1
//   user/dropout          {}: the player is deleted
// An unknown session: 94; a payload that lacks a member: 98. Passwords are kept only in the
// player's state as a salted PBKDF2-HMAC-SHA256 hash (kHashIterations rounds), compared in
// constant time; no plain copy is kept (the post record keeps none of these bodies).

#include <cstdint>
#include <string>

#include "standin-server/Sandbox.h"

namespace standin {

class SandboxAccount {
 public:
  /// `sandbox` knows the players and their sessions; it must outlive this object.
  explicit SandboxAccount(Sandbox& sandbox) : m_rSandbox(sandbox) {}

  /// Registers the six handlers on `server`.
  void Install(StandinServer& server);

  // The handlers, callable without HTTP.
  ScriptedReply GetNameByChannel(const ReceivedRequest& request);
  ScriptedReply UpdateChannel(const ReceivedRequest& request);
  ScriptedReply SetIdPw(const ReceivedRequest& request);
  ScriptedReply FindAccount(const ReceivedRequest& request);
  ScriptedReply ChangeAccount(const ReceivedRequest& request);
  ScriptedReply DropOut(const ReceivedRequest& request);

  /// The transfer id registered by a player (by user serial), or "".
  std::string TransferIdOf(std::int64_t playerSrl) const;

  /// PBKDF2-HMAC-SHA256 rounds of a stored password.
  static constexpr int kHashIterations = 100000;
  /// The lower-case hex PBKDF2-HMAC-SHA256 hash of `password` with `salt`.
  static std::string HashPassword(const std::string& salt, const std::string& password);

 private:
  Sandbox& m_rSandbox;
};

}  // namespace standin
