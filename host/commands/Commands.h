#pragma once

#include "host/Command.h"

namespace host {

Command PrintersCommand();
Command AddressCommand();
Command LocalizeCommand();
Command UpdateTrsCommand();
Command EmailCommand();
Command ProbesCommand();
Command ImeCommand();

}  // namespace host
