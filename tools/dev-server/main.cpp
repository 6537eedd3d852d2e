// dev-server: serves a folder (normally server/) on 127.0.0.1 until SIGINT or SIGTERM,
// printing one line per request.
#include <pthread.h>

#include <CLI/CLI.hpp>
#include <csignal>
#include <cstdio>
#include <iostream>
#include <mutex>

#include "tools/dev-server/DevServer.h"

int main(int argc, char** argv) {
  CLI::App app{"Serves a folder on 127.0.0.1 for development and tests"};
  std::string root = "server";
  int port = 8765;
  app.add_option("--root", root, "folder to serve")->check(CLI::ExistingDirectory);
  app.add_option("--port", port, "port on 127.0.0.1 (0: any free port)")->check(CLI::Range(0, 65535));
  CLI11_PARSE(app, argc, argv);

  // Block the stop signals before any thread starts, so that only sigwait() below sees them.
  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGINT);
  sigaddset(&stopSignals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

  devsrv::DevServer server(root);
  std::mutex out;
  server.setLogger([&out](const std::string& line) {
    std::lock_guard<std::mutex> lock(out);
    std::cout << line << std::endl;
  });
  if (!server.start(port)) {
    std::cerr << "dev-server: " << server.error() << "\n";
    return 1;
  }
  {
    std::lock_guard<std::mutex> lock(out);
    std::cout << "serving " << root << " at " << server.url("/") << std::endl;
  }

  int sig = 0;
  sigwait(&stopSignals, &sig);
  server.stop();
  std::cout << "stopped" << std::endl;
  return 0;
}
