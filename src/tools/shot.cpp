#include "tools/commands.h"

int RunShot(std::span<const std::string> /*args*/) { return CommandNotAvailable("shot"); }
