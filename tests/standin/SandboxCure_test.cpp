// The sandbox's mutant answers: a waiting mutant put into the cure room, its step finished
// for rubies or refused while it runs, the cured mutant made a waiting citizen, and waiting
// mutants let go.

#include <gtest/gtest.h>

#include <string>

#include "platform/Clock.h"
#include "standin-server/Sandbox.h"
#include "standin-server/SandboxLobby.h"
#include "standin/SandboxRequests.h"

namespace {

using standintest::Post;

// Follows one mutant, 10013, from waiting to cured, and checks who may be sent away. Requests go
// straight to the lobby handlers, and the stored player is read back after them. The cure depends
// on time and order: the mutant must enter the room before a step can be asked for, and a manual
// clock decides whether the 60 s step is over.
class SandboxCureTest : public ::testing::Test {
 protected:
  static constexpr std::int64_t kNow = 1'800'000'000;
  void SetUp() override {
    m_pClock = &platform::InstallManualClock(kNow * 1000);
    ASSERT_EQ(standintest::AddRin(m_kSandbox), 1001);
  }
  // The manual clock is shared by the whole process and must not stay in place for later tests.
  void TearDown() override { platform::Clock::Reset(); }
  // Dereferences the lookup, so it may be used just while 10013 is still in the shelter. The test
  // that removes it asks Shelter() instead and compares with null.
  standin::SandboxCitizenState Mutant() const { return *Shelter().FindCitizen(10013); }
  standin::SandboxPlayerState Shelter() const { return *m_kSandbox.Store().Find(1001); }
  platform::ManualClock* m_pClock = nullptr;
  standin::Sandbox m_kSandbox;
  standin::SandboxLobby m_kLobby{m_kSandbox};
};

TEST_F(SandboxCureTest, AMutantIsCuredInTheCureRoomAndBecomesAWaitingCitizen) {
  const std::string cure = R"({"characterSrl":10013,"isAccel":false,"isDirect":false})";
  const std::string accel = R"({"characterSrl":10013,"isAccel":true,"isDirect":false})";
  const std::string change = R"({"characterSrl":10013,"isDirect":false})";
  EXPECT_EQ(m_kLobby.ProcCure(Post("shelterFloor/procCure", cure)).envelope, R"({"err":{"type":98}})")
      << "not in a slot yet";
  m_kLobby.Entry(Post("shelterFloor/entry", R"({"id":3,"slot":1,"characterSrl":10013,"isSelectSlot":true})"));
  EXPECT_EQ(Mutant().floorId, 3);
  m_pClock->Advance(59'000);
  // 59 of the 60 s have passed, the last whole second at which the step must still be refused.
  EXPECT_EQ(m_kLobby.ProcCure(Post("shelterFloor/procCure", cure)).envelope, R"({"err":{"type":1}})")
      << "the 60 s step still runs";
  EXPECT_EQ(m_kLobby.ProcCureOkAndExit(Post("shelterFloor/procCureOkAndExit", change)).envelope,
            R"({"err":{"type":1}})");
  // One second left: one ruby of the ten.
  EXPECT_EQ(m_kLobby.ProcCure(Post("shelterFloor/procCure", accel)).envelope,
            R"({"ret":{"character":{"cureCnt":1,"shelterRoomTaskStartTs":1800000059}},"global":{"onUser":{"ruby":9}}})");
  // The same request again is the same action: the first reply, no ruby spent.
  EXPECT_EQ(m_kLobby.ProcCure(Post("shelterFloor/procCure", accel)).envelope,
            R"({"ret":{"character":{"cureCnt":1,"shelterRoomTaskStartTs":1800000059}},"global":{"onUser":{"ruby":9}}})");
  // Two identical accelerations went out, but 10 - 1 = 9 shows one payment.
  EXPECT_EQ(Shelter().ruby, 9);
  // Moves on far enough that the same body is taken as a new request and not answered with the
  // stored reply.
  m_pClock->Advance(60'000);
  EXPECT_EQ(m_kLobby.ProcCure(Post("shelterFloor/procCure", accel)).envelope, R"({"err":{"type":1}})") << "cured";
  const std::string citizen = m_kLobby.ProcCureOkAndExit(Post("shelterFloor/procCureOkAndExit", change)).envelope;
  EXPECT_NE(citizen.find(R"("character":{"rareType":1,"grade":2,)"), std::string::npos) << citizen;
  EXPECT_EQ(Mutant().grade, 2);
  EXPECT_FALSE(Mutant().isInside);
  EXPECT_EQ(Mutant().floorId, 0);
  m_pClock->Advance(600'000);
  // The mutant is now a citizen outside the room, so this is type 98, not the type 1 of a running
  // step.
  EXPECT_EQ(m_kLobby.ProcCureOkAndExit(Post("shelterFloor/procCureOkAndExit", change)).envelope,
            R"({"err":{"type":98}})");
}

TEST_F(SandboxCureTest, OnlyWaitingMutantsAreLetGo) {
  EXPECT_EQ(m_kLobby.RemoveCharacter(Post("character/remove", R"({"srls":[10011],"type":3})")).envelope,
            R"({"err":{"type":98}})")
      << "a citizen inside";
  EXPECT_NE(Shelter().FindCitizen(10011), nullptr);
  EXPECT_EQ(m_kLobby.RemoveCharacter(Post("character/remove", R"({"srls":[10013],"type":3})")).envelope,
            R"({"ret":{}})");
  EXPECT_EQ(Shelter().FindCitizen(10013), nullptr);
  // This has to come before the last case: with 10012 gone, 10011 is the last citizen inside.
  EXPECT_EQ(m_kLobby.RemoveCharacter(Post("character/remove", R"({"srls":[10012],"type":1})")).envelope,
            R"({"ret":{},"global":{"onUser":{"banishPoint":102}}})")
      << "a citizen inside is banished for its points (80 + 22)";
  EXPECT_EQ(Shelter().FindCitizen(10012), nullptr);
  EXPECT_EQ(m_kLobby.RemoveCharacter(Post("character/remove", R"({"srls":[10011],"type":5})")).envelope,
            R"({"err":{"type":1}})")
      << "not the last citizen inside";
  EXPECT_NE(Shelter().FindCitizen(10011), nullptr);
}

}  // namespace
