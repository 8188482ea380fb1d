// Reading skeleton files: the declarations, and every kind of bad file ending in an error
// that names the file, the line and what was wrong; the resource lookup by plain name.
#include "engine/anim/SkeletonData.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "engine/anim/SkeletonAnimation.h"
#include "engine/anim/SkeletonLibrary.h"
#include "engine/core/EngineCore.h"
#include "support/TestPaths.h"

namespace engine::anim {
namespace {

// Feeds skeleton text to the parser straight from strings, then tests the library that finds such
// text in a folder by plain name. Good input is compared with the parsed bones, slots, skins and
// animations, and bad input with a table of expected messages. The library is a process-wide
// singleton, so its tests share a fixture that resets it and the engine before and after each test
// and points it at a temporary folder. The last test follows a parse error out of a component
// callback, through Engine::Tick, into a LogHub listener.
TEST(SkeletonData, ReadsEveryDeclaration) {
  const auto data = SkeletonData::Parse(R"(# a door
skeleton door
bone root
bone frame root
slot light frame lamp_off
attachment light lamp_on lamp_off
slot sign frame -
skin green light=lamp_on
skin red
animation open 0.5
event open clack 0.5
event open creak 0.125
event open bang 0.125
animation close 0.5
)",
                                        "door.skel");
  EXPECT_EQ(data->GetName(), "door");
  ASSERT_EQ(data->GetBones().size(), 2u);
  // A parent is an index into GetBones(): "frame" names "root", which is bone 0.
  EXPECT_EQ(data->GetBones()[1].parent, 0);
  ASSERT_EQ(data->GetSlots().size(), 2u);
  // The slot line puts lamp_off in first. The attachment line then adds lamp_on and names lamp_off
  // again, which must not give a second entry.
  EXPECT_EQ(data->GetSlots()[0].attachments, (std::vector<std::string>{"lamp_off", "lamp_on"}));
  // An index into the slot's attachments, so 0 is lamp_off.
  EXPECT_EQ(data->GetSlots()[0].setupAttachment, 0);
  // A "-" in place of the attachment name means the slot starts empty, stored as -1.
  EXPECT_EQ(data->GetSlots()[1].setupAttachment, -1);
  EXPECT_NE(data->FindSkin("red"), nullptr);
  EXPECT_EQ(data->GetAnimationDuration("open"), 0.5f);
  // An undeclared animation has duration 0 instead of raising an error.
  EXPECT_EQ(data->GetAnimationDuration("lv_up"), 0.0f);
  const AnimationData* open = data->FindAnimation("open");
  ASSERT_NE(open, nullptr);
  // The clack event sits at 0.5 in an animation 0.5 long, so a key exactly at the end is accepted.
  ASSERT_EQ(open->events.size(), 3u);  // by time, keys at one time in file order
  EXPECT_EQ(open->events[0].name, "creak");
  EXPECT_EQ(open->events[1].name, "bang");
  EXPECT_EQ(open->events[2].name, "clack");
}

TEST(SkeletonData, BadFilesNameTheFileTheLineAndTheFault) {
  struct Case {
    const char* text;
    // A part of the message, so a row may leave out the file name or stop before the end of the
    // text.
    const char* expected;
  };
  const Case cases[] = {
      {"", "door.skel: no \"skeleton <name>\" declaration"},
      {"bone root\n", "door.skel: line 1: the first declaration must be \"skeleton <name>\""},
      {"skeleton\n", "door.skel: line 1: missing member: expected \"skeleton <name>\""},
      {"skeleton door\nskeleton door\n", "line 2: second \"skeleton\" declaration"},
      {"skeleton door\nbone root\nbone arm\n", "line 3: missing member: bone \"arm\" has no parent"},
      {"skeleton door\nbone root base\n", "line 2: the root bone \"root\" has a parent"},
      {"skeleton door\nbone root\nbone arm leg\n", "line 3: unknown bone \"leg\""},
      {"skeleton door\nbone root\nbone root root\n", "line 3: duplicate bone \"root\""},
      {"skeleton door\nslot light root\n", "line 2: unknown bone \"root\""},
      {"skeleton door\nbone root\nslot light\n", "line 3: missing member: expected \"slot <name> <bone>"},
      {"skeleton door\nattachment light lamp\n", "line 2: unknown slot \"light\""},
      {"skeleton door\nbone root\nslot light root\nattachment light\n", "line 4: missing member"},
      {"skeleton door\nskin green light\n", "line 2: bad skin entry \"light\""},
      {"skeleton door\nbone root\nslot light root\nskin green light=\n", "line 4: bad skin entry \"light=\""},
      {"skeleton door\nskin green\nskin green\n", "line 3: duplicate skin \"green\""},
      {"skeleton door\n\n# x\nanimation open\n", "line 4: missing member: expected \"animation <name> <duration>\""},
      {"skeleton door\nanimation open 0.5s\n", "line 2: bad duration \"0.5s\""},
      {"skeleton door\nanimation open -1\n", "line 2: negative duration \"-1\""},
      {"skeleton door\nanimation open inf\n", "line 2: bad duration \"inf\""},
      {"skeleton door\nanimation open nan\n", "line 2: bad duration \"nan\""},
      {"skeleton door\nanimation open 1 2\n", "line 2: unexpected \"2\""},
      {"skeleton door\nanimation open 1\nanimation open 1\n", "line 3: duplicate animation \"open\""},
      {"skeleton door\nevent open bang 0\n", "line 2: event \"bang\" of unknown animation \"open\""},
      {"skeleton door\nanimation open 1\nevent open bang\n", "line 3: missing member"},
      {"skeleton door\nanimation open 1\nevent open bang 1.5\n", "line 3: event \"bang\" at 1.5 s lies past the end"},
      {"skeleton door\nanimation open 1\nevent open bang x\n", "line 3: bad event time \"x\""},
      {"skeleton door\nsprite lamp\n", "line 2: unknown declaration \"sprite\""},
  };
  for (const Case& c : cases) {
    try {
      SkeletonData::Parse(c.text, "door.skel");
      // Reached when Parse returns normally. The failure is not fatal, so the remaining rows still
      // run.
      ADD_FAILURE() << "no error for: " << c.text;
    } catch (const SkeletonError& e) {
      const std::string message = e.what();
      EXPECT_NE(message.find(c.expected), std::string::npos) << "got: " << message;
      // With a start position of 0, rfind can match at index 0 alone, which makes this a test for
      // a prefix.
      EXPECT_EQ(message.rfind("door.skel", 0), 0u) << message;
    }
  }
}

class SkeletonLibraryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Both resets come before SetFolder, so nothing an earlier test left in the singletons is in
    // play when the folder is chosen.
    Engine::Reset();
    SkeletonLibrary::Reset();
    m_dir = testsupport::MakeTempDir("skeletons");
    SkeletonLibrary::Instance().SetFolder(m_dir);
  }
  void TearDown() override {
    SkeletonLibrary::Reset();
    Engine::Reset();
  }
  void Write(const std::string& file, const std::string& text) const {
    // Binary mode keeps "\n" as one byte on every platform. The temporary stream closes at the end
    // of the statement, so the file is complete before a test loads it.
    std::ofstream(m_dir / file, std::ios::binary) << text;
  }
  std::filesystem::path m_dir;
};

