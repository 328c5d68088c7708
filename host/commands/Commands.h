#pragma once

#include "host/Command.h"

namespace host {

Command PrintersCommand();
Command AddressCommand();
Command ProbesCommand();
Command ImeCommand();
Command LocalizeCommand();
Command UpdateTrsCommand();

}  // namespace host
