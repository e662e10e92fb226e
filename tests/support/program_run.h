#pragma once

// The built `chipfall` program run as a player would run it, for the tests: HOME and
// XDG_DATA_HOME point into the test's own folder, so a run that wrote to the player's usual
// place would show up there.

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace program_run {

// What the program printed and returned.
struct Output {
    int status = -1;
    std::string out;
    std::string err;
};

// A word quoted for the shell.
inline std::string Quote(const std::string& s) {
    std::string q = "'";
    for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

// The whole content of a file; empty when it cannot be read.
inline std::string Slurp(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Runs `chipfall ARGS...` with its home in `folder`/home and its output kept in `folder`.
inline Output Chipfall(const std::filesystem::path& folder, const std::vector<std::string>& args) {
    const std::filesystem::path out = folder / "stdout";
    const std::filesystem::path err = folder / "stderr";
    const std::filesystem::path home = folder / "home";
    std::filesystem::create_directories(home);
    std::string cmd = "HOME=" + Quote(home.string()) + " XDG_DATA_HOME=" + Quote((home / "share").string()) + " " +
                      Quote(CHIPFALL_BINARY);
    for (const std::string& a : args) cmd += " " + Quote(a);
    cmd += " >" + Quote(out.string()) + " 2>" + Quote(err.string());
    const int raw = std::system(cmd.c_str());
    return Output{WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, Slurp(out), Slurp(err)};
}

}  // namespace program_run
