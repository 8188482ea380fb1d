// shelter-standin: the stand-in game and download server on loopback.
//
//   shelter-standin [--port N] [--files DIR] [--config FILE] [--bind ADDR] [--sandbox]
//
// --port 0 picks a free port; the bound address is printed on stdout. The AES key and vector
// come from the configuration file ("aes_key", "aes_iv"), overridden by SHELTER_AES_KEY and
// SHELTER_AES_IV. Runs until SIGINT or SIGTERM.

#include <csignal>
#include <cstdlib>
#include <exception>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Config.h"
#include "standin-server/StandinServer.h"

namespace {

struct Arguments {
  int port = 12000;
  std::string filesDir;
  std::string configPath = "content/config/dev.ini";
  std::string bindAddress = "127.0.0.1";
  bool sandbox = false;
};

int Usage(std::string_view problem) {
  std::cerr << "shelter-standin: " << problem << "\n"
            << "usage: shelter-standin [--port N] [--files DIR] [--config FILE] [--bind ADDR] [--sandbox]\n";
  return 2;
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
    } else if (arg == "--files" || arg == "--config" || arg == "--bind") {
      const std::string* v = value();
      if (v == nullptr) {
        return false;
      }
      (arg == "--files" ? out.filesDir : arg == "--config" ? out.configPath : out.bindAddress) = *v;
    } else if (arg == "--sandbox") {
      out.sandbox = true;
    } else {
      problem = "unknown argument " + arg;
      return false;
    }
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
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

    standin::StandinServer server(options);
    // Per-api reply hooks (StandinServer::SetApiHandler / SetFallbackHandler) are where a
    // player-state mode answers; without one every api gets the default reply.
    if (args.sandbox) {
      std::cout << "shelter-standin: no player-state handlers in this build; default replies\n";
    }
    server.Start();
    std::cout << "shelter-standin listening on " << server.BaseUrl() << " (downloads " << server.DownloadUrl()
              << ", geolocation " << server.GeoServiceUrl() << ")" << std::endl;

    int received = 0;
    sigwait(&stopSignals, &received);
    server.Stop();
    return 0;
  } catch (const std::exception& e) {
    std::cerr << "shelter-standin: " << e.what() << "\n";
    return 1;
  }
}
