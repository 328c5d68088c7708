#pragma once

#include "host/Command.h"

namespace host {

Command PrintersCommand();
Command AddressCommand();
Command LocalizeCommand();
Command UpdateTrsCommand();

}  // namespace host
