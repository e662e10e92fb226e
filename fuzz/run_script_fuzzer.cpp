// Scripts for `chipfall run` as a tester might mistype them: the parser must accept or refuse
// each text, its error must print as one clean line, and a script it accepts must read the
// same when written back line by line.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz_check.h"
#include "host/data_file.h"
#include "tools/run_script.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const RunScript script = ParseRunScript(text);
    if (!script.Ok()) {
        fuzz::CheckPrintable(host::PrintableText(script.error));
        return 0;
    }
    std::string written;
    for (const RunScriptLine& line : script.lines) written += line.Text() + "\n";
    const RunScript again = ParseRunScript(written);
    fuzz::Check(again.Ok(), "a script written back parses");
    fuzz::Check(again.lines.size() == script.lines.size(), "a script written back keeps its lines");
    for (std::size_t i = 0; i < script.lines.size(); ++i) {
        fuzz::Check(again.lines[i].kind == script.lines[i].kind, "a line keeps its kind");
        fuzz::Check(again.lines[i].Text() == script.lines[i].Text(), "a line keeps its text");
    }
    return 0;
}
