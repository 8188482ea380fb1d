// Derived stats of a shelter's citizens, as the lobby reads them for its lists and HP
// bars: total abilities, HP, RP, AP and attack damage of 60 equipped citizens against
// tables of a realistic size. Reports heap allocations per pass (counted by a global
// operator new override); reading stats must allocate nothing.

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>
#include <vector>

#include "data/GlobalManager.h"
#include "model/CharacterManager.h"
#include "model/ItemManager.h"

namespace {
// Counts calls from every thread, so it is atomic. Relaxed order is enough because only the total
// matters and no other data is published through it.
std::atomic<long long> g_allocations{0};
}  // namespace

// Also reached by the default array and nothrow forms, which forward here. malloc(0) may return
// null, which would look like a failure below, so a zero size asks for one byte.
[[gnu::noinline]] void* operator new(std::size_t size) {
  g_allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}
// Memory comes from malloc above, so both forms of delete must hand it to free.
[[gnu::noinline]] void operator delete(void* p) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

// Appends rows to the shared managers without clearing them, so each call needs a matching Destroy
// of all three, or rows would pile up with duplicate ids.
void BuildTables() {
  GlobalManager& globals = GlobalManager::GetInst();
  for (const char* key : {"DEFAULT_MAX_HP", "DEFAULT_MAX_RP", "DEFAULT_SPEED", "DEFAULT_MAX_ITEM"}) {
    globals.m_dGlobalMap[key] = "100";
  }
  CharacterManager& catalogue = CharacterManager::GetInst();
  for (int v = 0; v < 100; ++v) {
    auto con = std::make_shared<CharacterManager::AbilityConData>();
    con->m_iValue = v;
    con->m_iPlusHp = v;
    catalogue.m_lAbilityConDataList.push_back(con);
  }
  for (int level = 1; level <= 50; ++level) {
    auto row = std::make_shared<CharacterManager::CitizenLevelData>();
    row->m_iLevel = level;
    row->m_iNextExp = level * 100;
    row->m_iPlusHp = level;
    row->m_iPlusRp = level;
    catalogue.m_lCitizenLevelDataList.push_back(row);
  }
  ItemManager& items = ItemManager::GetInst();
  for (int i = 0; i < 60; ++i) {
    // Types cycle 2, 3, 4, so id 1000 is a suit, 1001 a mask, 1002 a bot and 1003 a suit again: 20
    // of each.
    const int type = 2 + i % 3;
    auto item = std::make_shared<ItemManager::ItemData>();
    item->m_iId = 1000 + i;
    item->m_iType = type;
    items.m_lItemDataList.push_back(item);
    if (type == 2) {
      auto suit = std::make_shared<ItemManager::ItemSuitData>();
      suit->m_iSuitItemId = item->m_iId;
      suit->m_iCon = 3;
      items.m_lItemSuitDataList.push_back(suit);
    } else if (type == 3) {
      auto mask = std::make_shared<ItemManager::ItemMaskData>();
      mask->m_iMaskItemId = item->m_iId;
      mask->m_iStr = 2;
      items.m_lItemMaskDataList.push_back(mask);
    } else {
      auto bot = std::make_shared<ItemManager::ItemBotData>();
      bot->m_iBotItemId = item->m_iId;
      bot->m_iAttackDamage = 25;
      bot->m_fAttackDelay = 2.0f;
      items.m_lItemBotDataList.push_back(bot);
    }
  }
}

void BM_CitizenStats(benchmark::State& state) {
  BuildTables();
  std::vector<CharacterManager::CharacterOwn> citizens(60);
  for (int i = 0; i < 60; ++i) {
    CharacterManager::CharacterOwn& c = citizens[static_cast<std::size_t>(i)];
    c.m_pData->m_iCon = i % 80;
    c.SetExp(i * 70);
    c.m_iHp = 50;
    for (int k = 0; k < 3; ++k) {
      ItemManager::Item item;
      // Three consecutive ids give each citizen one suit, one mask and one bot. Citizen 19 gets
      // 1057 to 1059, and citizen 20 wraps round to 1000 to 1002.
      item.m_iId = 1000 + (i * 3 + k) % 60;
      item.m_iCount = 1;
      c.m_lEquipItem.push_back(item);
    }
  }
  const CharacterManager& catalogue = CharacterManager::GetInst();
  long long allocations = 0;
  for (auto _ : state) {
    // Read inside the loop so that building the tables and citizens is not counted.
    const long long before = g_allocations.load(std::memory_order_relaxed);
    int sum = 0;
    for (const CharacterManager::CharacterOwn& c : citizens) {
      sum += catalogue.GetNowHp(c) + catalogue.GetMaxRp(c) + catalogue.GetCharacterAp(c) + c.GetAttackDmg();
    }
    // Keeps the compiler from dropping the stat calls as unused work.
    benchmark::DoNotOptimize(sum);
    allocations += g_allocations.load(std::memory_order_relaxed) - before;
  }
  state.counters["allocs/pass"] =
      benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(state.iterations()));
  // The library may call this function several times while it settles the iteration count, and
  // each call builds the tables anew.
  CharacterManager::Destroy();
  ItemManager::Destroy();
  GlobalManager::Destroy();
}
BENCHMARK(BM_CitizenStats);

}  // namespace
