// The sandbox's account actions: channel binding, the transfer id and password, account
// deletion.

#include "standin-server/SandboxAccount.h"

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

constexpr int kFailNone = 1;
constexpr int kFailTaken = 2;

ScriptedReply Success(PlainMap ret) {
  return ScriptedReply::Envelope(R"({"ret":)" + TolvyJson::WritePlainJson(PlainValue(std::move(ret))) + "}");
}

std::optional<std::string> Text(const PlainMap& map, const char* key) {
  const PlainValue* value = map.Find(key);
  const std::string* text = value != nullptr ? value->GetString() : nullptr;
  return text != nullptr ? std::optional<std::string>(*text) : std::nullopt;
}

/// "channel": [type, id].
std::optional<std::pair<int, std::string>> Channel(const PlainMap& map) {
  const PlainValue* value = map.Find("channel");
  if (value == nullptr || !value->IsList() || value->GetList()->Size() != 2) return std::nullopt;
  const std::optional<std::int64_t> type = (*value->GetList())[0].GetInteger();
  const std::string* id = (*value->GetList())[1].GetString();
  if (!type || id == nullptr || id->empty()) return std::nullopt;
  return std::make_pair(static_cast<int>(*type), *id);
}

std::string NewSalt() {
  static constexpr char kHex[] = "0123456789abcdef";
  thread_local std::random_device device;
  std::string salt;
  for (int i = 0; i < 32; ++i) salt.push_back(kHex[device() & 0xFu]);
  return salt;
}

}  // namespace

void SandboxAccount::Install(StandinServer& server) {
  server.SetApiHandler("user/getNameByChannel", [this](const ReceivedRequest& r) { return GetNameByChannel(r); });
  server.SetApiHandler("user/updateChannel", [this](const ReceivedRequest& r) { return UpdateChannel(r); });
  server.SetApiHandler("user/setIdPw", [this](const ReceivedRequest& r) { return SetIdPw(r); });
  server.SetApiHandler("user/findAccount", [this](const ReceivedRequest& r) { return FindAccount(r); });
  server.SetApiHandler("user/changeAccount", [this](const ReceivedRequest& r) { return ChangeAccount(r); });
  server.SetApiHandler("user/dropout", [this](const ReceivedRequest& r) { return DropOut(r); });
}

std::string SandboxAccount::Digest(const std::string& salt, const std::string& password) {
  const std::string input = salt + password;
  std::array<unsigned char, EVP_MAX_MD_SIZE> out{};
  unsigned int length = 0;
  EVP_Digest(input.data(), input.size(), out.data(), &length, EVP_sha256(), nullptr);
  static constexpr char kHex[] = "0123456789abcdef";
  std::string text;
  for (unsigned int i = 0; i < length; ++i) {
    text.push_back(kHex[out[i] >> 4]);
    text.push_back(kHex[out[i] & 0xFu]);
  }
  return text;
}

std::int64_t SandboxAccount::CheckLocked(const std::string& id, const std::string& password) const {
  const auto found = m_dTransfers.find(id);
  if (found == m_dTransfers.end() || Digest(found->second.salt, password) != found->second.digest) return 0;
  return found->second.srl;
}

std::string SandboxAccount::TransferIdOf(std::int64_t playerSrl) const {
  std::lock_guard lock(m_mutex);
  for (const auto& [id, transfer] : m_dTransfers) {
    if (transfer.srl == playerSrl) return id;
  }
  return {};
}

ScriptedReply SandboxAccount::GetNameByChannel(const ReceivedRequest& request) {
  const std::optional<PlainMap> map = RequestMap(request);
  const auto channel = map ? Channel(*map) : std::nullopt;
  if (!channel) return Fail(kFailBadRequest);
  bool known = false;
  std::string name;
  const bool session = m_rSandbox.EditPlayerOfSession(request.sessId, [&](SandboxPlayer&, std::vector<SandboxPlayer>& all) {
    for (const SandboxPlayer& p : all) {
      if (p.channelType == channel->first && p.channelId == channel->second) {
        known = true;
        name = p.name;
      }
    }
  });
  if (!session) return Fail(kFailSession);
  if (!known) return Fail(kFailNone);
  PlainMap ret;
  ret.Add("userName", name);
  return Success(std::move(ret));
}

