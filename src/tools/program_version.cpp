/*
 * Wraps the build's version and commit macros in functions, so callers need not include their
 * header.
 */
#include "tools/program_version.h"

#include "chipfall_build_version.h"

namespace ProgramVersion {

std::string_view Version() { return CHIPFALL_VERSION; }

std::string_view Commit() { return CHIPFALL_COMMIT; }

std::string Text() { return std::string(Version()) + " (commit " + std::string(Commit()) + ")"; }

}  // namespace ProgramVersion
