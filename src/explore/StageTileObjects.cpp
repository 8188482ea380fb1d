/*
 * Supplies the prefabs of the tile objects by name, and the prefab of the exploring citizen. Those
 * built here are function statics made on first use, so callers share one prefab per kind. A
 * builder adds the behaviour and the children first and leaves the colliders to AddTileObjectBody,
 * which goes by the tile's name, or AddCharacterBody, which looks for a child by name.
 */
#include "explore/StageTileObjects.h"

#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/fx/FigureMark.h"
#include "engine/fx/WorldSprite.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Widget.h"
#include "explore/StageLayers.h"
#include "explore/ExploreHud.h"
#include "explore/Character.h"
#include "explore/StageObjectTemplates.h"
#include "explore/StageTiles.h"

std::shared_ptr<const engine::Prefab> StageTileObjectTemplate(std::string_view name) {
  static const auto start = std::make_shared<const engine::Prefab>("StartTile", [](engine::GameObject& root) {
    root.AddComponent<StartTileObj>();
    AddTileObjectBody(root, "StartTile");
  });
  static const auto end = std::make_shared<const engine::Prefab>("EndTile", [](engine::GameObject& root) {
    root.AddComponent<EndTileObj>();
    // The door starts solid: of the three names passed to AddTileObjectBody, only "StartTile" and
    // "PassTile" get a trigger.
    AddTileObjectBody(root, "EndTile");
  });
  static const auto pass = std::make_shared<const engine::Prefab>("PassTile", [](engine::GameObject& root) {
    root.AddComponent<PassTileObj>();
    // Has to stay the first child, because SetPassAlpha fades the widget on child 0.
    engine::GameObject::Create("Sprite", &root).AddComponent<engine::ui::Widget>(1.0f, 1.0f);
    AddTileObjectBody(root, "PassTile");
  });
  if (name == "StartTile") return start;
  if (name == "EndTile") return end;
  if (name == "PassTile") return pass;
  if (name == "Trap") return TrapTemplate();
  return nullptr;
}

std::shared_ptr<const engine::Prefab> CharacterTemplate() {
  static const auto character = std::make_shared<const engine::Prefab>("Character", [](engine::GameObject& root) {
    root.SetTag("Character");
    // The citizen's skeleton is drawn as a figure standing on its feet.
    auto& figure = engine::GameObject::Create("SkeletonAnim", &root)
                       .AddComponent<engine::fx::FigureMark>(engine::fx::FigureMark::Shape::Figure, 0.6f, 0.9f);
    figure.SetName("ExploreCitizen");
    engine::GameObject::Create("DebuffGird", &root)
        .AddComponent<engine::ui::Grid>(engine::ui::Grid::Arrangement::Horizontal, 0.3f, 0.3f);
    engine::GameObject& target = engine::GameObject::Create("TargetCollider", &root);
    target.SetTag("Character_Target");
    target.SetLayer(StageLayers::kCitizenTarget);
    engine::GameObject& shield = engine::GameObject::Create("ShieldObj", &root);
    shield.AddComponent<engine::fx::WorldSprite>("ingame_buff_df3", "ingame");
    // Hidden at first; Character gets hold of it through m_pShieldObj below.
    shield.SetActive(false);
    engine::GameObject& popup = engine::GameObject::Create("ActiveBuff", &root);
    popup.GetTransform().SetLocalPosition({0.0f, 1.6f, 0.0f});
    engine::GameObject& text = ShowUpTextTemplate()->Instantiate(&popup);
    text.SetName("TextMesh");
    engine::GameObject::Create("Img", &popup).AddComponent<engine::fx::WorldSprite>("", "ingame");
    popup.SetActive(false);
    Character& unit = root.AddComponent<Character>();
    unit.m_pShieldObj = shield;
    unit.m_pFigure = figure;
    unit.m_pActiveBuff = popup;
    // Has to come after "TargetCollider" is created: AddCharacterBody looks that child up by name
    // and, if it isn't there, adds no hit capsule, so nothing could touch the citizen's hit area.
    AddCharacterBody(root);
  });
  return character;
}
