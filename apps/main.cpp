/*
 * Passes the arguments after the program name to RunChipfall and returns its result as the exit
 * status.
 */
#include <iostream>
#include <string>
#include <vector>

#include "tools/commands.h"
#ifdef CHIPFALL_BACK_END_MODULE
#include "back_end_loader.h"
#endif

int main(int argc, char** argv) {
#ifdef CHIPFALL_BACK_END_MODULE
    InstallBackEndModuleOnDemand();
#endif
    const std::vector<std::string> args(argv + 1, argv + argc);
    return RunChipfall(args, std::cout, std::cerr);
}
