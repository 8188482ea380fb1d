// Drawing one lobby frame: the HUD, the citizen list panel with 200 rows (most of them
// clipped away by its scroll view), the shelter's floors under the world camera and the
// 200 citizens in it, drawn as figures. Once into a null target (the scene walk alone),
// once with the software renderer into a 540 x 960 surface (what headless screenshots and
// the software window do). Neither may allocate once warm.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/core/Camera.h"
#include "engine/core/EngineCore.h"
#include "engine/fx/FigureMark.h"
#include "engine/render/SceneRenderer.h"
#include "engine/tilemap/TileMap.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/Widget.h"
#include "platform/window/Window.h"
#include "support/AllocationCounter.h"

namespace {

using engine::GameObject;
namespace ui = engine::ui;

constexpr int kCitizens = 200;

/// A target that draws nothing: the cost of walking and ordering the scene.
class NullTarget final : public engine::render::RenderTarget {
 public:
  void Clear(engine::render::Color) override {}
  void SetClip(const engine::render::ScreenRect*) override {}
  void FillRect(const engine::render::ScreenRect&, engine::render::Color) override { ++calls; }
  void OutlineRect(const engine::render::ScreenRect&, engine::render::Color) override { ++calls; }
  void Line(engine::render::Point, engine::render::Point, engine::render::Color) override { ++calls; }
  void FillTriangles(const engine::render::Point*, std::size_t, engine::render::Color) override { ++calls; }
  void Glyph(char32_t, const engine::render::ScreenRect&, float, engine::render::Color) override { ++calls; }
  long long calls = 0;
};

GameObject& At(const std::string& name, GameObject* parent, float x, float y) {
  GameObject& object = GameObject::Create(name, parent);
  object.GetTransform().SetLocalPosition({x, y, 0.0f});
  return object;
}

ui::Sprite& Picture(GameObject& object, const char* sprite, float w, float h, int depth) {
  ui::Sprite& picture = object.AddComponent<ui::Sprite>("lobby", sprite);
  picture.SetSize(w, h);
  picture.SetDepth(depth);
  return picture;
}

ui::Label& Text(GameObject& parent, const std::string& text, int size, int depth) {
  ui::Label& label = GameObject::Create("Label", &parent).AddComponent<ui::Label>(text, size);
  label.SetDepth(depth);
  return label;
}

/// The lobby as the engine holds it: world camera, shelter floors, citizens, HUD, list.
void BuildLobbyFrame() {
  engine::Engine::Reset();
  // The shelter: ten floors of one room each (a tile 6 x 2 world units a room), the
  // camera showing about four floors.
  GameObject& cameraObject = At("Main Camera", nullptr, 0.0f, 6.0f);
  cameraObject.SetTag(engine::Camera::kMainCameraTag);
  cameraObject.AddComponent<engine::Camera>(5.0f);
  auto tiles = std::make_shared<engine::tilemap::TileSet>();
  for (engine::tilemap::TileValue v = 0; v < 6; ++v) {
    engine::tilemap::Tile room;
    room.m_strName = "room_" + std::to_string(v);
    room.m_strSprite = "Shelter_Room_" + std::to_string(v + 1);
    tiles->Set(v, room);
  }
  GameObject& shelter = At("Shelter", nullptr, -3.0f, 0.0f);
  engine::tilemap::TileMapLayer& rooms =
      shelter.AddComponent<engine::tilemap::TileMapGroup>().AddLayer("Rooms", tiles, engine::Vector2{6.0f, 2.0f});
  for (int floor = 0; floor < 10; ++floor) rooms.Set(0, floor, static_cast<engine::tilemap::TileValue>(floor % 6));
  GameObject& citizens = At("Citizens", nullptr, 0.0f, 0.0f);
  for (int i = 0; i < kCitizens; ++i) {
    GameObject& citizen =
        At("Citizen" + std::to_string(i), &citizens, -2.5f + 0.025f * static_cast<float>(i), 0.5f + 2.0f * static_cast<float>(i % 10));
    // Drawn as the lobby's units are: a figure with its animation's name.
    auto& figure = citizen.AddComponent<engine::fx::FigureMark>(engine::fx::FigureMark::Shape::Figure, 0.6f, 0.9f);
    figure.SetName("LobbyCitizen");
    figure.SetCaption(i % 3 == 0 ? "walk" : "idle");
    figure.SetFlipX(i % 2 == 0);
  }

  // The HUD.
  GameObject& root = At("UI Root", nullptr, 0.0f, 0.0f);
  GameObject& hud = At("BasicPanel", &root, 0.0f, 0.0f);
  hud.AddComponent<ui::Panel>().SetDepth(10);
  const char* buttons[] = {"lobby_btn_menu", "lobby_btn_map", "lobby_btn_citizen", "lobby_btn_inven", "lobby_btn_mission"};
  for (int i = 0; i < 5; ++i) {
    GameObject& b = At(buttons[i], &hud, -400.0f + 150.0f * static_cast<float>(i), -880.0f);
    Picture(b, buttons[i], 120.0f, 120.0f, 1);
    b.AddComponent<ui::Button>();
    Text(b, "Menu", 24, 2);
  }
  Text(At("Gold", &hud, 0.0f, 880.0f), "1,234,567", 32, 2);
  Text(At("Ruby", &hud, 300.0f, 880.0f), "250", 32, 2);

  // The citizen list: 200 rows in a clipped scroll view.
  GameObject& list = At("CitizenListPanel", &root, 0.0f, 0.0f);
  list.AddComponent<ui::Panel>().SetDepth(20);
  Picture(At("Back", &list, 0.0f, 0.0f), "popup_back", 1000.0f, 1400.0f, 0);
  GameObject& view = At("Scroll View", &list, 0.0f, 0.0f);
  view.AddComponent<ui::Panel>().SetClipping({0.0f, 0.0f}, {960.0f, 1200.0f});
  for (int i = 0; i < kCitizens; ++i) {
    GameObject& row = At("Row" + std::to_string(i), &view, 0.0f, 540.0f - 150.0f * static_cast<float>(i));
    Picture(row, "list_cell_back", 940.0f, 140.0f, 1).SetHitArea(true);
    Picture(At("Portrait", &row, -380.0f, 0.0f), "portrait_body", 120.0f, 120.0f, 2);
    Text(row, "\xec\x8b\x9c\xeb\xaf\xbc " + std::to_string(i) + " Lv.12", 30, 3);
    ui::Sprite& hp = Picture(At("HpBar", &row, 250.0f, -40.0f), "bar_hp", 300.0f, 24.0f, 3);
    hp.SetFillAmount(0.3f + 0.003f * static_cast<float>(i));
  }
  engine::Engine::Tick(1.0f / 60.0f);
}

void BM_LobbyFrameSceneWalk(benchmark::State& state) {
  BuildLobbyFrame();
  engine::render::SceneRenderer renderer;
  NullTarget target;
  renderer.Render(target);
  const long long before = benchsupport::AllocationCount();
  for (auto _ : state) {
    renderer.Render(target);
    benchmark::DoNotOptimize(target.calls);
  }
  benchsupport::RequireIdleFramesAllocateNothing(state, before);
  state.counters["draw_calls"] = static_cast<double>(target.calls) / static_cast<double>(state.iterations() + 1);
  engine::Engine::Reset();
}
BENCHMARK(BM_LobbyFrameSceneWalk)->Unit(benchmark::kMicrosecond);

void BM_LobbyFrameSoftwareRenderer(benchmark::State& state) {
  BuildLobbyFrame();
  platform::window::WindowOptions options;
  options.m_isHeadless = true;
  platform::window::Window window(options);
  engine::render::SceneRenderer renderer;
  renderer.Render(window.BeginFrame());  // glyphs of the frame rendered once
  window.GetSurface();
  const long long before = benchsupport::AllocationCount();
  for (auto _ : state) {
    renderer.Render(window.BeginFrame());
    benchmark::DoNotOptimize(window.GetSurface());  // flushes the drawing into the surface
  }
  benchsupport::RequireIdleFramesAllocateNothing(state, before);
  engine::Engine::Reset();
}
BENCHMARK(BM_LobbyFrameSoftwareRenderer)->Unit(benchmark::kMicrosecond);

}  // namespace
