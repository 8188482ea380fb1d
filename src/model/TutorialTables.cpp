/*
 * Builds the one holder on first use; after Destroy, the next GetInst makes an empty one.
 */
#include "model/TutorialTables.h"

std::unique_ptr<TutorialTables> TutorialTables::s_pInstance;

TutorialTables& TutorialTables::GetInst() {
  if (!s_pInstance) {
    s_pInstance = std::make_unique<TutorialTables>();
  }
  return *s_pInstance;
}

void TutorialTables::Destroy() { s_pInstance.reset(); }
