#include <csignal>
#include <iostream>
#include <string>
#include <vector>

#include "cli/batch.h"

int main(int argc, char** argv) {
  // A reader that went away (`| head`) or a file size limit makes a write fail, and
  // the run reports it, writes no file and leaves nothing behind, instead of being
  // killed halfway.
  std::signal(SIGPIPE, SIG_IGN);
  std::signal(SIGXFSZ, SIG_IGN);
  std::ios::sync_with_stdio(false);
  const std::vector<std::string> args(argv + 1, argv + argc);
  return pelta::runBatch(args, std::cout, std::cerr);
}
