/*
 * Builds one printable line per level fault, from the file through whatever position applies to
 * the message. Warnings take the same path with a prefix put on a copy. The list version groups
 * neighbouring faults of one file, formats the first ones and closes a long group with a count.
 */
#include "core/level_fault.h"

#include "host/data_file.h"

namespace {

// Keys and values quoted from a file may be of any length and hold any bytes: a fault line
// shows them escaped and cut short.
std::string Shown(std::string_view text, std::size_t limit) {
    std::string shown = host::PrintableText(text.substr(0, limit));
    if (text.size() > limit) shown += "...";
    return shown;
}

}  // namespace

std::string FormatLevelFault(const LevelFault& fault) {
    std::string out = Shown(fault.file, 1024) + ":";
    std::string where;
    auto add = [&where](const std::string& part) {
        where += where.empty() ? " " : ", ";
        where += part;
    };
    if (!fault.field.empty()) {
        add("field " + Shown(fault.field, 80));
        if (fault.row > 0) add("row " + std::to_string(fault.row));
    } else if (fault.row > 0) {
        // Without a field the row is a line of the text, hence the other word.
        add("line " + std::to_string(fault.row));
    }
    if (fault.column > 0) add("column " + std::to_string(fault.column));
    out += where;
    if (!where.empty()) out += ":";
    out += " " + Shown(fault.message, 300);
    return out;
}

std::string FormatLevelWarning(const LevelFault& warning) {
    // The prefix goes in before the message is cut, so it uses 9 of the 300 characters.
    LevelFault marked = warning;
    marked.message = "warning: " + marked.message;
    return FormatLevelFault(marked);
}

std::vector<std::string> FormatLevelFaults(const std::vector<LevelFault>& faults, bool warnings) {
    std::vector<std::string> lines;
    std::size_t i = 0;
    while (i < faults.size()) {
        const std::string& file = faults[i].file;
        std::size_t shown = 0;
        std::size_t rest = 0;
        // Only neighbours form a group, so faults of one file must stand together. With 23 of
        // them, 20 lines are printed and the last one says 3 more.
        for (; i < faults.size() && faults[i].file == file; ++i) {
            if (shown < maxPrintedFaultsPerFile) {
                lines.push_back(warnings ? FormatLevelWarning(faults[i]) : FormatLevelFault(faults[i]));
                ++shown;
            } else {
                ++rest;
            }
        }
        if (rest > 0) {
            const char* what = warnings ? " more warning" : " more fault";
            lines.push_back(Shown(file, 1024) + ": ... and " + std::to_string(rest) + what + (rest == 1 ? "" : "s"));
        }
    }
    return lines;
}
