// Sections: the stage's free cells, choosing the goal, the path, the stick.

#include "game/ScriptWalk.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <limits>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/tilemap/TileMap.h"
#include "explore/BoxObj.h"
#include "explore/Character.h"
#include "explore/CharacterObj.h"
#include "explore/Bot.h"
#include "explore/Monster.h"
#include "explore/PlayScene_Controller.h"
#include "explore/StageTiles.h"
#include "game/ApiRoutesSupport.h"

namespace scriptwalk {

/// The cells of the current stage that no tile of layers 0 to 2 blocks.
struct CellGrid {
  int width = 0;
  int height = 0;
  engine::Vector2 cell{1.0f, 1.0f};
  /// World position of the corner of cell (0, 0): stages after the first lie elsewhere.
  engine::Vector2 origin{};
  std::vector<bool> free;

  bool IsFree(int a, int b) const {
    return a >= 0 && b >= 0 && a < width && b < height && free[static_cast<std::size_t>(b * width + a)];
  }
  int CellX(float x) const { return static_cast<int>((x - origin.x) / cell.x); }
  int CellY(float y) const { return static_cast<int>((y - origin.y) / cell.y); }
  bool IsOnGrid(engine::Vector2 p) const {
    return p.x >= origin.x && p.y >= origin.y && CellX(p.x) < width && CellY(p.y) < height;
  }
  engine::Vector2 Centre(int a, int b) const {
    return {origin.x + cell.x * (static_cast<float>(a) + 0.5f), origin.y + cell.y * (static_cast<float>(b) + 0.5f)};
  }
};

namespace {

using engine::Vector2;
using Stage = PlayScene_Controller::Stage;

/// Within this distance of a monster the citizen stands and leaves it to the bot's shots.
constexpr float kShotReach = 2.5f;

// --- the stage's free cells ---------------------------------------------------------------------------

std::optional<CellGrid> ReadCells(const Stage& stage) {
  const PlayScene_MapGenerator* gen = stage.m_pMapGenerator.Get();
  const engine::tilemap::TileMapGroup* tiles = gen != nullptr ? gen->m_pMap.Get() : nullptr;
  if (tiles == nullptr || gen->m_iMapWidthSellSzie <= 0 || gen->m_iMapHeightSellSize <= 0) return std::nullopt;
  CellGrid grid;
  grid.width = gen->m_iMapWidthSellSzie;
  grid.height = gen->m_iMapHeightSellSize;
  grid.cell = StageCellSize(*tiles);
  if (tiles->GetLayerCount() > 0) {
    const engine::Vector3 corner = tiles->GetLayer(0).GetTransform().TransformPoint({0.0f, 0.0f, 0.0f});
    grid.origin = {corner.x, corner.y};
  }
  grid.free.assign(static_cast<std::size_t>(grid.width * grid.height), true);
  std::vector<const engine::tilemap::TileMapLayer*> layers;
  for (std::size_t l = 0; l < std::min<std::size_t>(3, tiles->GetLayerCount()); ++l) layers.push_back(&tiles->GetLayer(l));
  for (int b = 0; b < grid.height; ++b) {
    for (int a = 0; a < grid.width; ++a) {
      bool isFree = true;
      for (std::size_t l = 0; l < layers.size() && isFree; ++l) {
        isFree = layers[l]->GetColliderType(a, b) == engine::tilemap::ColliderType::None;
      }
      grid.free[static_cast<std::size_t>(b * grid.width + a)] = isFree;
    }
  }
  return grid;
}

Vector2 PositionOf(const engine::GameObject& object) {
  const engine::Vector3 p = object.GetTransform().GetPosition();
  return {p.x, p.y};
}

float Distance(Vector2 a, Vector2 b) { return std::hypot(a.x - b.x, a.y - b.y); }

// --- choosing the goal ----------------------------------------------------------------------------------

bool IsPending(const engine::GameObject& object) {
  if (!object.IsActiveInHierarchy()) return false;
  if (const auto* monster = object.GetComponent<Monster>()) return monster->GetUnitState() != UnitBase::UnitState::Dead;
  if (const auto* box = object.GetComponent<BoxObj>()) return !box->GetIsOpen();
  if (const auto* survivor = object.GetComponent<CharacterObj>()) return !survivor->IsRescue();
  return false;
}

engine::GameObject* Nearest(const Stage& stage, Goal goal, Vector2 from) {
  engine::GameObject* best = nullptr;
  float bestDistance = std::numeric_limits<float>::max();
  const auto consider = [&](engine::GameObject& object) {
    if (!IsPending(object)) return;
    const float d = Distance(PositionOf(object), from);
    if (d < bestDistance) {
      bestDistance = d;
      best = &object;
    }
  };
  if (goal == Goal::Box || goal == Goal::Event) {
    for (const auto& box : stage.m_pItemBoxObjs) {
      if (BoxObj* b = box.Get()) consider(b->GetGameObject());
    }
  }
  if (goal == Goal::Monster) {
    for (const auto& monster : stage.m_pMonsters) {
      if (Monster* m = monster.Get()) consider(m->GetGameObject());
    }
  }
  if (goal == Goal::Survivor || goal == Goal::Event) {
    for (const auto& survivor : stage.m_pCharacterObjs) {
      if (CharacterObj* s = survivor.Get()) consider(s->GetGameObject());
    }
  }
  return best;
}

// --- the path ---------------------------------------------------------------------------------------------

/// The cell after `from` on a shortest 4-way path of free cells to `to` (which counts as
/// free); none when no path exists.
std::optional<std::pair<int, int>> NextCell(const CellGrid& grid, int fromA, int fromB, int toA, int toB) {
  if (fromA == toA && fromB == toB) return std::make_pair(toA, toB);
  const int n = grid.width * grid.height;
  std::vector<int> came(static_cast<std::size_t>(n), -1);
  const auto index = [&grid](int a, int b) { return b * grid.width + a; };
  const int start = index(fromA, fromB);
  const int goal = index(toA, toB);
  if (start < 0 || start >= n || goal < 0 || goal >= n) return std::nullopt;
  std::deque<int> open{start};
  came[static_cast<std::size_t>(start)] = start;
  constexpr int kSteps[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
  while (!open.empty()) {
    const int at = open.front();
    open.pop_front();
    if (at == goal) break;
    const int a = at % grid.width;
    const int b = at / grid.width;
    for (const auto& step : kSteps) {
      const int na = a + step[0];
      const int nb = b + step[1];
      if (na < 0 || nb < 0 || na >= grid.width || nb >= grid.height) continue;
      const int next = index(na, nb);
      if (came[static_cast<std::size_t>(next)] != -1 || (next != goal && !grid.IsFree(na, nb))) continue;
      came[static_cast<std::size_t>(next)] = at;
      open.push_back(next);
    }
  }
  if (came[static_cast<std::size_t>(goal)] == -1) return std::nullopt;
  int cell = goal;
  while (came[static_cast<std::size_t>(cell)] != start) cell = came[static_cast<std::size_t>(cell)];
  return std::make_pair(cell % grid.width, cell / grid.width);
}

/// True when every cell on the straight line from `from` to `to` is free (cells outside the
/// grid count as free: the doors sit past its edge).
bool IsInSight(const CellGrid& grid, Vector2 from, Vector2 to) {
  const float step = 0.25f * std::min(grid.cell.x, grid.cell.y);
  const int samples = std::max(1, static_cast<int>(Distance(from, to) / step));
  for (int i = 0; i <= samples; ++i) {
    const float t = static_cast<float>(i) / static_cast<float>(samples);
    const Vector2 p{from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t};
    if (grid.IsOnGrid(p) && !grid.IsFree(grid.CellX(p.x), grid.CellY(p.y))) return false;
  }
  return true;
}

Vector2 Unit(Vector2 v) {
  const float length = std::hypot(v.x, v.y);
  return length > 0.0f ? Vector2{v.x / length, v.y / length} : Vector2{};
}

}  // namespace

std::optional<Goal> ParseGoal(std::string_view word) {
  if (word == "box") return Goal::Box;
  if (word == "survivor") return Goal::Survivor;
  if (word == "event") return Goal::Event;
  if (word == "monster") return Goal::Monster;
  if (word == "entry") return Goal::Entry;
  if (word == "exit") return Goal::Exit;
  return std::nullopt;
}

// --- the stick ----------------------------------------------------------------------------------------------

Walker::Walker(Goal goal) : m_eGoal(goal) {}
Walker::~Walker() = default;

Stick Walker::Next() {
  Stick stick;
  PlayScene_Controller* scene = routes::SceneComponent<PlayScene_Controller>();
  const Stage* stage = scene != nullptr ? scene->GetNowStage() : nullptr;
  Character* citizen = scene != nullptr ? scene->m_pChar : nullptr;
  if (stage == nullptr || citizen == nullptr) {
    stick.isImpossible = true;
    stick.reason = "no expedition stage";
    return stick;
  }
  if (citizen->GetUnitState() == UnitBase::UnitState::Dead) {
    stick.isImpossible = true;
    stick.reason = "the citizen is dead";
    return stick;
  }
  const Vector2 at = PositionOf(citizen->GetGameObject());
  Vector2 goal{};
  if (m_eGoal == Goal::Entry) {
    if (!scene->IsStart()) {
      stick.isReached = true;
      return stick;
    }
    stage->GetStartPos(goal.x, goal.y);
  } else if (m_eGoal == Goal::Exit) {
    if (m_pExitStage == nullptr) m_pExitStage = stage;
    if (stage != m_pExitStage || !scene->IsStart()) {
      stick.isReached = true;
      return stick;
    }
    stage->GetEndPos(goal.x, goal.y);
  } else {
    engine::GameObject* target = m_pTarget.Get();
    if (target != nullptr && !IsPending(*target)) {
      stick.isReached = true;
      return stick;
    }
    if (target == nullptr) {
      target = Nearest(*stage, m_eGoal, at);
      if (target == nullptr) {
        stick.isImpossible = true;
        stick.reason = "nothing left to walk to";
        return stick;
      }
      m_pTarget = target;
    }
    if (citizen->GetUnitState() == UnitBase::UnitState::Dig) {
      stick.isIdle = true;
      return stick;
    }
    goal = PositionOf(*target);
  }
  if (m_pGridStage != stage) {
    std::optional<CellGrid> read = ReadCells(*stage);
    m_pGrid = read ? std::make_unique<CellGrid>(std::move(*read)) : nullptr;
    m_pGridStage = stage;
  }
  const CellGrid* grid = m_pGrid.get();
  // The citizen stands by while the bot's shots reach a monster: while the bot has one in its
  // sight and range, or, for a citizen without a bot, near the monster with no wall between.
  if (m_eGoal == Goal::Monster) {
    const Bot* bot = scene->m_pBot.Get();
    if (bot != nullptr ? bot->GetTarget() != nullptr
                       : Distance(goal, at) < kShotReach && (grid == nullptr || IsInSight(*grid, at, goal))) {
      stick.isIdle = true;
      return stick;
    }
  }
  if (grid == nullptr) {
    stick.direction = Unit({goal.x - at.x, goal.y - at.y});
    return stick;
  }
  // A citizen or goal beyond the grid (the entry door sits past its edge) counts as in the
  // nearest cell of the grid; the goal is walked to straight from there.
  const int a = std::clamp(grid->CellX(at.x), 0, grid->width - 1);
  const int b = std::clamp(grid->CellY(at.y), 0, grid->height - 1);
  const int goalA = std::clamp(grid->CellX(goal.x), 0, grid->width - 1);
  const int goalB = std::clamp(grid->CellY(goal.y), 0, grid->height - 1);
  const std::optional<std::pair<int, int>> next = NextCell(*grid, a, b, goalA, goalB);
  if (!next || (next->first == goalA && next->second == goalB)) {
    stick.direction = Unit({goal.x - at.x, goal.y - at.y});
    return stick;
  }
  // Keep to the middle of the current cell across the way to the next one, so the body
  // does not catch on a corner.
  const Vector2 here = grid->Centre(a, b);
  Vector2 aim = grid->Centre(next->first, next->second);
  const bool isAcross = next->first != a;
  const float off = isAcross ? at.y - here.y : at.x - here.x;
  const float size = isAcross ? grid->cell.y : grid->cell.x;
  if (std::fabs(off) > 0.2f * size) aim = isAcross ? Vector2{aim.x, here.y} : Vector2{here.x, aim.y};
  stick.direction = Unit({aim.x - at.x, aim.y - at.y});
  return stick;
}

}  // namespace scriptwalk
