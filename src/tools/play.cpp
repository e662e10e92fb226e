#include "tools/commands.h"

int RunPlay(std::span<const std::string> /*args*/) { return CommandNotAvailable("play"); }
