// The mailbox: posts read from "post/gets", a received post applying its reward list and
// leaving the list, and the counters that the receive and delete acknowledgements lower.

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "data/RewardManager.h"
#include "data/StorageManager.h"
#include "json/JsonObject.h"
#include "json/JsonRead.h"
#include "json/PlainValue.h"

namespace {

using StorageType = StorageManager::StorageType;

// Turns a reply literal into the JSON object that the mailbox parsers take. RequireObject stands
// between the parser and the tests, so a literal has to have an object at its root.
TolvyJson::JsonObjectCollectionPtr Ret(const std::string& json) {
  return TolvyJson::RequireObject(TolvyJson::JsonTextParser::Parse(json));
}

/// A post element with every member.
std::string Post(int srl, int type, const std::string& ref = "null", const std::string& reward = "null") {
  // `ref` and `reward` are pasted in as raw JSON, so the caller brings the quotes: "3" becomes the
  // number 3, R"("5")" becomes the string "5", and the defaults become null. The sender serial is
  // sent as the text "12" on purpose, to be read back as a number.
  return R"({"srl":)" + std::to_string(srl) + R"(,"type":)" + std::to_string(type) +
         R"(,"sendUserSrl":"12","sendUserName":"Ren","memo":"hello","reward":)" + reward + R"(,"ref":)" + ref +
         R"(,"regTs":1700000000})";
}

// Both managers are process-wide singletons, and receiving a post writes to both of them. They are
// destroyed before and after a test, so neither posts nor queued rewards leak into the next one.
class MailboxTest : public ::testing::Test {
 protected:
  void SetUp() override {
    StorageManager::Destroy();
    RewardManager::Destroy();
  }
  void TearDown() override {
    StorageManager::Destroy();
    RewardManager::Destroy();
  }

