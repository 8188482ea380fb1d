// The sandbox's player state: the record's JSON document and the store's transactions.
//
// Sections: record lookups, the JSON document, the store (players, transactions, replay,
// receipts).

#include "standin-server/SandboxState.h"

#include <openssl/evp.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <mutex>
#include <set>
#include <type_traits>
#include <utility>

#include "json/JsonText.h"
#include "json/PlainValue.h"
#include "platform/Clock.h"
#include "standin-server/SandboxDatabase.h"

namespace standin {

using TolvyJson::PlainList;
using TolvyJson::PlainMap;
using TolvyJson::PlainValue;

// ---- record lookups -----------------------------------------------------------------------

SandboxCitizenState* SandboxPlayerState::FindCitizen(std::int64_t citizenSrl) {
  for (SandboxCitizenState& c : citizens) {
    if (c.srl == citizenSrl) return &c;
  }
  return nullptr;
}

const SandboxCitizenState* SandboxPlayerState::FindCitizen(std::int64_t citizenSrl) const {
  return const_cast<SandboxPlayerState*>(this)->FindCitizen(citizenSrl);
}

SandboxMapState* SandboxPlayerState::FindMap(int mapId) {
  for (SandboxMapState& m : maps) {
    if (m.mapId == mapId) return &m;
  }
  return nullptr;
}

void SandboxPlayerState::AddPost(SandboxMailState post) {
  constexpr int kRaidReport = 3;
  while (posts.size() >= kMaxPosts) {
    const auto report = std::find_if(posts.begin(), posts.end(),
                                     [](const SandboxMailState& p) { return p.type == kRaidReport; });
    posts.erase(report != posts.end() ? report : posts.begin());
  }
  posts.push_back(std::move(post));
}

bool SandboxPlayerState::IsOnAutoExplore(std::int64_t citizenSrl) const {
  return std::any_of(autoExplores.begin(), autoExplores.end(),
                     [citizenSrl](const SandboxAutoExploreState& a) { return a.characterSrl == citizenSrl; });
}

bool SandboxPlayerState::IsFloorOpen(int floorId) const {
  return std::any_of(floors.begin(), floors.end(), [floorId](const SandboxFloorState& f) { return f.id == floorId; });
}

// ---- the JSON document ----------------------------------------------------------------------

namespace {

template <class T>
struct IsVector : std::false_type {};
template <class T>
struct IsVector<std::vector<T>> : std::true_type {};

template <class T>
PlainValue ToValue(const T& value);

struct Writer {
  PlainMap map;
  template <class T>
  void operator()(const char* name, T& value) {
    map.Add(name, ToValue(value));
  }
};

template <class T>
PlainValue ToValue(const T& value) {
  if constexpr (std::is_same_v<T, bool>) {
    return PlainValue(value);
  } else if constexpr (std::is_integral_v<T>) {
    return PlainValue(static_cast<std::int64_t>(value));
  } else if constexpr (std::is_same_v<T, std::string>) {
    return PlainValue(value);
  } else if constexpr (std::is_same_v<T, std::map<int, int>>) {
    PlainMap map;
    for (const auto& [key, count] : value) map.Add(std::to_string(key), count);
    return PlainValue(std::move(map));
  } else if constexpr (IsVector<T>::value) {
    PlainList list;
    for (const auto& item : value) list.Add(ToValue(item));
    return PlainValue(std::move(list));
  } else {
    Writer writer;
    VisitFields(writer, const_cast<T&>(value));
    return PlainValue(std::move(writer.map));
  }
}

template <class T>
void FromValue(const PlainValue& value, T& out);

struct Reader {
  const PlainMap& map;
  template <class T>
  void operator()(const char* name, T& value) {
    if (const PlainValue* found = map.Find(name)) FromValue(*found, value);
  }
};

/// A value of the wrong kind keeps the field's start value.
template <class T>
void FromValue(const PlainValue& value, T& out) {
  if constexpr (std::is_same_v<T, bool>) {
    if (const bool* b = value.GetBool()) out = *b;
  } else if constexpr (std::is_integral_v<T>) {
    if (const auto i = value.GetInteger()) out = static_cast<T>(*i);
  } else if constexpr (std::is_same_v<T, std::string>) {
    if (const std::string* s = value.GetString()) out = *s;
  } else if constexpr (std::is_same_v<T, std::map<int, int>>) {
    if (!value.IsMap()) return;
    out.clear();
    for (const auto& [key, count] : *value.GetMap()) {
      int id = 0;
      const auto parsed = std::from_chars(key.data(), key.data() + key.size(), id);
      const auto n = count.GetInteger();
      if (parsed.ec == std::errc() && n) out[id] = static_cast<int>(*n);
    }
  } else if constexpr (IsVector<T>::value) {
    if (!value.IsList()) return;
    out.clear();
    for (const PlainValue& item : *value.GetList()) {
      typename T::value_type element{};
      FromValue(item, element);
      out.push_back(std::move(element));
    }
  } else {
    if (!value.IsMap()) return;
    Reader reader{*value.GetMap()};
    VisitFields(reader, out);
  }
}

}  // namespace

std::string StateToJson(const SandboxPlayerState& state) { return TolvyJson::WritePlainJson(ToValue(state)); }

std::optional<SandboxPlayerState> StateFromJson(std::string_view json) {
  const std::optional<PlainValue> value = TolvyJson::ReadPlainJson(json);
  if (!value || !value->IsMap()) return std::nullopt;
  SandboxPlayerState state;
  FromValue(*value, state);
  return state;
}

// ---- the store ----------------------------------------------------------------------------------

std::string BodyDigest(std::string_view text) {
  std::array<unsigned char, EVP_MAX_MD_SIZE> out{};
  unsigned int length = 0;
  EVP_Digest(text.data(), text.size(), out.data(), &length, EVP_sha256(), nullptr);
  static constexpr char kHex[] = "0123456789abcdef";
  std::string hex;
  for (unsigned int i = 0; i < length; ++i) {
    hex.push_back(kHex[out[i] >> 4]);
    hex.push_back(kHex[out[i] & 0xFu]);
  }
  return hex;
}

namespace {

bool IsFailure(const ScriptedReply& reply) {
  return reply.status != 200 || reply.rawBody.has_value() || reply.envelope.rfind(R"({"err")", 0) == 0;
}

/// The reply of a change the database could not keep.
ScriptedReply StorageFailure() { return ScriptedReply::Status(500); }

}  // namespace

struct SandboxStore::Impl {
  std::recursive_mutex mutex;
  std::vector<SandboxPlayerState> players;
  /// The last reply per player and api path, with the digest of its request body.
  struct Kept {
    std::string digest;
    ScriptedReply reply;
    std::int64_t atMs = 0;
  };
  std::map<std::pair<std::int64_t, std::string>, Kept> replies;
  std::set<std::string> receipts;
  /// Receipts credited by the change running now.
  std::vector<std::string> pendingReceipts;
  std::int64_t nextSrl = 1001;
  /// True while a change runs (its receipts wait for its commit).
  bool inChange = false;
  std::unique_ptr<SandboxDatabase> database;

