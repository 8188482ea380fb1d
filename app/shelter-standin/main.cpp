// shelter-standin: the stand-in game and download server on loopback.
//
//   shelter-standin [--port N] [--files DIR] [--config FILE] [--bind ADDR] [--sandbox]
//                   [--client-ver N] [--min-client-ver N] [--table-ver N] [--min-table-ver N]
//                   [--script FILE] [--new-tutorial] [--data-dir DIR | --memory]
//
// --script queues the replies of FILE per api path (format in standin-server/StandinScript.h
// and the README); a queued reply is answered before the sandbox's own.
// --data-dir DIR keeps the sandbox's players in DIR/sandbox.sqlite (made when missing), so a
// stand-in started again on the same folder keeps every shelter; --memory (the default
// without --data-dir) keeps them for this run only.
// --port 0 picks a free port; the bound address is printed on stdout. --sandbox answers the
// login road from a small player state (Sandbox.h); the version options set what its
// "getClientSync" announces (default 51 and 106); --new-tutorial has its new players start
// before the first-play tutorial, so the client offers it. The AES key and vector
// come from the configuration file ("aes_key", "aes_iv"), overridden by SHELTER_AES_KEY and
// SHELTER_AES_IV. Runs until SIGINT or SIGTERM.

#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Config.h"
#include "platform/ContentDir.h"
#include "standin-server/Sandbox.h"
#include "standin-server/SandboxAnswers.h"
#include "standin-server/StandinScript.h"
#include "standin-server/StandinServer.h"

