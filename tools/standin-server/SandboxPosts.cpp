// The sandbox's mailbox: the posts of the player's state, listed, collected and removed.
// See SandboxPvp.h.

#include <algorithm>
#include <set>
#include <utility>

#include "json/JsonText.h"
#include "standin-server/SandboxPvp.h"
#include "standin-server/SandboxWire.h"

namespace standin {

namespace {

using namespace wire;

constexpr int kFailRule = 1;  // an unknown post, or one that cannot be collected or removed
// SandboxPvp::BattleEnd writes the same number as a literal when it leaves the defender a report,
// so the two must change together.
constexpr int kRaidReport = 3;
constexpr int kDailyReward = 4;
constexpr int kRewardGold = 1;
constexpr int kRewardRuby = 2;

// The shape of "ref" follows the post's type: a raid report gives its stored JSON text parsed back
// into a value, a daily reward gives its refId, and other types leave a default value. A sender
// without a name and a post with rewardType 0 also give default values.
PlainMap PostObject(const SandboxMailState& post) {
  PlainMap object;
  object.Add("srl", post.srl);
  object.Add("type", post.type);
  object.Add("sendUserSrl", post.sendUserSrl);
  object.Add("sendUserName", post.sendUserName.empty() ? PlainValue() : PlainValue(post.sendUserName));
  object.Add("memo", post.memo);
  object.Add("reward", post.rewardType == 0
                           ? PlainValue()
                           : PlainValue(PlainMap{{"type", post.rewardType}, {"refId", post.refId}, {"ref", post.ref}}));
  PlainValue ref;
  if (post.type == kRaidReport) {
    // Report text that does not parse leaves "ref" at its default, and the post is still listed.
    if (std::optional<PlainValue> report = TolvyJson::ReadPlainJson(post.report)) ref = std::move(*report);
  } else if (post.type == kDailyReward) {
    ref = PlainValue(post.refId);
  }
  object.Add("ref", std::move(ref));
  object.Add("regTs", post.sendTs);
  return object;
}

/// {"ret": ret, "global": {"postCnt": n, "onUser": ...}}.
ScriptedReply MailReply(PlainMap ret, const SandboxPlayerState& player, std::optional<PlainMap> onUser = std::nullopt) {
  // The count is taken when the reply is built, so a caller must erase posts before calling this.
  PlainMap global{{"postCnt", static_cast<int>(player.posts.size())}};
  if (onUser) global.Add("onUser", std::move(*onUser));
  PlainMap envelope{{"ret", std::move(ret)}, {"global", std::move(global)}};
  return ScriptedReply::Envelope(TolvyJson::WritePlainJson(PlainValue(std::move(envelope))));
}

}  // namespace

ScriptedReply SandboxPvp::PostGets(Sandbox& sandbox, const ReceivedRequest& request) {
  return sandbox.Store().Transact(request, [](SandboxPlayerState& player) {
    PlainList posts;
    for (const SandboxMailState& post : player.posts) posts.Add(PostObject(post));
    return MailReply(PlainMap{{"posts", std::move(posts)}}, player);
  });
}

// Collecting pays at most one reward and erases the post in the same transaction, so asking again
// for that serial finds nothing and fails instead of paying twice.
ScriptedReply SandboxPvp::PostReward(Sandbox& sandbox, const ReceivedRequest& request) {
  const std::optional<std::int64_t> srl = RequestInt(request, "srl");
  if (!srl) return Fail(kFailBadRequest);
  return sandbox.Store().Transact(request, [&srl](SandboxPlayerState& player) {
    const auto post = std::find_if(player.posts.begin(), player.posts.end(),
                                   [&srl](const SandboxMailState& p) { return p.srl == *srl; });
    // Raid reports leave the mailbox through PostRemoves, which in turn refuses the other types.
    if (post == player.posts.end() || post->type == kRaidReport) return Fail(kFailRule);
    PlainList rewards;
    if (post->rewardType != 0) {
      if (post->rewardType == kRewardGold) {
        player.gold += post->ref;
      } else if (post->rewardType == kRewardRuby) {
        player.ruby += post->ref;
      } else {
        // This return comes before any change, so a post with another reward type stays in the
        // mailbox.
        return Fail(kFailRule);
      }
      // The reward is copied out before the erase below, which invalidates `post`.
      rewards.Add(PlainMap{{"type", post->rewardType}, {"refId", post->refId}, {"ref", post->ref}});
    }
    player.posts.erase(post);
    return MailReply(PlainMap{{"rewards", std::move(rewards)}}, player,
                     PlainMap{{"gold", player.gold}, {"ruby", player.ruby}});
  });
}

ScriptedReply SandboxPvp::PostRemoves(Sandbox& sandbox, const ReceivedRequest& request) {
  const std::optional<PlainMap> map = RequestMap(request);
  // `srls` points into `map`, so `map` has to live until the transaction has run.
  const PlainValue* srls = map ? map->Find("srls") : nullptr;
  if (srls == nullptr || !srls->IsList() || !srls->GetList()) return Fail(kFailBadRequest);
  return sandbox.Store().Transact(request, [srls](SandboxPlayerState& player) {
    // Serials are gathered first and erased after the loop. One bad entry thus fails the request
    // with the mailbox untouched, and a serial named twice counts once.
    std::set<std::int64_t> gone;
    for (const PlainValue& value : *srls->GetList()) {
      const std::optional<std::int64_t> srl = value.GetInteger();
      // An entry that is not an integer is treated like an unknown post and takes the failure
      // below.
      const auto post = srl ? std::find_if(player.posts.begin(), player.posts.end(),
                                           [&srl](const SandboxMailState& p) { return p.srl == *srl; })
                            : player.posts.end();
      if (post == player.posts.end() || post->type != kRaidReport) return Fail(kFailRule);
      gone.insert(*srl);
    }
    std::erase_if(player.posts, [&gone](const SandboxMailState& p) { return gone.count(p.srl) != 0; });
    return MailReply(PlainMap{}, player);
  });
}

}  // namespace standin
