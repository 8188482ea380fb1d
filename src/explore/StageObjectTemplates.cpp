// Sections: the parts shared by the templates, boxes, the ad box, the survivor, monsters,
// pickups, registration.
//
// Sizes are in world units (a stage cell is 0.32 x 0.32). Boxes, the ad box and survivors
// carry a trigger box that the citizen's hit area touches and a solid circle on the child
// "Collider" that stops the citizen's body; the trigger box is also their footprint when
// they are placed.
#include "explore/StageObjectTemplates.h"

#include <string>

#include "data/MapManager.h"
#include "data/MonsterManager.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/fx/WorldSprite.h"
#include "engine/physics/PhysicsAll.h"
#include "engine/ui/Slider.h"
#include "explore/SplatterSystem.h"
#include "explore/StageLayers.h"
#include "explore/StageObjects.h"
#include "explore/TrapObj.h"
#include "frame/ResourcesManager.h"
#include "frame/SkeletonResources.h"

namespace {

using engine::GameObject;
using engine::Prefab;

// The box reaches 0.18 from the centre and the solid circle 0.12, so the citizen's hit area meets
// the trigger before its body is stopped. A circle much larger than the box could keep the trigger
// out of reach.
constexpr float kTouchSize = 0.36f;
constexpr float kSolidRadius = 0.12f;

// Returns a component in either case, so callers can store it without a check. An unknown skeleton
// name gives a component without data, and "idle" is looped only if the skeleton has it.
engine::anim::SkeletonAnimation& AddSkeleton(GameObject& root, const std::string& skeletonName) {
  GameObject& art = GameObject::Create("SkeletonAnim", &root);
  if (auto data = SkeletonResources::Find(skeletonName)) {
    auto& skeleton = art.AddComponent<engine::anim::SkeletonAnimation>(std::move(data));
    if (skeleton.GetSkeletonData().FindAnimation("idle") != nullptr) skeleton.SetAnimation(0, "idle", true);
    return skeleton;
  }
  return art.AddComponent<engine::anim::SkeletonAnimation>();
}

/// The trigger the citizen touches and the solid circle that stops it.
void AddTouchAndSolid(GameObject& root, const std::string& tag) {
  root.SetTag(tag);
  // kPickup meets kCitizenTarget and nothing else, so monsters, shots and walls don't set off the
  // trigger.
  root.SetLayer(StageLayers::kPickup);
  auto& touch = root.AddComponent<engine::physics::BoxCollider2D>(engine::Vector2{kTouchSize, kTouchSize});
  touch.SetIsTrigger(true);
  // The circle sits on a child of its own because it has to be on the default layer, where the
  // citizen's body is; on kPickup it would not stop that body.
  GameObject& solid = GameObject::Create("Collider", &root);
  solid.SetTag(tag);
  solid.AddComponent<engine::physics::CircleCollider2D>(kSolidRadius);
}

std::shared_ptr<const Prefab> BoxTemplate(const std::string& name, BoxObj::Type type) {
  // The lambda runs when the prefab is instantiated, after BoxTemplate has returned, so it holds
  // its own copies of name and type. The name also picks the skeleton: ItemBoxObj_3 is drawn with
  // the skeleton of that name.
  return std::make_shared<const Prefab>(name, [name, type](GameObject& root) {
    AddTouchAndSolid(root, "Box");
    root.AddComponent<ObjBase>();
    auto& box = root.AddComponent<BoxObj>();
    box.m_eType = type;
    box.m_pSkeletonAnim = AddSkeleton(root, name);
    GameObject& progress = GameObject::Create("Progress", &root);
    progress.GetTransform().SetLocalPosition({0.0f, 0.4f, 0.0f});
    box.m_pProgress = progress.AddComponent<engine::ui::ProgressBar>();
    // The bar is created up front but hidden; the box keeps hold of it through m_pProgress.
    progress.SetActive(false);
    GameObject& effect = GameObject::Create("Effect", &root);
    effect.AddComponent<engine::fx::WorldSprite>("box_glow");
    box.m_pEffect = effect;
  });
}

std::shared_ptr<const Prefab> AdBoxTemplate(const std::string& name) {
  return std::make_shared<const Prefab>(name, [name](GameObject& root) {
    AddTouchAndSolid(root, "Box");
    root.AddComponent<ObjBase>();
    auto& box = root.AddComponent<AdBoxObj>();
    box.m_pSkeletonAnim = AddSkeleton(root, name);
  });
}

std::shared_ptr<const Prefab> SurvivorTemplate() {
  return std::make_shared<const Prefab>("CharacterObj", [](GameObject& root) {
    AddTouchAndSolid(root, "Obj");
    root.AddComponent<ObjBase>();
    auto& survivor = root.AddComponent<CharacterObj>();
    // Both looks are built and stored on the survivor, each as an empty component if its skeleton
    // isn't found. Unlike AddSkeleton, this starts no idle animation.
    GameObject& mutant = GameObject::Create("MutationSkeleton", &root);
    if (auto data = SkeletonResources::Find("mutant")) {
      survivor.m_pMutationSkeleton = mutant.AddComponent<engine::anim::SkeletonAnimation>(std::move(data));
    } else {
      survivor.m_pMutationSkeleton = mutant.AddComponent<engine::anim::SkeletonAnimation>();
    }
    GameObject& people = GameObject::Create("PeopleSkeleton", &root);
    if (auto data = SkeletonResources::Find("citizen")) {
      survivor.m_pPeopleSkeleton = people.AddComponent<engine::anim::SkeletonAnimation>(std::move(data));
    } else {
      survivor.m_pPeopleSkeleton = people.AddComponent<engine::anim::SkeletonAnimation>();
    }
    GameObject& progress = GameObject::Create("Progress", &root);
    progress.GetTransform().SetLocalPosition({0.0f, 0.5f, 0.0f});
    survivor.m_pProgress = progress.AddComponent<engine::ui::ProgressBar>();
    progress.SetActive(false);
    GameObject& effect = GameObject::Create("Effect", &root);
    effect.AddComponent<engine::fx::WorldSprite>("survivor_glow");
    survivor.m_pEffect = effect;
    GameObject& help = GameObject::Create("Help", &root);
    help.GetTransform().SetLocalPosition({0.0f, 0.45f, 0.0f});
    help.AddComponent<engine::fx::WorldSprite>("survivor_help");
    survivor.m_pHelp = help;
  });
}

/// A pollution-liquid splash of the pool: a sprite and a trigger under the citizen's feet.
std::shared_ptr<const Prefab> PollutionLiquidTemplate() {
  return std::make_shared<const Prefab>("Pollution_liquid", [](GameObject& root) {
    root.SetTag("Obj");
    root.SetLayer(StageLayers::kGround);
    root.AddComponent<engine::fx::WorldSprite>("pollution_liquid");
    root.AddComponent<engine::physics::CircleCollider2D>(0.12f).SetIsTrigger(true);
    root.AddComponent<PollutionObj>();
  });
}

/// The pollution trail of the monsters that leave one: small greenish splashes that fade.
std::shared_ptr<const SplatterData> PollutionTrail() {
  // Built on the first call and then shared by the monsters that leave a trail, so it is const: a
  // change would show on all of them.
  static const auto trail = [] {
    auto data = std::make_shared<SplatterData>();
    data->SplatterSprites = {"pollution_liquid_1", "pollution_liquid_2", "pollution_liquid_3"};
    data->NumberOfSplattersPerEmission = 1;
    data->MinScale = 0.6f;
    data->MaxScale = 1.0f;
    data->MinAngle = 0.0f;
    data->MaxAngle = 360.0f;
    data->MinIntensity = 0.8f;
    data->MaxIntensity = 1.0f;
    data->MinAlpha = 0.7f;
    data->MaxAlpha = 0.9f;
    data->FadesIn = true;
    data->FadeInDuration = 0.3f;
    data->FadeInStartingScale = 0.4f;
    data->FadesOut = true;
    data->SecondsUntilFadeOutStarts = 4.0f;
    data->FadeOutDuration = 2.0f;
    data->RandomPosRange = 0.1f;
    data->SplatterColor = {0.45f, 0.8f, 0.2f, 1.0f};
    return std::shared_ptr<const SplatterData>(std::move(data));
  }();
  return trail;
}

/// A monster: its body capsule (tag "Monster"), its hit area on "TargetCollider", its HP bar
/// "ProgressBar" and the behaviour authored for its resource.
std::shared_ptr<const Prefab> MonsterTemplate(const std::string& resName) {
  // The prefab and its skeleton use the prefixed name, while AuthoredBehaviour gets the bare one:
  // for "dog" that is "Monster_dog" and "dog".
  const std::string name = "Monster_" + resName;
  return std::make_shared<const Prefab>(name, [name, resName](GameObject& root) {
    root.SetTag("Monster");
    root.SetLayer(StageLayers::kMonster);
    AddSkeleton(root, name);
    GameObject::Create("DebuffGird", &root);
    // Shots meet this child and not the body: kMonsterTarget meets only kBot, the citizen's
    // missile layer, while the root's kMonster meets the default layer and other monsters.
    GameObject& target = GameObject::Create("TargetCollider", &root);
    target.SetTag("Monster_Target");
    target.SetLayer(StageLayers::kMonsterTarget);
    // Larger than the body capsule by 0.02 on the left and right and 0.03 above and below, so a
    // shot registers just before it reaches the body's outline.
    auto& hit = target.AddComponent<engine::physics::CapsuleCollider2D>(engine::Vector2{0.34f, 0.26f},
                                                                        engine::physics::CapsuleDirection2D::Horizontal);
    hit.SetIsTrigger(true);
    GameObject& bar = GameObject::Create("ProgressBar", &root);
    bar.GetTransform().SetLocalPosition({0.0f, 0.45f, 0.0f});
    bar.AddComponent<engine::ui::ProgressBar>();
    bar.SetActive(false);
    auto& monster = root.AddComponent<Monster>();
    monster.SetBehaviour(Monster::AuthoredBehaviour(resName));
    // Tested after SetBehaviour, so a behaviour that turns the flag on gets its trail; other
    // monsters are given no splatter data here.
    if (monster.m_isPollutionMove) monster.m_pSplatterData = PollutionTrail();
    auto& body = root.AddComponent<engine::physics::Rigidbody2D>();
    body.SetBodyType(engine::physics::BodyType::Dynamic);
    root.AddComponent<engine::physics::CapsuleCollider2D>(engine::Vector2{0.3f, 0.2f},
                                                          engine::physics::CapsuleDirection2D::Horizontal);
  });
}

// The first template for a path wins. It takes a function rather than a prefab so that nothing is
// built for a path already taken, and it calls make before returning, which is why callers can
// capture loop variables by reference.
void RegisterOnce(const std::string& path, const std::function<std::shared_ptr<const Prefab>()>& make) {
  ResourceRegistry& registry = ResourceRegistry::GetInst();
  if (!registry.Has(path)) registry.Register(path, make());
}

}  // namespace