  ScriptedReply Run(const std::function<ScriptedReply()>& change) {
    pendingReceipts.clear();
    inChange = true;
    try {
      ScriptedReply reply = change();
      inChange = false;
      return reply;
    } catch (...) {
      inChange = false;
      pendingReceipts.clear();
      throw;
    }
  }

  SandboxPlayerState* FindLocked(std::int64_t srl) {
    for (SandboxPlayerState& p : players) {
      if (p.srl == srl) return &p;
    }
    return nullptr;
  }

  /// Writes the changed records; false (with nothing written) when the database failed.
  bool Persist(const std::vector<const SandboxPlayerState*>& changed, const std::vector<std::int64_t>& removed) {
    if (!database) return true;
    std::vector<SandboxDatabase::Row> rows;
    for (const SandboxPlayerState* p : changed) rows.push_back({p->srl, StateToJson(*p)});
    try {
      database->Commit(rows, removed, pendingReceipts, nextSrl);
    } catch (const StandinError&) {
      return false;
    }
    return true;
  }
};

SandboxStore::SandboxStore(SandboxStoreOptions options) : m_pImpl(std::make_unique<Impl>()) {
  if (options.databasePath.empty()) return;
  m_pImpl->database = std::make_unique<SandboxDatabase>(options.databasePath);
  for (const SandboxDatabase::Row& row : m_pImpl->database->LoadPlayers()) {
    std::optional<SandboxPlayerState> state = StateFromJson(row.document);
    if (!state) throw StandinError("sandbox database: the record of player " + std::to_string(row.srl) + " is not readable");
    state->srl = row.srl;
    m_pImpl->nextSrl = std::max(m_pImpl->nextSrl, row.srl + 1);
    m_pImpl->players.push_back(std::move(*state));
  }
  for (std::string& id : m_pImpl->database->LoadReceipts()) m_pImpl->receipts.insert(std::move(id));
  m_pImpl->nextSrl = std::max(m_pImpl->nextSrl, m_pImpl->database->LoadNextSrl());
}

SandboxStore::~SandboxStore() = default;

int SandboxStore::ReplayWindowSeconds(std::string_view api, std::string_view json) {
  // A repeat comes after the client's 10-second time-out and the player's tap on its retry
  // popup. Paths whose identical second request is a real new action are not replayed
  // (a second sale of the same items) or only briefly (a collection is at least a minute
  // after the last one).
  struct Window {
    std::string_view api;
    int seconds;
  };
  static constexpr Window kWindows[] = {
      {"item/sells", 0},
      {"lobby/createFuels", 0},
      {"explore/resurrection", 0},
      {"item/decompose", 0},
      {"shelterFloor/procProduction", 45},
      {"shelterFloor/procCure", 45},
      // The occupation answers know a repeat from their own state (the battle under way,
      // the last end), so a real second battle of the same target is never mistaken for one.
      {"occupation/captureStart", 0},
      {"occupation/captureEnd", 0},
  };
  for (const Window& w : kWindows) {
    if (w.api == api) return w.seconds;
  }
  // A gold or ruby sale bought again is a new purchase; a store purchase sent again with its
  // receipt is the one a lost reply left unanswered.
  if (api == "lobby/buyMarketSale") return json.find("\"inAppPaidObj\"") != std::string_view::npos ? 300 : 0;
  return 300;
}

ScriptedReply SandboxStore::Transact(const ReceivedRequest& request, const Change& change) {
  Impl& impl = *m_pImpl;
  std::lock_guard lock(impl.mutex);
  SandboxPlayerState* player = nullptr;
  if (request.sessId && !request.sessId->empty()) {
    for (SandboxPlayerState& p : impl.players) {
      if (p.sessId == *request.sessId) player = &p;
    }
  }
  if (player == nullptr) return ScriptedReply::Envelope(R"({"err":{"type":94}})");

  const std::int64_t now = platform::Clock::Get().NowMilliseconds();
  const int window = ReplayWindowSeconds(request.api, request.json);
  const std::string digest = BodyDigest(request.json);
  const auto key = std::make_pair(player->srl, request.api);
  if (window > 0) {
    const auto kept = impl.replies.find(key);
    if (kept != impl.replies.end() && kept->second.digest == digest && now - kept->second.atMs <= window * 1000LL) {
      return kept->second.reply;
    }
  }

  SandboxPlayerState copy = *player;
  ScriptedReply reply = impl.Run([&] { return change(copy); });
  if (IsFailure(reply)) {
    impl.pendingReceipts.clear();
    return reply;
  }
  copy.srl = player->srl;
  if (!impl.Persist({&copy}, {})) {
    impl.pendingReceipts.clear();
    return StorageFailure();
  }
  *player = std::move(copy);
  for (std::string& id : impl.pendingReceipts) impl.receipts.insert(std::move(id));
  impl.pendingReceipts.clear();
  // A new run starts the expedition's road again: the kept replies of the last run's
  // steps are forgotten, so that the same bodies of the next run are new requests (and the
  // return forgets the start).
  static const std::multimap<std::string_view, std::string_view> kForgets{
      {"explore/start", "explore/exit"},
      {"explore/start", "character/reportExplore"},
      {"explore/exit", "explore/start"},
  };
  const auto [first, last] = kForgets.equal_range(request.api);
  for (auto it = first; it != last; ++it) impl.replies.erase(std::make_pair(player->srl, std::string(it->second)));
  if (window > 0) impl.replies[key] = Impl::Kept{digest, reply, now};
  return reply;
}

ScriptedReply SandboxStore::TransactAll(const ChangeAll& change) {
  Impl& impl = *m_pImpl;
  std::lock_guard lock(impl.mutex);
  std::vector<SandboxPlayerState> copy = impl.players;
  const std::int64_t nextSrl = impl.nextSrl;
  ScriptedReply reply = impl.Run([&] { return change(copy); });
  if (IsFailure(reply)) {
    impl.nextSrl = nextSrl;
    impl.pendingReceipts.clear();
    return reply;
  }
  // Only the records that differ are written.
  std::vector<const SandboxPlayerState*> changed;
  std::vector<std::int64_t> removed;
  for (const SandboxPlayerState& p : copy) {
    const SandboxPlayerState* before = impl.FindLocked(p.srl);
    if (before == nullptr || StateToJson(*before) != StateToJson(p)) changed.push_back(&p);
  }
  for (const SandboxPlayerState& p : impl.players) {
    if (std::none_of(copy.begin(), copy.end(), [&](const SandboxPlayerState& q) { return q.srl == p.srl; })) {
      removed.push_back(p.srl);
    }
  }
  if (!impl.Persist(changed, removed)) {
    impl.nextSrl = nextSrl;
    impl.pendingReceipts.clear();
    return StorageFailure();
  }
  impl.players = std::move(copy);
  for (std::string& id : impl.pendingReceipts) impl.receipts.insert(std::move(id));
  impl.pendingReceipts.clear();
  for (const std::int64_t srl : removed) {
    std::erase_if(impl.replies, [srl](const auto& entry) { return entry.first.first == srl; });
  }
  return reply;
}

bool SandboxStore::Edit(std::int64_t playerSrl, const std::function<void(SandboxPlayerState&)>& edit) {
  Impl& impl = *m_pImpl;
  std::lock_guard lock(impl.mutex);
  SandboxPlayerState* player = impl.FindLocked(playerSrl);
  if (player == nullptr) return false;
  SandboxPlayerState copy = *player;
  edit(copy);
  copy.srl = playerSrl;
  if (!impl.Persist({&copy}, {})) return false;
  *player = std::move(copy);
  return true;
}

std::optional<SandboxPlayerState> SandboxStore::Find(std::int64_t playerSrl) const {
  std::lock_guard lock(m_pImpl->mutex);
  const SandboxPlayerState* p = m_pImpl->FindLocked(playerSrl);
  return p != nullptr ? std::optional<SandboxPlayerState>(*p) : std::nullopt;
}

std::optional<SandboxPlayerState> SandboxStore::FindBySession(const std::optional<std::string>& sessId) const {
  if (!sessId || sessId->empty()) return std::nullopt;
  std::lock_guard lock(m_pImpl->mutex);
  for (const SandboxPlayerState& p : m_pImpl->players) {
    if (p.sessId == *sessId) return p;
  }
  return std::nullopt;
}

std::optional<SandboxPlayerState> SandboxStore::FindByChannel(int channelType, const std::string& channelId) const {
  std::lock_guard lock(m_pImpl->mutex);
  for (const SandboxPlayerState& p : m_pImpl->players) {
    if (p.channelType == channelType && p.channelId == channelId) return p;
  }
  return std::nullopt;
}

std::vector<SandboxPlayerState> SandboxStore::Players() const {
  std::lock_guard lock(m_pImpl->mutex);
  return m_pImpl->players;
}

void SandboxStore::ForgetReplies(std::int64_t playerSrl) {
  std::lock_guard lock(m_pImpl->mutex);
  // Only the expedition's road starts again: a purchase or an unlock sent again after the
  // new start still gets its first reply.
  std::erase_if(m_pImpl->replies, [playerSrl](const auto& entry) {
    const std::string& api = entry.first.second;
    return entry.first.first == playerSrl && (api.rfind("explore/", 0) == 0 || api == "character/reportExplore");
  });
}

std::int64_t SandboxStore::TakeNextSrl() {
  std::lock_guard lock(m_pImpl->mutex);
  return m_pImpl->nextSrl++;
}

bool SandboxStore::CreditReceiptOnce(const std::string& transactionId) {
  Impl& impl = *m_pImpl;
  std::lock_guard lock(impl.mutex);
  if (impl.receipts.count(transactionId) != 0) return false;
  if (std::find(impl.pendingReceipts.begin(), impl.pendingReceipts.end(), transactionId) != impl.pendingReceipts.end()) {
    return false;
  }
  impl.pendingReceipts.push_back(transactionId);
  if (!impl.inChange) {
    // Outside a change the receipt is kept at once.
    const bool kept = impl.Persist({}, {});
    if (kept) impl.receipts.insert(transactionId);
    impl.pendingReceipts.clear();
    return kept;
  }
  return true;
}

}  // namespace standin
