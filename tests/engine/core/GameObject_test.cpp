// Objects: finding, templates, destroy timing, checked handles, transforms, components.

#include <cmath>
#include <string>
#include <vector>

#include "CoreTestSupport.h"

namespace coretest {
namespace {

using engine::GameObject;
using engine::Ref;

// Builds a small tree before each test, so lookups, destruction, transforms and reparenting are
// checked against known places. Creation order sets sibling order: under Dialog, Confirm has index
// 0 and Error index 1, and tests count on that. The raw pointers are not cleared when a test
// destroys an object, so a test that must see an object die takes a Ref to it first.
class GameObjectTest : public CoreTest {
 protected:
  // Canvas
  //   Dialog
  //     Confirm
  //     Error (inactive)
  //   Label
  void SetUp() override {
    CoreTest::SetUp();
    root = &GameObject::Create("Canvas");
    panel = &GameObject::Create("Dialog", root);
    ok = &GameObject::Create("Confirm", panel);
    error = &GameObject::Create("Error", panel);
    // Its parents stay active, so Error is the one object in the tree that a search skipping
    // inactive objects has to miss.
    error->SetActive(false);
    label = &GameObject::Create("Label", root);
  }

 public:
  // Public because the table in FindsByNameAndPath forms pointers to these members through
  // GameObjectTest itself, which C++ does not allow a derived test class to do with protected
  // members.
  GameObject* root = nullptr;
  GameObject* panel = nullptr;
  GameObject* ok = nullptr;
  GameObject* error = nullptr;
  GameObject* label = nullptr;
};

TEST_F(GameObjectTest, FindsByNameAndPath) {
  struct Case {
    const char* query;
    // Null means the query must find nothing; otherwise it picks the fixture field holding the
    // expected object.
    GameObject* GameObjectTest::*expected;
    bool includeInactive;
  };
  // A leading slash is optional and a bare name matches at any depth, but an empty segment or an
  // empty query matches nothing.
  const std::vector<Case> cases = {
      {"Canvas/Dialog/Confirm", &GameObjectTest::ok, false},
      {"/Canvas/Dialog/Confirm", &GameObjectTest::ok, false},
      {"Confirm", &GameObjectTest::ok, false},
      {"Canvas", &GameObjectTest::root, false},
      {"Label", &GameObjectTest::label, false},
      {"Canvas/Dialog/Error", nullptr, false},  // inactive objects are not found
      {"Error", nullptr, false},
      {"Canvas/Dialog/Error", &GameObjectTest::error, true},
      {"Error", &GameObjectTest::error, true},
      {"Dialog/Confirm", nullptr, false},  // a path starts at a root
      {"Canvas//Confirm", nullptr, false},
      {"", nullptr, false},
      {"Nothing", nullptr, true},
  };
  for (const Case& c : cases) {
    // A null member pointer must not be applied to an object, so it is turned into a null
    // GameObject first.
    GameObject* expected = c.expected != nullptr ? this->*c.expected : nullptr;
    GameObject* found = c.includeInactive ? GameObject::FindIncludingInactive(c.query) : GameObject::Find(c.query);
    EXPECT_EQ(found, expected) << c.query;
  }
  EXPECT_EQ(root->FindChild("Dialog/Error"), error);  // relative finds include inactive
  EXPECT_EQ(panel->FindChild("Confirm"), ok);
  // Label is a sibling of Dialog, not below it, so a search relative to Dialog must not reach it.
  EXPECT_EQ(panel->FindChild("Label"), nullptr);
  EXPECT_EQ(root->GetTransform().Find("Dialog/Confirm"), &ok->GetTransform());
  EXPECT_EQ(&panel->GetChild(1), error);
  // Dialog has two children, so 2 is the first index past the end, and it throws instead of
  // returning null.
  EXPECT_THROW(panel->GetChild(2), std::out_of_range);
  EXPECT_EQ(ok->GetPath(), "Canvas/Dialog/Confirm");
  EXPECT_EQ(error->GetSiblingIndex(), 1u);
  error->SetSiblingIndex(0);
  EXPECT_EQ(&panel->GetChild(0), error);
}

// Copies target when Awake runs, so a test can tell whether the wiring was finished by then or
// came later.
class Wired : public engine::Component {
 public:
  void Awake() override { targetAtAwake = target; }
  GameObject* target = nullptr;
  GameObject* targetAtAwake = nullptr;
};

TEST_F(GameObjectTest, PrefabClonesAreNamedAndWiredBeforeAwake) {
  // The builder sets target only after AddComponent has returned. Had Awake run inside
  // AddComponent, as it does for a component added to a plain active object, targetAtAwake would
  // be null; Instantiate has to hold Awake back until the builder is done.
  const engine::Prefab prefab("ListRow", [](GameObject& r) {
    auto& w = r.AddComponent<Wired>();
    GameObject& icon = GameObject::Create("Icon", &r);
    w.target = &icon;  // wiring after AddComponent, as a scene file would
  });
  GameObject& a = engine::Instantiate(prefab, panel);
  GameObject& b = prefab.Instantiate();
  EXPECT_EQ(a.GetName(), "ListRow(Clone)");
  EXPECT_EQ(a.GetParent(), panel);
  EXPECT_EQ(b.GetParent(), nullptr);
  EXPECT_EQ(GameObject::Find("Canvas/Dialog/ListRow(Clone)/Icon"), a.FindChild("Icon"));
  const Wired* wired = a.GetComponent<Wired>();
  ASSERT_NE(wired, nullptr);
  if (wired == nullptr) return;
  EXPECT_TRUE(wired->IsAwake());
  EXPECT_EQ(wired->targetAtAwake, a.FindChild("Icon"));
  // The builder runs once per Instantiate, so each clone gets an Icon of its own.
  EXPECT_NE(a.FindChild("Icon"), b.FindChild("Icon"));
}

TEST_F(GameObjectTest, DestroyIsDeferredAndDestroyImmediateIsNot) {
  auto& rec = ok->AddComponent<Recorder>("ok");
  // Taken while the objects live: after the Tick, only these can show that the object, its
  // component and its parent are gone, since the raw pointers keep their old values.
  Ref<GameObject> okRef(ok);
  Ref<Recorder> recRef(rec);
  Ref<GameObject> panelRef(panel);
  Take();
  engine::Destroy(*panel);
  EXPECT_TRUE(okRef);
  EXPECT_TRUE(panel->IsDestroyRequested());
  EXPECT_EQ(GameObject::Find("Canvas/Dialog/Confirm"), ok);  // still there this frame
  Tick();
  EXPECT_FALSE(panelRef);
  EXPECT_FALSE(okRef);  // children go with their parent
  EXPECT_FALSE(recRef);
  EXPECT_EQ(GameObject::Find("Confirm"), nullptr);
  // Canvas had Dialog and Label; only Label is left.
  EXPECT_EQ(root->GetChildCount(), 1u);
  std::vector<std::string> journal = Take();
  EXPECT_EQ(journal.back(), "ok.OnDestroy");
  // Going through a Ref whose component has died throws rather than touching freed memory.
  EXPECT_THROW(recRef->Label(), engine::NullRefError);

  Ref<GameObject> labelRef(label);
  engine::DestroyImmediate(*label);
  EXPECT_FALSE(labelRef);
  EXPECT_EQ(root->GetChildCount(), 0u);
  engine::Destroy(*label);  // destroying a dead object again is harmless
  Tick();
}

TEST_F(GameObjectTest, ComponentsCanBeFoundAndDestroyedAlone) {
  auto& a = ok->AddComponent<Recorder>("a");
  auto& b = ok->AddComponent<Recorder>("b");
  error->AddComponent<Recorder>("hidden");
  // With two components of the same class on one object, the single lookup gives the one added
  // first.
  EXPECT_EQ(ok->GetComponent<Recorder>(), &a);
  EXPECT_EQ(ok->GetComponents<Recorder>().size(), 2u);
  EXPECT_EQ(root->GetComponentInChildren<Recorder>(), &a);
  EXPECT_EQ(a.GetComponent<Recorder>(), &a);
  std::vector<Recorder*> all;
  // The flag includes inactive objects, so the Recorder on Error counts: 3 with it, 2 in the call
  // below without it.
  root->GetComponentsInChildren(all, true);
  EXPECT_EQ(all.size(), 3u);
  all.clear();
  root->GetComponentsInChildren(all);
  EXPECT_EQ(all.size(), 2u);
  // The search upwards starts at the object itself, not at its parent.
  EXPECT_EQ(ok->GetComponentInParent<Recorder>(), &a);
  Take();
  engine::Destroy(a);
  Tick();
  EXPECT_EQ(ok->GetComponent<Recorder>(), &b);
  // The Tick also logs the ordinary callbacks of b, so the test looks for single entries instead
  // of comparing the whole journal.
  const auto journal = Take();
  EXPECT_NE(std::find(journal.begin(), journal.end(), "a.OnDestroy"), journal.end());
  EXPECT_EQ(std::find(journal.begin(), journal.end(), "b.OnDestroy"), journal.end());
}

TEST_F(GameObjectTest, WorldPositionsGoThroughTheParents) {
  auto& pt = panel->GetTransform();
  // A world position is the local one scaled, turned and then moved by the parent: (10, 0) becomes
  // (20, 0), then (0, 20), then (100, 70). The turn is about z and the z scale is 1, so z is
  // simply 1 + 2 = 3 and can be compared exactly.
  pt.SetLocalPosition({100.0f, 50.0f, 1.0f});
  pt.SetLocalScale({2.0f, 2.0f, 1.0f});
  pt.SetLocalRotationZ(90.0f);
  ok->GetTransform().SetLocalPosition({10.0f, 0.0f, 2.0f});
  const engine::Vector3 world = ok->GetTransform().GetPosition();
  EXPECT_NEAR(world.x, 100.0f, 1e-4f);
  EXPECT_NEAR(world.y, 70.0f, 1e-4f);  // (10,0) scaled by 2, turned 90 degrees
  EXPECT_EQ(world.z, 3.0f);
  EXPECT_EQ(ok->GetTransform().GetRotationZ(), 90.0f);
  EXPECT_EQ(ok->GetTransform().GetLossyScale().x, 2.0f);

  // The inverse direction: this is the world position of Dialog itself, so the local x and y must
  // come out as 0.
  ok->GetTransform().SetPosition({100.0f, 50.0f, 1.0f});
  const engine::Vector3 local = ok->GetTransform().GetLocalPosition();
  EXPECT_NEAR(local.x, 0.0f, 1e-4f);
  EXPECT_NEAR(local.y, 0.0f, 1e-4f);

  ok->GetTransform().SetLocalPosition({10.0f, 0.0f, 0.0f});
  const engine::Vector3 before = ok->GetTransform().GetPosition();
  // With true the world position is kept and the local one recomputed, so the object stays at
  // about (100, 70) although its parent's scale and turn no longer apply.
  ok->SetParent(nullptr, true);
  const engine::Vector3 after = ok->GetTransform().GetPosition();
  EXPECT_NEAR(after.x, before.x, 1e-4f);
  EXPECT_NEAR(after.y, before.y, 1e-4f);
  EXPECT_EQ(GameObject::GetRootObjects().back(), ok);
  // Without the flag the local position is kept instead. As a root, ok had equal local and world
  // positions, so the values in after are the ones expected here.
  ok->SetParent(label);
  EXPECT_EQ(ok->GetTransform().GetLocalPosition(), (engine::Vector3{after.x, after.y, after.z}));
  // At this point ok sits under Label, which sits under Canvas, so Canvas would become its own
  // ancestor.
  EXPECT_THROW(root->SetParent(ok), std::logic_error);  // no cycles
}

TEST_F(GameObjectTest, ReparentingUnderAnInactiveParentDeactivates) {
  auto& rec = ok->AddComponent<Recorder>("ok");
  Take();
  // Moving the object runs the callbacks at once, with no Tick. Its own active flag is untouched,
  // which is why moving it back under an active parent is enough to enable it again, without a
  // second Awake.
  ok->SetParent(error);
  EXPECT_FALSE(ok->IsActiveInHierarchy());
  EXPECT_EQ(Take(), (std::vector<std::string>{"ok.OnDisable"}));
  ok->SetParent(label);
  EXPECT_EQ(Take(), (std::vector<std::string>{"ok.OnEnable"}));
  EXPECT_TRUE(rec.IsActiveAndEnabled());
}

}  // namespace
}  // namespace coretest
