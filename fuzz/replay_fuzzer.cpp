// Recorded plays as a disk or a hand edit might leave them: the reader must accept or refuse
// every text with one clean line, and a replay it accepts must read the same when written back.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz_check.h"
#include "host/data_file.h"
#include "tools/replay_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    Replay replay;
    std::string error;
    if (!ParseReplay(text, replay, error)) {
        fuzz::CheckPrintable(host::PrintableText(error));
        return 0;
    }
    std::string written = FormatReplayHeader(replay);
    for (const ReplayEntry& entry : replay.entries) written += FormatReplayEntry(entry);
    Replay again;
    fuzz::Check(ParseReplay(written, again, error), "a replay written back reads");
    fuzz::Check(again.entries.size() == replay.entries.size(), "a replay written back keeps its lines");
    std::string rewritten = FormatReplayHeader(again);
    for (const ReplayEntry& entry : again.entries) rewritten += FormatReplayEntry(entry);
    fuzz::Check(rewritten == written, "a replay written back twice reads the same");
    return 0;
}
