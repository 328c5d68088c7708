#include <iostream>
#include <string>
#include <vector>

#include "host/Program.h"

int main(int argc, char** argv) {
  const std::vector<std::string> words(argv + 1, argv + argc);
  return host::RunProgram(words, std::cout, std::cerr);
}
