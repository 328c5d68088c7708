/*
 * Collects the commands into a static vector, built on the first call, so the returned span stays
 * valid.
 */
#include "host/commands/Commands.h"
#include "host/Command.h"

namespace host {

std::span<const Command> Commands() {
  static const std::vector<Command> commands = {
      PrintersCommand(), AddressCommand(), LocalizeCommand(), UpdateTrsCommand(),
      EmailCommand(),    ProbesCommand(),  ImeCommand(),
  };
  return commands;
}

}  // namespace host