  static StorageManager& Mail() { return StorageManager::GetInst(); }
  // Joins the posts into one "posts" array, with a comma before all but the first, and sends it
  // through the real parser. Errors are not caught here, so a test can expect them.
  static void Fetch(const std::vector<std::string>& posts) {
    std::string json = R"({"posts":[)";
    for (std::size_t i = 0; i < posts.size(); ++i) json += (i ? "," : "") + posts[i];
    Mail().ParseGetStorageData(*Ret(json + "]}"));
  }
  // Serials come in list order, so comparing them checks order as well as membership.
  static std::vector<int> Serials() {
    std::vector<int> serials;
    for (const auto& post : Mail().m_lStorageDataList) serials.push_back(post->m_iId);
    return serials;
  }
};

TEST_F(MailboxTest, PostsReadEveryMemberAndTheirRefByType) {
  // Posts 3 and 4 give the day once as a number and once as quoted text; post 6 has a numeric
  // sender and null texts.
  Fetch({Post(1, 1, R"({"isWin":true})", R"({"type":1,"refId":0,"ref":300})"), Post(2, 3, R"({"isWin":true,"log":[1]})"),
         Post(3, 4, "3"), Post(4, 4, R"("5")"), Post(5, 5),
         R"({"srl":6,"type":2,"sendUserSrl":0,"sendUserName":null,"memo":null,"reward":null,"ref":null,"regTs":9})"});
  ASSERT_EQ(Serials(), (std::vector<int>{1, 2, 3, 4, 5, 6}));
  const auto& posts = Mail().m_lStorageDataList;

  EXPECT_EQ(posts[0]->m_iStorageType, static_cast<int>(StorageType::Message));
  EXPECT_EQ(posts[0]->m_iSendUserSrl, 12);
  EXPECT_EQ(posts[0]->m_strSendUserName, "Ren");
  EXPECT_EQ(posts[0]->m_strMemo, "hello");
  EXPECT_EQ(posts[0]->m_iRegTs, 1700000000);
  ASSERT_NE(posts[0]->m_jReward, nullptr);
  EXPECT_EQ(TolvyJson::ReadInt(*posts[0]->m_jReward, "ref"), 300);
  // This post did send {"isWin":true} as its ref, so the null comes from its type 1 and not from
  // absent data.
  EXPECT_EQ(posts[0]->m_jRef, nullptr) << "a message keeps no ref object";

  ASSERT_NE(posts[1]->m_jRef, nullptr);
  EXPECT_TRUE(TolvyJson::ReadBool(*posts[1]->m_jRef, "isWin"));
  EXPECT_NE(posts[1]->m_jRef->Item("log"), nullptr);

  ASSERT_NE(posts[2]->m_jRef, nullptr);
  // For type 4 the bare value 3 is wrapped into an object under "day", so readers get an object
  // here as they do for a raid result.
  EXPECT_EQ(posts[2]->m_jRef->ToString(), R"({"day":3})");
  EXPECT_EQ(TolvyJson::ReadInt(*posts[3]->m_jRef, "day"), 5);
  EXPECT_EQ(posts[4]->m_jRef, nullptr);

  // A null name or memo becomes an empty string instead of an error.
  EXPECT_EQ(posts[5]->m_strSendUserName, "");
  EXPECT_EQ(posts[5]->m_strMemo, "");
  EXPECT_EQ(posts[5]->m_jReward, nullptr);

  // A raid result whose ref is no object keeps no ref object.
  Fetch({Post(7, 3, "7")});
  EXPECT_EQ(Mail().m_lStorageDataList[0]->m_jRef, nullptr);
}

TEST_F(MailboxTest, FetchReplacesTheListAndABadPostKeepsThePostsBeforeIt) {
  Fetch({Post(1, 1), Post(2, 1)});
  Fetch({Post(3, 1)});
  EXPECT_EQ(Serials(), std::vector<int>{3});

  // A ref that is absent fails, although a ref that is null is accepted. The last two rows break
  // the serial with text that is no number and the time with null.
  const std::vector<std::string> bad{
      R"({"srl":9,"type":1,"sendUserSrl":0,"sendUserName":null,"memo":null,"reward":null,"regTs":0})",  // no ref
      Post(9, 4, R"("three")"),   // daily reward day not an integer
      Post(9, 4, "2.5"),
      R"({"srl":"x","type":1,"sendUserSrl":0,"sendUserName":null,"memo":null,"reward":null,"ref":null,"regTs":0})",
      R"({"srl":9,"type":1,"sendUserSrl":0,"sendUserName":null,"memo":null,"reward":null,"ref":null,"regTs":null})",
  };
  for (const std::string& post : bad) {
    SCOPED_TRACE(post);
    EXPECT_THROW(Fetch({Post(4, 1), post, Post(5, 1)}), std::runtime_error);
    // Post 4 was stored before the bad one stopped the parse, and post 5 was not reached. Nothing
    // of the previous fetch is left, so the old list is dropped before the posts are read.
    EXPECT_EQ(Serials(), std::vector<int>{4});
  }
  EXPECT_THROW(Mail().ParseGetStorageData(*Ret("{}")), std::runtime_error);
}

TEST_F(MailboxTest, ReceivingRemovesExactlyThatPostAndQueuesItsRewards) {
  Fetch({Post(1, 1), Post(2, 5), Post(3, 1)});
  Mail().m_iOldStorageCount = 3;
  // The reply holds just the rewards; the serial of the received post comes from the request
  // parameters in the second argument.
  Mail().ParseRewardStorageData(Ret(R"({"rewards":[{"type":2,"refId":0,"ref":50}]})"), {{"srl", 2}});
  EXPECT_EQ(Serials(), (std::vector<int>{1, 3}));
  EXPECT_EQ(Mail().m_iOldStorageCount, 2);
  ASSERT_EQ(RewardManager::GetInst().m_lParseRewardDataList.size(), 1u);
  EXPECT_EQ(RewardManager::GetInst().m_lParseRewardDataList[0]->m_strRef, "50");

  // A serial the list lacks applies no reward and still lowers the counter.
  Mail().ParseRewardStorageData(Ret(R"({"rewards":[]})"), {{"srl", 8}});
  // Even a null reply is accepted when the serial is not in the list. These two calls lower the
  // counter by one each, from 2 to 0.
  Mail().ParseRewardStorageData(nullptr, {{"srl", 9}});
  EXPECT_EQ(Serials(), (std::vector<int>{1, 3}));
  EXPECT_EQ(Mail().m_iOldStorageCount, 0);
  EXPECT_EQ(RewardManager::GetInst().m_lParseRewardDataList.size(), 1u);
}

TEST_F(MailboxTest, ReceivingAFoundPostWithoutItsRewardListKeepsThePost) {
  Fetch({Post(1, 1)});
  Mail().m_iOldStorageCount = 1;
  // The reward list is read before the post is removed and the counter lowered, so a failure
  // leaves both as they were. The next call fails in the same way with no serial in the request.
  EXPECT_THROW(Mail().ParseRewardStorageData(Ret("{}"), {{"srl", 1}}), std::runtime_error);
  EXPECT_THROW(Mail().ParseRewardStorageData(Ret("{}"), {}), std::runtime_error);
  EXPECT_EQ(Serials(), std::vector<int>{1});
  EXPECT_EQ(Mail().m_iOldStorageCount, 1);
}

TEST_F(MailboxTest, DeleteAcknowledgementLowersTheCounterByTheQueuedSerials) {
  Mail().m_iOldStorageCount = 5;
  // The acknowledgement takes no reply, so the amount comes from this queue: 5 - 2 = 3. The queue
  // is emptied afterwards, which is why a second acknowledgement lowers nothing.
  Mail().m_lDeleteStorageIdList = {4, 7};
  Mail().ParseDeleteStorageData();
  EXPECT_EQ(Mail().m_iOldStorageCount, 3);
  EXPECT_TRUE(Mail().m_lDeleteStorageIdList.empty());
  Mail().ParseDeleteStorageData();
  EXPECT_EQ(Mail().m_iOldStorageCount, 3);
}

}  // namespace
