// Scripted replies from a text file: the line forms, their errors, and the replies on the wire.
#include <gtest/gtest.h>

#include <string>

#include "StandinHarness.h"
#include "standin-server/StandinScript.h"

namespace {

using standin::ParseReplyScript;
using standin::ScriptedReply;
using standin::StandinError;

TEST(StandinScriptTest, EachLineFormGivesItsReply) {
  // Of the eight lines, the comment and the blank one give no entry, which leaves six replies. The
  // text mixes both line endings and its last line has none.
  const auto replies = ParseReplyScript(
      "# comment\r\n"
      "\n"
      "login envelope {\"err\":{\"type\":3}}\r\n"
      "login raw 503 not hex at all\n"
      "pvp/match raw 200\n"
      "getClientSync status 500\n"
      "regist delay 1.5 {\"ret\":{}}\n"
      "login cut 10 {\"ret\":{\"a\":1}}");
  ASSERT_EQ(replies.size(), 6u);
  EXPECT_EQ(replies[0].first, "login");
  EXPECT_EQ(replies[0].second.envelope, R"({"err":{"type":3}})");
  // An unset rawBody marks an envelope, whose text is encrypted before it is sent. A set one goes
  // out as it stands.
  EXPECT_FALSE(replies[0].second.rawBody);
  EXPECT_EQ(replies[1].second.status, 503);
  // Everything after the status is the body, with its spaces kept.
  EXPECT_EQ(replies[1].second.rawBody, "not hex at all");
  EXPECT_EQ(replies[2].first, "pvp/match");
  // Without a body the field is set but empty, which differs from the unset field of an envelope.
  EXPECT_EQ(replies[2].second.rawBody, "");
  EXPECT_EQ(replies[3].second.status, 500);
  EXPECT_EQ(replies[3].second.rawBody, "");
  EXPECT_EQ(replies[4].second.delaySeconds, 1.5);
  EXPECT_EQ(replies[4].second.envelope, R"({"ret":{}})");
  EXPECT_EQ(replies[5].second.cutAfter, 10u);
}

TEST(StandinScriptTest, ALineOffTheFormNamesItsLine) {
  const struct {
    const char* text;
    const char* expected;
  } cases[] = {
      {"login envelope\n", "line 1: an envelope needs its JSON"},
      {"# ok\nlogin raw 99 body\n", "line 2: bad status '99'"},
      {"login status 600\n", "bad status '600'"},
      {"login status 500 body\n", "takes no body"},
      {"login delay -1 {}\n", "bad delay '-1'"},
      {"login delay soon {}\n", "bad delay 'soon'"},
      {"login cut ten {}\n", "bad byte count 'ten'"},
      {"login cut 5\n", "a cut reply needs its JSON"},
      {"login drop\n", "unknown reply kind 'drop'"},
      {"login\n", "unknown reply kind ''"},
  };
  for (const auto& c : cases) {
    try {
      ParseReplyScript(c.text);
      // Reached only when the parser accepted the text. An exception of another type is not caught
      // here and fails the test as well.
      ADD_FAILURE() << "no error for " << c.text;
    } catch (const StandinError& e) {
      EXPECT_NE(std::string(e.what()).find(c.expected), std::string::npos) << e.what();
    }
  }
}

using StandinScriptWireTest = standintest::StandinHarness;

TEST_F(StandinScriptWireTest, ScriptedRepliesReachTheClientInFileOrder) {
  // All three lines name the api "a", so they form one queue, and each post below takes the next
  // reply from it.
  standin::LoadReplyScript(*m_pServer,
                           "a envelope {\"ret\":{\"n\":1}}\n"
                           "a raw 503 oops\n"
                           "a cut 8 {\"ret\":{\"n\":2}}\n");
  const auto first = Post("open", "a", {{"p", standintest::Payload("{}")}});
  EXPECT_EQ(standintest::Open(first->GetBody()), R"({"ret":{"n":1}})");
  const auto raw = Post("open", "a", {{"p", standintest::Payload("{}")}});
  EXPECT_EQ(raw->GetStatusCode(), 503);
  // A raw body is not encrypted, so it is compared directly and not through Open.
  EXPECT_EQ(raw->GetBody(), "oops");
  // The body stops after 8 of its declared bytes: the transfer fails.
  const auto cut = Post("open", "a", {{"p", standintest::Payload("{}")}});
  EXPECT_NE(cut->GetErrorText(), "");
  // The client may hold fewer than 8 bytes when the connection ends, so only the upper bound is
  // certain.
  EXPECT_LE(cut->GetBody().size(), 8u);
  // Then the default reply.
  EXPECT_EQ(standintest::Open(Post("open", "a", {{"p", standintest::Payload("{}")}})->GetBody()), R"({"ret":{}})");
}

}  // namespace
