// The sandbox's account actions: channel binding, the transfer id and password, account
// deletion.

#include "standin-server/SandboxAccount.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>

#include <array>
#include <optional>
#include <random>

#include "json/JsonText.h"
#include "json/PlainValue.h"
#include "standin-server/SandboxWire.h"

namespace standin {

namespace {

using namespace wire;

// Covers several refusals: no player for the channel, no match for a transfer id and password, a
// transfer id held by someone else, and taking over one's own account.
constexpr int kFailNone = 1;
constexpr int kFailTaken = 2;

ScriptedReply Success(PlainMap ret) {
  return ScriptedReply::Envelope(R"({"ret":)" + TolvyJson::WritePlainJson(PlainValue(std::move(ret))) + "}");
}

// Empty when the key is absent or its value isn't text. An empty string counts as present, so a
// caller that can't use one has to check for it.
std::optional<std::string> Text(const PlainMap& map, const char* key) {
  const PlainValue* value = map.Find(key);
  const std::string* text = value != nullptr ? value->GetString() : nullptr;
  return text != nullptr ? std::optional<std::string>(*text) : std::nullopt;
}

/// "channel": [type, id].
std::optional<std::pair<int, std::string>> Channel(const PlainMap& map) {
  // Stricter about the id than the login is: [1, "ab"] passes, but [1, null] and [1, ""] are
  // refused, since binding needs an id that names something.
  const PlainValue* value = map.Find("channel");
  if (value == nullptr || !value->IsList() || value->GetList()->Size() != 2) return std::nullopt;
  const std::optional<std::int64_t> type = (*value->GetList())[0].GetInteger();
  const std::string* id = (*value->GetList())[1].GetString();
  if (!type || id == nullptr || id->empty()) return std::nullopt;
  return std::make_pair(static_cast<int>(*type), *id);
}

// Takes the low four bits of one draw per digit, giving 32 hex digits. A new salt for each
// registration makes equal passwords hash differently.
std::string NewSalt() {
  static constexpr char kHex[] = "0123456789abcdef";
  thread_local std::random_device device;
  std::string salt;
  for (int i = 0; i < 32; ++i) salt.push_back(kHex[device() & 0xFu]);
  return salt;
}

}  // namespace

// Goes through Sandbox::Route, so these posts are recorded before they are answered, with the "pw"
// member masked. The handlers capture this object, which must therefore outlive the server's use
// of them.
void SandboxAccount::Install(StandinServer& server) {
  Sandbox& sandbox = m_rSandbox;
  sandbox.Route(server, "user/getNameByChannel", [this](const ReceivedRequest& r) { return GetNameByChannel(r); });
  sandbox.Route(server, "user/updateChannel", [this](const ReceivedRequest& r) { return UpdateChannel(r); });
  sandbox.Route(server, "user/setIdPw", [this](const ReceivedRequest& r) { return SetIdPw(r); });
  sandbox.Route(server, "user/findAccount", [this](const ReceivedRequest& r) { return FindAccount(r); });
  sandbox.Route(server, "user/changeAccount", [this](const ReceivedRequest& r) { return ChangeAccount(r); });
  sandbox.Route(server, "user/dropout", [this](const ReceivedRequest& r) { return DropOut(r); });
}

// Derives 32 bytes with PBKDF2 over SHA-256 and writes them as 64 hex digits, so byte 0xA7 becomes
// "a7". The salt goes in as its text, not decoded from hex. Changing that, the iteration count or
// the output form makes every stored hash stop matching.
std::string SandboxAccount::HashPassword(const std::string& salt, const std::string& password) {
  std::array<unsigned char, 32> out{};
  PKCS5_PBKDF2_HMAC(password.data(), static_cast<int>(password.size()),
                    reinterpret_cast<const unsigned char*>(salt.data()), static_cast<int>(salt.size()), kHashIterations,
                    EVP_sha256(), static_cast<int>(out.size()), out.data());
  static constexpr char kHex[] = "0123456789abcdef";
  std::string text;
  for (const unsigned char byte : out) {
    text.push_back(kHex[byte >> 4]);
    text.push_back(kHex[byte & 0xFu]);
  }
  // Wipes the raw bytes with a call that the compiler can't drop as a useless write, which could
  // happen to a plain fill of a dying array.
  OPENSSL_cleanse(out.data(), out.size());
  return text;
}

namespace {

/// The player holding transfer id `id` whose password is `password`, or null.
SandboxPlayerState* CheckTransfer(std::vector<SandboxPlayerState>& players, const std::string& id,
                                  const std::string& password) {
  for (SandboxPlayerState& p : players) {
    // Players without a transfer id are skipped, otherwise an empty id in a request would match
    // the first of them. SetIdPw lets no two players hold the same id, so the first match decides
    // and the loop ends there.
    if (p.transferId.empty() || p.transferId != id) continue;
    const std::string hash = SandboxAccount::HashPassword(p.transferSalt, password);
    // The sizes are compared first because CRYPTO_memcmp reads the same number of bytes from both
    // sides. Its running time doesn't show where the two hashes first differ.
    const bool same = hash.size() == p.transferHash.size() &&
                      CRYPTO_memcmp(hash.data(), p.transferHash.data(), hash.size()) == 0;
    return same ? &p : nullptr;
  }
  return nullptr;
}

// A missing or empty session id matches nobody; without this check an empty one would find a
// player who has never logged in. The pointer is good only within the transaction that supplied
// the list.
SandboxPlayerState* OfSession(std::vector<SandboxPlayerState>& players, const std::optional<std::string>& sessId) {
  if (!sessId || sessId->empty()) return nullptr;
  for (SandboxPlayerState& p : players) {
    if (p.sessId == *sessId) return &p;
  }
  return nullptr;
}

}  // namespace

// Gives an empty string both for an unknown player and for one who has set no transfer id.
std::string SandboxAccount::TransferIdOf(std::int64_t playerSrl) const {
  const std::optional<SandboxPlayerState> player = m_rSandbox.Store().Find(playerSrl);
  return player ? player->transferId : std::string();
}

ScriptedReply SandboxAccount::GetNameByChannel(const ReceivedRequest& request) {
  const std::optional<PlainMap> map = RequestMap(request);
  const auto channel = map ? Channel(*map) : std::nullopt;
  return m_rSandbox.Store().TransactAll([&](std::vector<SandboxPlayerState>& all) {
    // The session is checked before the payload's form, here and in the handlers below: a
    // malformed request from an unknown session gets the session failure, not the bad-request one.
    if (OfSession(all, request.sessId) == nullptr) return Fail(kFailSession);
    if (!channel) return Fail(kFailBadRequest);
    for (const SandboxPlayerState& p : all) {
      if (p.channelType == channel->first && p.channelId == channel->second) {
        PlainMap ret;
        ret.Add("userName", p.name);
        return Success(std::move(ret));
      }
    }
    return Fail(kFailNone);
  });
}

ScriptedReply SandboxAccount::UpdateChannel(const ReceivedRequest& request) {
  const std::optional<PlainMap> map = RequestMap(request);
  const auto channel = map ? Channel(*map) : std::nullopt;
  return m_rSandbox.Store().TransactAll([&](std::vector<SandboxPlayerState>& all) {
    SandboxPlayerState* player = OfSession(all, request.sessId);
    if (player == nullptr) return Fail(kFailSession);
    if (!channel) return Fail(kFailBadRequest);
    for (const SandboxPlayerState& p : all) {
      // The player's own entry is left out of the search, so binding the channel it already has
      // succeeds. The search finishes before anything is written, so a refusal leaves the old
      // binding in place.
      if (&p != player && p.channelType == channel->first && p.channelId == channel->second) return Fail(kFailTaken);
    }
    player->channelType = channel->first;
    player->channelId = channel->second;
    return Success({});
  });
}

// Stores a salt and a hash in place of the password itself. The three transfer fields are replaced
// together in one transaction, so an id never stands beside the hash of another registration.
ScriptedReply SandboxAccount::SetIdPw(const ReceivedRequest& request) {
  const std::optional<PlainMap> map = RequestMap(request);
  const std::optional<std::string> id = map ? Text(*map, "id") : std::nullopt;
  const std::optional<std::string> pw = map ? Text(*map, "pw") : std::nullopt;
  // The limits count bytes: an id of 64 passes and one of 65 is refused. The hash below reads the
  // password only when this is true, so a missing one is never dereferenced.
  const bool isWellFormed = id && pw && !id->empty() && !pw->empty() && id->size() <= 64 && pw->size() <= 256;
  // The slow hash is made before the store's lock is taken.
  const std::string salt = NewSalt();
  const std::string hash = isWellFormed ? HashPassword(salt, *pw) : std::string();
  return m_rSandbox.Store().TransactAll([&](std::vector<SandboxPlayerState>& all) {
    SandboxPlayerState* player = OfSession(all, request.sessId);
    if (player == nullptr) return Fail(kFailSession);
    if (!isWellFormed) return Fail(kFailBadRequest);
    for (const SandboxPlayerState& p : all) {
      // Setting one's own id again is allowed, which is how a password is changed under the same
      // id. Since the new id can't be empty, it never collides with players who have none.
      if (&p != player && p.transferId == *id) return Fail(kFailNone);
    }
    // One transfer id per account: a new registration replaces the old one.
    player->transferId = *id;
    player->transferSalt = salt;
    player->transferHash = hash;
    return Success({});
  });
}

// Looks up an account by its transfer id and password and returns its nickname. It changes
// nothing; ChangeAccount does the takeover and checks the pair again.
ScriptedReply SandboxAccount::FindAccount(const ReceivedRequest& request) {
  const std::optional<PlainMap> map = RequestMap(request);
  const std::optional<std::string> id = map ? Text(*map, "id") : std::nullopt;
  const std::optional<std::string> pw = map ? Text(*map, "pw") : std::nullopt;
  return m_rSandbox.Store().TransactAll([&](std::vector<SandboxPlayerState>& all) {
    if (OfSession(all, request.sessId) == nullptr) return Fail(kFailSession);
    if (!id || !pw) return Fail(kFailBadRequest);
    const SandboxPlayerState* target = CheckTransfer(all, *id, *pw);
    if (target == nullptr) return Fail(kFailNone);
    PlainMap ret;
    ret.Add("nickName", target->name);
    return Success(std::move(ret));
  });
}

ScriptedReply SandboxAccount::ChangeAccount(const ReceivedRequest& request) {
  const std::optional<PlainMap> map = RequestMap(request);
  const std::optional<std::string> id = map ? Text(*map, "id") : std::nullopt;
  const std::optional<std::string> pw = map ? Text(*map, "pw") : std::nullopt;
  return m_rSandbox.Store().TransactAll([&](std::vector<SandboxPlayerState>& all) {
    SandboxPlayerState* device = OfSession(all, request.sessId);
    if (device == nullptr) return Fail(kFailSession);
    if (!id || !pw) return Fail(kFailBadRequest);
    SandboxPlayerState* target = CheckTransfer(all, *id, *pw);
    // Taking over one's own account must be refused: with both pointers on one player, the lines
    // below would clear the only channel it has.
    if (target == nullptr || target == device) return Fail(kFailNone);
    // The device's sign-in now opens the account taken over; the old one keeps none.
    target->channelType = device->channelType;
    target->channelId = device->channelId;
    // With a device on (0, "ab") and a target on (1, "x"), the target ends with (0, "ab") and the
    // device's old player with (-1, ""). Login accepts types 0 to 2 only, so that player can't be
    // reached by channel any more. The sessions stay as they were: until the next login, the
    // current one still names the old player.
    device->channelType = -1;
    device->channelId.clear();
    return Success({});
  });
}

ScriptedReply SandboxAccount::DropOut(const ReceivedRequest& request) {
  return m_rSandbox.Store().TransactAll([&](std::vector<SandboxPlayerState>& all) {
    const SandboxPlayerState* player = OfSession(all, request.sessId);
    if (player == nullptr) return Fail(kFailSession);
    // The number is copied out because erasing shifts the elements of the vector, after which the
    // player pointer no longer leads to this player. Once the entry is gone, its channel, nickname
    // and transfer id are free again, as those checks search only the list.
    const std::int64_t srl = player->srl;
    std::erase_if(all, [srl](const SandboxPlayerState& p) { return p.srl == srl; });
    return Success({});
  });
}

}  // namespace standin