namespace {

struct Arguments {
  int port = 12000;
  std::string filesDir;
  std::string configPath = (platform::ExecutableDir() / "content" / "config" / "dev.ini").string();
  std::string bindAddress = "127.0.0.1";
  std::string scriptPath;
  bool sandbox = false;
  /// New players of the sandbox have not played the tutorial yet (the client offers it).
  bool newTutorial = false;
  /// Where the sandbox keeps its players; empty: in memory for this run.
  std::string dataDir;
  bool memory = false;
  standin::SandboxVersions versions;
};

int Usage(std::string_view problem) {
  std::cerr << "shelter-standin: " << problem << "\n"
            << "usage: shelter-standin [--port N] [--files DIR] [--config FILE] [--bind ADDR] [--sandbox]\n"
            << "                       [--client-ver N] [--min-client-ver N] [--table-ver N] [--min-table-ver N]\n"
            << "                       [--script FILE] [--new-tutorial] [--data-dir DIR | --memory]\n"
            << "  --data-dir DIR  keep the sandbox's players in DIR/sandbox.sqlite across runs\n"
            << "  --memory        keep them for this run only (the default without --data-dir)\n";
  return 2;
}

constexpr const char* kHelp =
    "usage: shelter-standin [options]\n"
    "  --port N             listen on port N (0: a free one; the address is printed)\n"
    "  --bind ADDR          listen on ADDR (default 127.0.0.1)\n"
    "  --files DIR          serve the table archive and downloads from DIR\n"
    "  --config FILE        configuration file with aes_key and aes_iv\n"
    "  --sandbox            answer the game's apis from stored player states\n"
    "  --new-tutorial       new players start before the first-play tutorial\n"
    "  --client-ver N       client version the handshake announces (also --min-client-ver N)\n"
    "  --table-ver N        table version the handshake announces (also --min-table-ver N)\n"
    "  --script FILE        queue scripted replies per api path from FILE\n"
    "  --data-dir DIR       keep the sandbox's players in DIR/sandbox.sqlite across runs\n"
    "  --memory             keep them for this run only (the default without --data-dir)\n"
    "  --help               this text\n";

/// A decimal number in [0, max]; false when the text is not one.
bool ParseNumber(const std::string& text, long max, long& out) {
  char* end = nullptr;
  const long value = std::strtol(text.c_str(), &end, 10);
  if (text.empty() || *end != '\0' || value < 0 || value > max) {
    return false;
  }
  out = value;
  return true;
}

bool ParseArguments(const std::vector<std::string>& args, Arguments& out, std::string& problem) {
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    const auto value = [&]() -> const std::string* {
      if (i + 1 >= args.size()) {
        problem = arg + " needs a value";
        return nullptr;
      }
      return &args[++i];
    };
    if (arg == "--port") {
      const std::string* v = value();
      if (v == nullptr) {
        return false;
      }
      char* end = nullptr;
      const long port = std::strtol(v->c_str(), &end, 10);
      if (v->empty() || *end != '\0' || port < 0 || port > 65535) {
        problem = "bad port " + *v;
        return false;
      }
      out.port = static_cast<int>(port);
    } else if (arg == "--script") {
      const std::string* v = value();
      if (v == nullptr) {
        return false;
      }
      out.scriptPath = *v;
    } else if (arg == "--files" || arg == "--config" || arg == "--bind") {
      const std::string* v = value();
      if (v == nullptr) {
        return false;
      }
      (arg == "--files" ? out.filesDir : arg == "--config" ? out.configPath : out.bindAddress) = *v;
    } else if (arg == "--data-dir") {
      const std::string* v = value();
      if (v == nullptr) {
        return false;
      }
      if (v->empty()) {
        problem = "--data-dir needs a folder";
        return false;
      }
      out.dataDir = *v;
    } else if (arg == "--memory") {
      out.memory = true;
    } else if (arg == "--sandbox") {
      out.sandbox = true;
    } else if (arg == "--new-tutorial") {
      out.newTutorial = true;
    } else if (arg == "--client-ver" || arg == "--min-client-ver" || arg == "--table-ver" ||
               arg == "--min-table-ver") {
      const std::string* v = value();
      long number = 0;
      if (v == nullptr) {
        return false;
      }
      if (!ParseNumber(*v, 2147483647L, number)) {
        problem = "bad version " + *v;
        return false;
      }
      if (arg == "--client-ver") {
        out.versions.clientVer = static_cast<int>(number);
      } else if (arg == "--min-client-ver") {
        out.versions.minClientVer = static_cast<int>(number);
      } else if (arg == "--table-ver") {
        out.versions.assetBundleVer = static_cast<std::uint32_t>(number);
      } else {
        out.versions.minAssetBundleVer = static_cast<std::uint32_t>(number);
      }
    } else {
      problem = "unknown argument " + arg;
      return false;
    }
  }
  if (out.memory && !out.dataDir.empty()) {
    problem = "--memory and --data-dir exclude each other";
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    if (std::string_view(argv[i]) == "--help" || std::string_view(argv[i]) == "-h") {
      std::cout << kHelp;
      return 0;
    }
  }
  Arguments args;
  std::string problem;
  if (!ParseArguments(std::vector<std::string>(argv + 1, argv + argc), args, problem)) {
    return Usage(problem);
  }
  try {
    platform::Config config;
    config.LoadFile(args.configPath);
    config.ApplyEnvironment("SHELTER_", {"aes_key", "aes_iv"});
    config.MarkSecret("aes_key");
    config.MarkSecret("aes_iv");

    standin::StandinOptions options;
    options.bindAddress = args.bindAddress;
    options.port = args.port;
    options.aesKey = config.GetRequired("aes_key");
    options.aesIv = config.GetRequired("aes_iv");
    options.filesDir = args.filesDir;

    // Block the stop signals before the server threads start, so that only sigwait sees them.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    // Declared before the server, so the server (and its threads) stop before it goes.
    standin::SandboxStoreOptions store;
    if (!args.dataDir.empty()) {
      std::filesystem::create_directories(args.dataDir);
      store.databasePath = (std::filesystem::path(args.dataDir) / "sandbox.sqlite").string();
    }
    standin::Sandbox sandbox(args.versions, store);
    standin::SandboxAnswers answers(sandbox);
    if (args.newTutorial) sandbox.SetNewPlayerTutorialProcType(0);
    standin::StandinServer server(options);
    if (args.sandbox) {
      answers.Install(server);
    }
    if (!args.scriptPath.empty()) {
      std::ifstream file(args.scriptPath, std::ios::binary);
      if (!file) {
        std::cerr << "shelter-standin: cannot read the script " << args.scriptPath << "\n";
        return 2;
      }
      std::ostringstream text;
      text << file.rdbuf();
      try {
        standin::LoadReplyScript(server, text.str());
      } catch (const standin::StandinError& e) {
        std::cerr << "shelter-standin: " << args.scriptPath << ": " << e.what() << "\n";
        return 2;
      }
    }
    server.Start();
    std::cout << "shelter-standin listening on " << server.BaseUrl() << " (downloads " << server.DownloadUrl()
              << ", geolocation " << server.GeoServiceUrl() << ")" << (args.sandbox ? " sandbox" : "")
              << std::endl;

    int received = 0;
    sigwait(&stopSignals, &received);
    server.Stop();
    return 0;
  } catch (const std::exception& e) {
    std::cerr << "shelter-standin: " << e.what() << "\n";
    return 1;
  }
}
