#pragma once

#include <iosfwd>
#include <span>
#include <string>
#include <string_view>

// The subcommands of `chipfall`. Each takes the arguments after its name and returns the exit
// status: 0 on success, 2 for bad arguments or invalid files.
int RunPlay(std::span<const std::string> args);
int RunHeadless(std::span<const std::string> args);  // chipfall run
int RunSim(std::span<const std::string> args);
int RunCheckLevels(std::span<const std::string> args);
int RunShot(std::span<const std::string> args);
int RunEdit(std::span<const std::string> args);

struct Command {
    std::string_view name;
    std::string_view usage;    // arguments after the name
    std::string_view summary;  // one line for the command list
    std::string_view details;  // further lines for `chipfall help COMMAND`, may be empty
    int (*run)(std::span<const std::string> args);
};

// Every subcommand, in the order of the help text.
std::span<const Command> Commands();

// The command of that name, or none.
const Command* FindCommand(std::string_view name);

// Runs `chipfall` with the arguments after the program name: a command name and its arguments,
// `help [COMMAND]`, `--help`/`-h`, `--version`; no command at all means `play`.
int RunChipfall(std::span<const std::string> args, std::ostream& out, std::ostream& err);

// The help text of the program / of one command.
void PrintUsage(std::ostream& out);
void PrintCommandHelp(const Command& command, std::ostream& out);

// What a command that does not exist yet answers: one line on stderr, status 2.
int CommandNotAvailable(std::string_view name);
