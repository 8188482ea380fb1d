#pragma once
// Scripted replies from a text file, for `shelter-standin --script FILE`: one reply per
// line, queued for its api path in the order of the file.
//
//   # a comment; blank lines are skipped
//   <api> envelope <json>           status 200, the encrypted envelope
//   <api> raw <status> <body>       the body as it stands (the rest of the line, may be empty)
//   <api> status <status>           that status with an empty body
//   <api> delay <seconds> <json>    the envelope after that many seconds
//   <api> cut <bytes> <json>        the envelope's length declared, only its first bytes sent
//
// <api> is the path after the type segment ("login", "pvp/match"); a status is 100..599.
// A line that does not follow the form is a StandinError naming its line.

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "standin-server/StandinServer.h"

namespace standin {

/// The replies of a script, each with its api path, in the order of the text.
std::vector<std::pair<std::string, ScriptedReply>> ParseReplyScript(std::string_view text);

/// Queues every reply of the script on the server.
void LoadReplyScript(StandinServer& server, std::string_view text);

}  // namespace standin
