/*
 * Holds out-of-line destructors and the static pointer that owns the one pool manager; references
 * taken from GetInst end with Destroy.
 */
#include "explore/PlayScene_Controller.h"
#include "explore/PlayScene_WebRequest.h"

PlayScene_WebRequest::~PlayScene_WebRequest() = default;
PlayScene_Controller::~PlayScene_Controller() = default;
Character::~Character() = default;

#include "explore/ObjPoolManager.h"

std::unique_ptr<ObjPoolManager> ObjPoolManager::s_pInstance;

ObjPoolManager& ObjPoolManager::GetInst() {
  if (!s_pInstance) {
    s_pInstance = std::make_unique<ObjPoolManager>();
  }
  return *s_pInstance;
}

void ObjPoolManager::Destroy() { s_pInstance.reset(); }
