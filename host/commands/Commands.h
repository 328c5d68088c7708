#pragma once

#include "host/Command.h"

namespace host {

Command PrintersCommand();
Command AddressCommand();
Command EmailCommand();

}  // namespace host
