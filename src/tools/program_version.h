#pragma once

#include <string>
#include <string_view>

// The program's version and the commit it was built from: the one place every command
// (`chipfall --version`, sim reports, replays) reads them.
namespace ProgramVersion {

// The release version, e.g. "0.1.0".
std::string_view Version();
// The commit the build was made from (short hash), or "unknown" outside a git checkout.
std::string_view Commit();
// "0.1.0 (commit 1a2b3c4d5e6f)", as `chipfall --version` prints it after the name.
std::string Text();

}  // namespace ProgramVersion
