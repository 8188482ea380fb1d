#pragma once
// Every answer family of the sandbox over one Sandbox, made and installed on a server
// together, so the stand-in program, the end-to-end fixture and the fuzz target answer the
// same apis.

#include "standin-server/Sandbox.h"
#include "standin-server/SandboxAccount.h"
#include "standin-server/SandboxCare.h"
#include "standin-server/SandboxExplore.h"
#include "standin-server/SandboxItems.h"
#include "standin-server/SandboxLobby.h"
#include "standin-server/SandboxMarket.h"
#include "standin-server/SandboxOccupation.h"
#include "standin-server/SandboxTutorial.h"

namespace standin {

class StandinServer;

struct SandboxAnswers {
  explicit SandboxAnswers(Sandbox& owner)
      : sandbox(owner), lobby(owner), explore(owner), market(owner), items(owner), account(owner),
        tutorial(owner), care(owner), occupation(owner) {}

  /// The sandbox's own routes, then each family's. `withAccount` false leaves out the
  /// account transfer (its password hash is slow on purpose).
  void Install(StandinServer& server, bool withAccount = true) {
    sandbox.Install(server);
    lobby.Install(server);
    explore.Install(server);
    market.Install(server);
    items.Install(server);
    if (withAccount) account.Install(server);
    tutorial.Install(server);
    care.Install(server);
    occupation.Install(server);
  }

  Sandbox& sandbox;
  SandboxLobby lobby;
  SandboxExplore explore;
  SandboxMarket market;
  SandboxItems items;
  SandboxAccount account;
  SandboxTutorial tutorial;
  SandboxCare care;
  SandboxOccupation occupation;
};

}  // namespace standin
