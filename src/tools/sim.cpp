#include "tools/commands.h"

int RunSim(std::span<const std::string> /*args*/) { return CommandNotAvailable("sim"); }
