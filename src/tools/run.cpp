#include "tools/commands.h"

int RunHeadless(std::span<const std::string> /*args*/) { return CommandNotAvailable("run"); }