TEST_F(SkeletonLibraryTest, LoadsByPlainNameOnceAndRefusesPaths) {
  Write("door.skel", "skeleton door\nanimation open 0.5\n");
  SkeletonLibrary& library = SkeletonLibrary::Instance();
  const SkeletonDataPtr door = library.Load("door");
  // The source name is the file name without its folder, and error messages start with it.
  EXPECT_EQ(door->GetSourceName(), "door.skel");
  EXPECT_EQ(library.Load("door"), door);  // cached
  EXPECT_TRUE(library.Has("door"));
  // For a file that does not exist, Find answers null while Load throws.
  EXPECT_EQ(library.Find("gate"), nullptr);
  EXPECT_THROW(library.Load("gate"), SkeletonError);
  // Refused are the empty name, both kinds of slash, a line break, and two dots in a row even
  // inside a name such as "a..b". Find treats them like missing files and returns null.
  for (const char* name : {"", "..", "../door", "sub/door", "sub\\door", "a..b", "door\n"}) {
    EXPECT_FALSE(SkeletonLibrary::IsPlainName(name)) << name;
    EXPECT_EQ(library.Find(name), nullptr) << name;
    EXPECT_THROW(library.Load(name), SkeletonError) << name;
  }
  EXPECT_TRUE(SkeletonLibrary::IsPlainName("monster_crawler"));
}

TEST_F(SkeletonLibraryTest, ABadFileReachesTheLogHubWhenLoadedInACallback) {
  Write("gate.skel", "skeleton gate\nanimation open\n");
  Write("elevator.skel", "skeleton lift\n");
  // Null from Find means there is no such file. A file that exists but does not parse still
  // throws, here because the animation has no duration.
  EXPECT_THROW(SkeletonLibrary::Instance().Find("gate"), SkeletonError);
  try {
    SkeletonLibrary::Instance().Load("elevator");
    ADD_FAILURE() << "no error";
  } catch (const SkeletonError& e) {
    // The declared name must equal the name asked for, so a renamed file is caught at load time.
    EXPECT_EQ(std::string(e.what()), "elevator.skel: declares skeleton \"lift\", expected \"elevator\"");
  }
  // A scene object whose builder loads the bad file: the error reaches the log hub and
  // the frame goes on.
  std::vector<std::string> reports;
  LogHub::AddListener([&](std::string_view message, std::string_view, LogType type) {
    // The view does not own its text, so the message is copied into a string that lasts past the
    // callback.
    if (type == LogType::Exception) reports.emplace_back(message);
  });
  struct Loader : Component {
    // Load is evaluated as an argument, so when it throws, AddComponent is never entered and no
    // half-made animation is attached.
    void Start() override { GetGameObject().AddComponent<SkeletonAnimation>(SkeletonLibrary::Instance().Load("gate")); }
  };
  GameObject::Create("Gate").AddComponent<Loader>();
  Engine::Tick(1.0f / 64.0f);
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_NE(reports[0].find("gate.skel: line 2: missing member"), std::string::npos) << reports[0];
}

}  // namespace
}  // namespace engine::anim