ScriptedReply SandboxAccount::UpdateChannel(const ReceivedRequest& request) {
  const std::optional<PlainMap> map = RequestMap(request);
  const auto channel = map ? Channel(*map) : std::nullopt;
  if (!channel) return Fail(kFailBadRequest);
  bool taken = false;
  const bool session = m_rSandbox.EditPlayerOfSession(request.sessId, [&](SandboxPlayer& player, std::vector<SandboxPlayer>& all) {
    for (const SandboxPlayer& p : all) {
      if (&p != &player && p.channelType == channel->first && p.channelId == channel->second) taken = true;
    }
    if (taken) return;
    player.channelType = channel->first;
    player.channelId = channel->second;
  });
  if (!session) return Fail(kFailSession);
  return taken ? Fail(kFailTaken) : Success({});
}

ScriptedReply SandboxAccount::SetIdPw(const ReceivedRequest& request) {
  const std::optional<PlainMap> map = RequestMap(request);
  const std::optional<std::string> id = map ? Text(*map, "id") : std::nullopt;
  const std::optional<std::string> pw = map ? Text(*map, "pw") : std::nullopt;
  if (!id || !pw || id->empty() || pw->empty()) return Fail(kFailBadRequest);
  std::int64_t srl = 0;
  if (!m_rSandbox.EditPlayerOfSession(request.sessId, [&srl](SandboxPlayer& p, std::vector<SandboxPlayer>&) { srl = p.srl; })) {
    return Fail(kFailSession);
  }
  std::lock_guard lock(m_mutex);
  const auto found = m_dTransfers.find(*id);
  if (found != m_dTransfers.end() && found->second.srl != srl) return Fail(kFailNone);
  // One transfer id per account: a new registration replaces the old one.
  for (auto it = m_dTransfers.begin(); it != m_dTransfers.end();) {
    it = it->second.srl == srl ? m_dTransfers.erase(it) : std::next(it);
  }
  Transfer transfer;
  transfer.srl = srl;
  transfer.salt = NewSalt();
  transfer.digest = Digest(transfer.salt, *pw);
  m_dTransfers[*id] = std::move(transfer);
  return Success({});
}

ScriptedReply SandboxAccount::FindAccount(const ReceivedRequest& request) {
  const std::optional<PlainMap> map = RequestMap(request);
  const std::optional<std::string> id = map ? Text(*map, "id") : std::nullopt;
  const std::optional<std::string> pw = map ? Text(*map, "pw") : std::nullopt;
  if (!id || !pw) return Fail(kFailBadRequest);
  std::int64_t target = 0;
  {
    std::lock_guard lock(m_mutex);
    target = CheckLocked(*id, *pw);
  }
  std::string name;
  const bool session = m_rSandbox.EditPlayerOfSession(request.sessId, [&](SandboxPlayer&, std::vector<SandboxPlayer>& all) {
    for (const SandboxPlayer& p : all) {
      if (p.srl == target) name = p.name;
    }
  });
  if (!session) return Fail(kFailSession);
  if (target == 0 || name.empty()) return Fail(kFailNone);
  PlainMap ret;
  ret.Add("nickName", name);
  return Success(std::move(ret));
}

ScriptedReply SandboxAccount::ChangeAccount(const ReceivedRequest& request) {
  const std::optional<PlainMap> map = RequestMap(request);
  const std::optional<std::string> id = map ? Text(*map, "id") : std::nullopt;
  const std::optional<std::string> pw = map ? Text(*map, "pw") : std::nullopt;
  if (!id || !pw) return Fail(kFailBadRequest);
  std::int64_t target = 0;
  {
    std::lock_guard lock(m_mutex);
    target = CheckLocked(*id, *pw);
  }
  bool moved = false;
  const bool session = m_rSandbox.EditPlayerOfSession(request.sessId, [&](SandboxPlayer& device, std::vector<SandboxPlayer>& all) {
    for (SandboxPlayer& p : all) {
      if (p.srl != target || &p == &device) continue;
      // The device's sign-in now opens the account taken over; the old one keeps none.
      p.channelType = device.channelType;
      p.channelId = device.channelId;
      device.channelType = -1;
      device.channelId.clear();
      moved = true;
    }
  });
  if (!session) return Fail(kFailSession);
  return moved ? Success({}) : Fail(kFailNone);
}

ScriptedReply SandboxAccount::DropOut(const ReceivedRequest& request) {
  std::int64_t srl = 0;
  const bool session = m_rSandbox.EditPlayerOfSession(request.sessId, [&srl](SandboxPlayer& player, std::vector<SandboxPlayer>& all) {
    srl = player.srl;
    std::erase_if(all, [srl](const SandboxPlayer& p) { return p.srl == srl; });
  });
  if (!session) return Fail(kFailSession);
  std::lock_guard lock(m_mutex);
  for (auto it = m_dTransfers.begin(); it != m_dTransfers.end();) {
    it = it->second.srl == srl ? m_dTransfers.erase(it) : std::next(it);
  }
  return Success({});
}

}  // namespace standin