std::shared_ptr<const engine::Prefab> TrapTemplate() {
  // Its art is its first child; its trigger meets the citizen's body.
  static const auto trap = std::make_shared<const Prefab>("Trap", [](GameObject& root) {
    // AddSkeleton creates the art child, so a child added above this line would take its place as
    // the first.
    AddSkeleton(root, "Trap");
    root.SetTag("Obj");
    // kGround meets the default layer alone, so the trap reacts to the citizen's body and not to
    // monsters or hit areas.
    root.SetLayer(StageLayers::kGround);
    root.AddComponent<engine::physics::BoxCollider2D>(engine::Vector2{0.28f, 0.28f}).SetIsTrigger(true);
    root.AddComponent<ObjBase>();
    root.AddComponent<TrapObj>().m_iDamage = 10;
  });
  return trap;
}

std::shared_ptr<const engine::Prefab> InGameItemTemplate() {
  // One prefab for all callers, built on the first call. RegisterStageObjectTemplates doesn't
  // register it, nor the buff pickup; both are reached through their functions.
  static const auto item = std::make_shared<const Prefab>("InGameItem", [](GameObject& root) {
    root.SetTag("Item");
    root.SetLayer(StageLayers::kPickup);
    root.AddComponent<engine::physics::BoxCollider2D>(engine::Vector2{0.2f, 0.2f}).SetIsTrigger(true);
    auto& pickup = root.AddComponent<ItemObj>();
    // No picture is named, as the same template serves gold, rubies and items; m_pItemImg gives
    // access to the sprite.
    pickup.m_pItemImg = GameObject::Create("ItemImg", &root).AddComponent<engine::fx::WorldSprite>();
  });
  return item;
}

