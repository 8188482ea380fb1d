#pragma once
// The kept "explore/exit" of a finished run at the next start (see net/PendingExploreExit.h):
// the login's complete entry sends it when the login shows that citizen still out (the
// touch to start opens once its reply is in) and drops it when the login shows the citizen
// home; the exit's entries serve the stage and the login scene alike.

#include "net/WebServer.h"

namespace exploreexit {

/// "login" complete: resends a kept exit of a citizen that is out, else drops the kept exit
/// and goes on as the login scene does.
void LoginComplete(WebServer::RequestData& request);
/// "regist" complete: a new account has no run of an old one to finish.
void RegistComplete(WebServer::RequestData& request);
/// "explore/exit" complete: the kept exit is done with; the stage goes home, the login scene
/// opens its touch to start.
void ExitComplete(WebServer::RequestData& request);
/// "explore/exit" fail: the stage's handler; in the login scene the kept exit is dropped
/// (refused, it would be refused at every start) and the touch to start opens.
void ExitFail(WebServer::RequestData& request, int failType);

}  // namespace exploreexit
