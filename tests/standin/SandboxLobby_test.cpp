// The sandbox's lobby: the shelter kept from the login reply, the slot answers with the
// refusal of a taken slot, and the record's double-send mark.

#include "standin-server/SandboxLobby.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/Clock.h"
#include "standin/SandboxRequests.h"

namespace {

using standintest::Post;

// Drives the lobby's slot moves, gold production and request record against one sandbox player.
// Requests go to m_kLobby, which changes the state held in m_kSandbox, and Shelter reads that
// state back; the record test calls the sandbox directly. Steps within a test depend on the
// earlier ones. The fixture installs no manual clock, so a test that needs fixed times must
// install and reset its own.
class SandboxLobbyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The tests use 1001 and citizen numbers such as 10011 literally, so another player number
    // must stop them here.
    ASSERT_EQ(standintest::AddRin(m_kSandbox), 1001);
  }
  // Hands out a copy: a result kept in a variable doesn't follow later requests and has to be
  // fetched again.
  std::optional<standin::SandboxPlayerState> Shelter() const { return m_kSandbox.Store().Find(1001); }
  standin::Sandbox m_kSandbox;
  standin::SandboxLobby m_kLobby{m_kSandbox};
};

TEST_F(SandboxLobbyTest, KeepsTheShelterOfTheLoginReplyAndMovesCitizensBetweenSlots) {
  std::optional<standin::SandboxPlayerState> shelter = Shelter();
  ASSERT_TRUE(shelter.has_value());
  EXPECT_EQ(shelter->floors.size(), 4u);
  ASSERT_NE(shelter->FindCitizen(10011), nullptr);
  EXPECT_EQ(shelter->FindCitizen(10011)->floorId, 2);
  EXPECT_EQ(shelter->FindCitizen(10011)->slot, 1);

  // The citizen moves straight from floor 2 to floor 1, with no exit in between.
  const standin::ScriptedReply entry =
      m_kLobby.Entry(Post("shelterFloor/entry", R"({"id":1,"slot":1,"characterSrl":10011,"isSelectSlot":true})", "s1"));
  EXPECT_NE(entry.envelope.find(R"("onEntryCharacter":{"srl":10011,"data":{"shelterFloorId":1,"shelterRoomSlot":1,)"),
            std::string::npos)
      << entry.envelope;
  // The same slot for another citizen is refused.
  const standin::ScriptedReply taken =
      m_kLobby.Entry(Post("shelterFloor/entry", R"({"id":1,"slot":1,"characterSrl":10012,"isSelectSlot":true})", "s1"));
  EXPECT_EQ(taken.envelope, R"({"err":{"type":2}})");
  // A floor that is not open, an unknown session.
  EXPECT_EQ(m_kLobby.Entry(Post("shelterFloor/entry", R"({"id":5,"slot":1,"characterSrl":10012})", "s1")).envelope,
            R"({"err":{"type":98}})");
  EXPECT_EQ(m_kLobby.Entry(Post("shelterFloor/entry", R"({"id":1,"slot":2,"characterSrl":10012})", "x")).envelope,
            R"({"err":{"type":94}})");
  shelter = Shelter();
  EXPECT_EQ(shelter->FindCitizen(10011)->floorId, 1);
  // Floor 0 means on no floor: none of the three refused entries may have placed 10012.
  EXPECT_EQ(shelter->FindCitizen(10012)->floorId, 0);

  const standin::ScriptedReply exit = m_kLobby.Exit(Post("shelterFloor/exit", R"({"isDirect":false,"characterSrl":10011})", "s1"));
  // Compared only up to the start time, whose value isn't fixed without a manual clock.
  EXPECT_NE(exit.envelope.find(R"({"ret":{"onCharacter":{"shelterRoomTaskStartTs":)"), std::string::npos);
  EXPECT_EQ(Shelter()->FindCitizen(10011)->floorId, 0);

  // The waiting mutant comes inside.
  EXPECT_FALSE(Shelter()->FindCitizen(10013)->isInside);
  EXPECT_EQ(m_kLobby.ConvertInside(Post("character/convertInside", R"({"srl":10013})", "s1")).envelope, R"({"ret":{}})");
  EXPECT_TRUE(Shelter()->FindCitizen(10013)->isInside);
}

TEST_F(SandboxLobbyTest, ProductionPaysTheOpenProductionRoomsOnceItsIntervalHasPassed) {
  platform::ManualClock& clock = platform::InstallManualClock(1'800'000'000'000);
  // The login reply's last collection lies an hour back: the first one is due.
  EXPECT_EQ(m_kLobby.ProcProduction(Post("shelterFloor/procProduction", "{}", "s1")).envelope,
            R"({"ret":{},"global":{"onUser":{"gold":1050,"lastProductTs":1800000000,"productCnt":1}}})");
  EXPECT_EQ(Shelter()->gold, 1050);
  // The next waits 120 s.
  clock.Advance(119'000);
  // A refusal must leave lastProductTs alone. If it restarted the wait, the request one second
  // later would be refused too.
  EXPECT_EQ(m_kLobby.ProcProduction(Post("shelterFloor/procProduction", "{}", "s1")).envelope,
            R"({"err":{"type":1}})");
  clock.Advance(1'000);
  // 119 s + 1 s is exactly 120 s, so the limit itself already counts as due. Gold rises by another
  // 50, from 1050 to 1100.
  EXPECT_EQ(m_kLobby.ProcProduction(Post("shelterFloor/procProduction", "{}", "s1")).envelope,
            R"({"ret":{},"global":{"onUser":{"gold":1100,"lastProductTs":1800000120,"productCnt":2}}})");
  EXPECT_EQ(m_kLobby.ProcProduction(Post("shelterFloor/procProduction", "{}", "x")).envelope, R"({"err":{"type":94}})");
  // The fixture has no TearDown to do this. The checks above are all EXPECT, which don't leave the
  // test early, so this line is reached even when one fails.
  platform::Clock::Reset();
}

TEST_F(SandboxLobbyTest, TheRecordMarksTheSameBodyToTheSamePathWithinASecond) {
  m_kSandbox.Record(Post("shelterFloor/exit", R"({"isDirect":false,"characterSrl":1})", "s1"));
  m_kSandbox.Record(Post("shelterFloor/exit", R"({"isDirect":false,"characterSrl":2})", "s1"));
  // Same body as the first post but another path, while the second post has the same path but
  // another body; neither counts as a repeat.
  m_kSandbox.Record(Post("shelterFloor/entry", R"({"isDirect":false,"characterSrl":1})", "s1"));
  EXPECT_TRUE(m_kSandbox.DoubleSends().empty());
  // Repeats the first post with two others in between, so comparing with the latest post alone
  // wouldn't find it.
  m_kSandbox.Record(Post("shelterFloor/exit", R"({"isDirect":false,"characterSrl":1})", "s1"));
  ASSERT_EQ(m_kSandbox.DoubleSends().size(), 1u);
  EXPECT_EQ(m_kSandbox.DoubleSends()[0].api, "shelterFloor/exit");
  // The repeat is marked but still kept among the posts.
  EXPECT_EQ(m_kSandbox.Posts().size(), 4u);
}

}  // namespace
