#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// Walks a command's arguments as `--name VALUE` options and bare flags, one option per step,
// with the command's usual error lines for an unknown option, a stray argument or a missing value.
class OptionReader {
public:
    // `command` names the help page the error lines point to ("see chipfall help COMMAND");
    // `valueOptions` take the next argument as their value, `flags` take none.
    OptionReader(std::span<const std::string> args, std::string_view command,
                 std::vector<std::string_view> valueOptions, std::vector<std::string_view> flags = {});

    // Steps to the next option; false once the arguments are used up, at --help/-h, or at a
    // wrong argument (then error() tells what is wrong).
    bool Next();

    const std::string& name() const { return name_; }    // the option stepped to
    const std::string& value() const { return value_; }  // its value; empty for a flag
    bool help() const { return help_; }                  // --help or -h stopped the walk
    const std::string& error() const { return error_; }  // the line to print; empty when all is well

private:
    std::span<const std::string> args_;
    std::string command_;
    std::vector<std::string_view> valueOptions_;
    std::vector<std::string_view> flags_;
    std::size_t next_ = 0;
    std::string name_;
    std::string value_;
    bool help_ = false;
    std::string error_;
};

// A whole number from `min` to `max` written as plain digits, the whole text.
std::optional<int> WholeNumber(std::string_view text, int min, int max);

// A number of seconds above 0 written as digits and a point, the whole text.
std::optional<double> PositiveSeconds(std::string_view text);

// A seed: any whole number an unsigned 64-bit value holds, the whole text.
std::optional<std::uint64_t> SeedNumber(std::string_view text);
