#include "host/Command.h"
#include "host/commands/Commands.h"

namespace host {

std::span<const Command> Commands() {
  static const std::vector<Command> commands = {
      PrintersCommand(),
      AddressCommand(),
      ProbesCommand(),
      ImeCommand(),
  };
  return commands;
}

}  // namespace host
