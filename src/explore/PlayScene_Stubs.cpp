// The operations of the stage's later layers as far as this layer needs them: the
// placement of the character.
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/Transform.h"
#include "explore/JoyStick.h"
#include "explore/PlayScene_Controller.h"
#include "explore/StageTiles.h"
#include "net/PlayerManager.h"

void PlayScene_Controller::RandomSituateMyCharacter() {
  if (!m_pNowStage || !m_pCharRes) return;
  engine::GameObject& obj = m_pCharRes->Instantiate();
  Character* c = obj.GetComponent<Character>();
  if (c == nullptr) return;
  c->SetPlayScene(this);
  c->m_lBuffList.clear();
  c->m_pCharacterOwn = PlayerManager::GetInst().m_pSelectCharacter;
  m_pChar = c;
  float x = 0.0f;
  float y = 0.0f;
  m_pNowStage->GetStartPos(x, y);
  obj.GetTransform().SetPosition({x, y, 0.1f * y});
  m_vStartPos = {x, y};
  m_kLastMovedPos = {x, y};
}
