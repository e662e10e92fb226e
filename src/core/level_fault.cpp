#include "core/level_fault.h"

std::string FormatLevelFault(const LevelFault& fault) {
    std::string out = fault.file + ":";
    std::string where;
    auto add = [&where](const std::string& part) {
        where += where.empty() ? " " : ", ";
        where += part;
    };
    if (!fault.field.empty()) {
        add("field " + fault.field);
        if (fault.row > 0) add("row " + std::to_string(fault.row));
    } else if (fault.row > 0) {
        add("line " + std::to_string(fault.row));
    }
    if (fault.column > 0) add("column " + std::to_string(fault.column));
    out += where;
    if (!where.empty()) out += ":";
    out += " " + fault.message;
    return out;
}

std::string FormatLevelWarning(const LevelFault& warning) {
    LevelFault marked = warning;
    marked.message = "warning: " + marked.message;
    return FormatLevelFault(marked);
}