std::shared_ptr<const engine::Prefab> InGameBuffTemplate() {
  static const auto buff = std::make_shared<const Prefab>("InGameBuff", [](GameObject& root) {
    root.SetTag("Item");
    root.SetLayer(StageLayers::kPickup);
    root.AddComponent<engine::physics::BoxCollider2D>(engine::Vector2{0.24f, 0.24f}).SetIsTrigger(true);
    auto& pickup = root.AddComponent<BuffObj>();
    pickup.m_pBuffImg = GameObject::Create("BuffImg", &root).AddComponent<engine::fx::WorldSprite>();
  });
  return buff;
}

// Needs the map and monster tables loaded first, because the box and monster paths come from their
// rows. A second call leaves existing entries alone and adds only paths that new rows bring.
void RegisterStageObjectTemplates() {
  const MapManager& maps = MapManager::GetInst();
  if (maps.m_lThemaDataList) {
    for (const auto& theme : *maps.m_lThemaDataList) {
      if (!theme) continue;
      for (const int id : theme->m_aItemBoxIds) {
        const std::string name = "ItemBoxObj_" + std::to_string(id);
        // Themes may share box ids: if two of them list id 3, the second finds ItemBoxObj_3
        // registered and builds nothing.
        RegisterOnce("Obj/Box/" + name, [&] { return BoxTemplate(name, BoxObj::Type::Item); });
      }
      for (const int id : theme->m_aBuffBoxIds) {
        const std::string name = "BuffBoxObj_" + std::to_string(id);
        RegisterOnce("Obj/Box/" + name, [&] { return BoxTemplate(name, BoxObj::Type::Buff); });
      }
    }
  }
  for (const auto& row : maps.m_lInGameAdBoxDataList) {
    // The name becomes part of a resource path, so a null row or a name that IsSafeName rejects is
    // skipped. Ad boxes share the "Obj/Box/" prefix with the theme boxes and come after them, so
    // on an equal name the theme's box stays.
    if (!row || !ResourcesManager::IsSafeName(row->m_strResName)) continue;
    RegisterOnce("Obj/Box/" + row->m_strResName, [&] { return AdBoxTemplate(row->m_strResName); });
  }
  RegisterOnce("Obj/Character/CharacterObj", [] { return SurvivorTemplate(); });
  // The first expedition's guide cursor over boxes, survivors and the entry doors.
  RegisterOnce("UI/SpriteCursor", [] {
    return std::make_shared<const Prefab>("SpriteCursor", [](GameObject& cursor) {
      cursor.AddComponent<engine::fx::WorldSprite>("tutorial_cursor", "lobby");
    });
  });
  RegisterOnce("Obj/Etc/Trap", [] { return TrapTemplate(); });
  RegisterOnce("Obj/Etc/Pollution_liquid", [] { return PollutionLiquidTemplate(); });
  for (const auto& row : MonsterManager::GetInst().m_lMonsterDataList) {
    if (!row || !ResourcesManager::IsSafeName(row->m_strResName)) continue;
    // Rows with the same resource name share one template, made for the first of them.
    RegisterOnce("Monster/Monster_" + row->m_strResName, [&] { return MonsterTemplate(row->m_strResName); });
  }
}
