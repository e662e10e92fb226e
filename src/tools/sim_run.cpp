/*
 * Copies the settings that identify a run out of the options and stamps them with this program's
 * version and commit, for later comparison.
 */
#include "tools/sim_run.h"

#include "tools/program_version.h"

SimRunInfo SimRunInfo::Of(const SimOptions& options) {
    SimRunInfo info;
    info.firstLevel = options.firstLevel;
    info.lastLevel = options.lastLevel;
    info.plays = options.plays;
    info.bot = options.bot;
    info.seed = options.seed;
    info.limit = options.limit;
    info.offer = options.offer;
    info.version = ProgramVersion::Version();
    info.commit = ProgramVersion::Commit();
    return info;
}
