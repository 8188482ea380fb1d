// shelter: the game client.
//
//   shelter [--config FILE] [--headless] [--script FILE] [--seconds N]
//
// Runs the game at 60 frames per second from the login scene on, printing its trace (see
// src/game/Trace.h) on standard output. --headless runs frames as fast as they can (real
// time only while a server request is in flight); --script plays an input script (syntax
// in src/game/ScriptRunner.h and the README) and ends with it; --seconds ends a run
// without a script after that much game time. The run also ends when the game quits.
//
// Configuration: the file (default content/config/dev.ini), overridden by the environment
// variables SHELTER_SERVER, SHELTER_DOWNLOAD, SHELTER_GEO_SERVICE, SHELTER_AES_KEY,
// SHELTER_AES_IV, SHELTER_DATA_DIR, SHELTER_SUPPORT_MAIL ... The key is never printed.
//
// Exit status: 0 done, 1 the script failed (the trace says where), 2 bad arguments,
// configuration or script, 3 a stored setting could not be written (the account may be lost).

#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "game/App.h"

namespace {

int Usage(std::string_view problem) {
  std::cerr << "shelter: " << problem << "\n"
            << "usage: shelter [--config FILE] [--headless] [--script FILE] [--seconds N]\n";
  return App::kExitBadSetup;
}

}  // namespace

int main(int argc, char** argv) {
  AppOptions options;
  const std::vector<std::string> args(argv + 1, argv + argc);
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    const bool hasValue = i + 1 < args.size();
    if (arg == "--config" && hasValue) {
      options.m_strConfigPath = args[++i];
    } else if (arg == "--headless") {
      options.m_isHeadless = true;
    } else if (arg == "--script" && hasValue) {
      const std::string& path = args[++i];
      std::ifstream file(path, std::ios::binary);
      if (!file) {
        return Usage("cannot read the script " + path);
      }
      std::ostringstream text;
      text << file.rdbuf();
      options.m_strScript = text.str();
    } else if (arg == "--seconds" && hasValue) {
      char* end = nullptr;
      const double seconds = std::strtod(args[++i].c_str(), &end);
      if (*end != '\0' || !(seconds > 0.0) || seconds > 86400.0 * 365.0) {
        return Usage("bad number of seconds " + args[i]);
      }
      options.m_fMaxSeconds = seconds;
    } else {
      return Usage("unknown or incomplete argument " + arg);
    }
  }

  App app(std::move(options), std::cout);
  const int code = app.Run();
  if (code == App::kExitBadSetup) {
    std::cerr << "shelter: " << app.GetError() << "\n";
  }
  return code;
}
