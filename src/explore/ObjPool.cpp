#include "explore/ObjPool.h"

#include <algorithm>
#include <charconv>
#include <string_view>
#include <utility>

#include "explore/ObjPoolManager.h"
#include "frame/ResourcesManager.h"
#include "engine/core/Prefab.h"

ObjPool::ObjPool(int ac, Initializer fn) : m_iAllocateCount(ac), initializer(std::move(fn)), m_isLoaded(true) {}

engine::GameObject* ObjPool::PopObject() {
  if (!m_isLoaded) {
    return nullptr;
  }
  // Objects destroyed behind the pool's back (a scene change) are dropped on the way.
  while (!m_pObjStack.empty() && !m_pObjStack.back()) {
    m_pObjStack.pop_back();
  }
  if (m_pObjStack.empty() && initializer) {
    for (int i = 0; i < m_iAllocateCount; ++i) {
      if (engine::GameObject* made = initializer()) {
        m_pObjStack.emplace_back(made);
      }
    }
    // Either collection can come to hold every object: giving back and handing out never
    // grow them after a refill.
    const std::size_t total = m_pObjStack.size() + m_pObjList.size();
    m_pObjStack.reserve(total);
    m_pObjList.reserve(total);
  }
  if (m_pObjStack.empty()) {
    return nullptr;
  }
  engine::Ref<engine::GameObject> top = std::move(m_pObjStack.back());
  m_pObjStack.pop_back();
  engine::GameObject* obj = top.Get();
  m_pObjList.push_back(std::move(top));
  obj->SetActive(true);
  return obj;
}

bool ObjPool::PushObject(engine::GameObject& obj) {
  const auto it = std::find_if(m_pObjList.begin(), m_pObjList.end(),
                               [&obj](const engine::Ref<engine::GameObject>& r) { return r.RawUnchecked() == &obj; });
  if (it == m_pObjList.end() || !*it) {
    return false;
  }
  engine::Ref<engine::GameObject> ref = std::move(*it);
  m_pObjList.erase(it);
  obj.SetActive(false);
  m_pObjStack.push_back(std::move(ref));
  return true;
}

void ObjPool::Dispose() {
  if (!m_isLoaded) {
    return;
  }
  for (auto& used : m_pObjList) {
    m_pObjStack.push_back(std::move(used));
  }
  m_pObjList.clear();
  while (!m_pObjStack.empty()) {
    if (engine::GameObject* obj = m_pObjStack.back().Get()) {
      engine::Destroy(*obj);
    }
    m_pObjStack.pop_back();
  }
}

std::unique_ptr<ObjPoolManager> ObjPoolManager::s_pInstance;

ObjPoolManager& ObjPoolManager::GetInst() {
  if (!s_pInstance) {
    s_pInstance = std::make_unique<ObjPoolManager>();
  }
  return *s_pInstance;
}

void ObjPoolManager::Destroy() { s_pInstance.reset(); }

void ObjPoolManager::LoadPollutionLiquidPool(int count) {
  m_pPollutionLiquidPool = ObjPool(count, []() -> engine::GameObject* {
    const Resource res = ResourcesManager::GetInst().GetEtcResources("Pollution_liquid");
    if (!res) {
      return nullptr;
    }
    engine::GameObject& copy = res->Instantiate();
    copy.SetActive(false);
    return &copy;
  });
}

namespace {

/// Copies made per refill of a missile or explosion pool.
constexpr int kShotRefill = 8;

/// An active object of the pool of `key`, made on first use with refills of copies of
/// `resource()` (deactivated, at the root); null when there is no such resource.
template <class Pools, class Key, class Find>
engine::GameObject* PopKeyed(Pools& pools, const Key& key, Find resource) {
  auto it = pools.find(key);
  if (it == pools.end()) {
    const Resource res = resource();
    if (!res) {
      return nullptr;
    }
    it = pools.emplace(key, ObjPool(kShotRefill, [res]() -> engine::GameObject* {
                 engine::GameObject& copy = res->Instantiate();
                 copy.SetActive(false);
                 return &copy;
               })).first;
  }
  return it->second.PopObject();
}

/// Gives `obj` back to the pool of `key`; an object no pool of that key handed out is destroyed.
template <class Pools, class Key>
void PushKeyed(Pools& pools, const Key& key, engine::GameObject& obj) {
  const auto it = pools.find(key);
  if (it == pools.end() || !it->second.PushObject(obj)) {
    engine::Destroy(obj);
  }
}

}  // namespace

engine::GameObject* ObjPoolManager::PopMissile(const std::string& resName) {
  return PopKeyed(m_pMissilePool, resName, [&resName] { return ResourcesManager::GetInst().GetMissileResources(resName); });
}

void ObjPoolManager::PushMissile(const std::string& resName, engine::GameObject& obj) {
  PushKeyed(m_pMissilePool, resName, obj);
}

engine::GameObject* ObjPoolManager::PopExplosion(int explosionId) {
  return PopKeyed(m_pExplosionPool, explosionId, [explosionId] {
    // The id in decimal, written in place: the resource key makes no text on the heap.
    char digits[16];
    const char* end = std::to_chars(digits, digits + sizeof digits, explosionId).ptr;
    return ResourcesManager::GetInst().GetExplosionResources(std::string_view(digits, static_cast<std::size_t>(end - digits)));
  });
}

void ObjPoolManager::PushExplosion(int explosionId, engine::GameObject& obj) {
  PushKeyed(m_pExplosionPool, explosionId, obj);
}

void ObjPoolManager::UnLoadObj() {
  m_pPollutionLiquidPool.Dispose();
  for (auto& [key, pool] : m_pMissilePool) {
    pool.Dispose();
  }
  m_pMissilePool.clear();
  for (auto& [id, pool] : m_pExplosionPool) {
    pool.Dispose();
  }
  m_pExplosionPool.clear();
}
