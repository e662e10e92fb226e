/*
 * Holds what the recorder and the player must do alike: take a snapshot of the play and hash a
 * level file. Because both sides call the same code, differing values point to the play or the
 * file.
 */
#include "tools/replay_state.h"

#include <cstdio>
#include <fstream>
#include <iterator>

#include "host/clock.h"
#include "host/random.h"
#include "session/session_assistant.h"
#include "ui/ui_server.h"

ReplayCheck CurrentReplayCheck() {
    ReplayCheck c;
    c.frame = host::Clock::frameCount();
    c.random = host::Random::Position();
    // Without a session or page server the fields keep their zero and empty defaults.
    if (const SessionAssistant* s = SessionAssistant::main) {
        c.score = s->score;
        c.moves = s->movesCount;
        c.events = s->eventCount;
    }
    if (UIServer::main) c.page = UIServer::main->currentPage;
    return c;
}

std::string ReplayCheckDifference(const ReplayCheck& was, const ReplayCheck& now) {
    auto against = [](const char* what, auto a, auto b) {
        return std::string(what) + " " + std::to_string(a) + " against " + std::to_string(b);
    };
    // The order decides which difference is named. The random position comes last, as its message
    // carries no values.
    if (was.frame != now.frame) return against("frame", was.frame, now.frame);
    if (was.page != now.page) return "page \"" + was.page + "\" against \"" + now.page + "\"";
    if (was.score != now.score) return against("score", was.score, now.score);
    if (was.moves != now.moves) return against("moves left", was.moves, now.moves);
    if (was.events != now.events) return against("event count", was.events, now.events);
    if (was.random != now.random) return "the random numbers drawn differ";
    return "";
}

std::optional<std::string> LevelFileHash(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::uint64_t h = 0xcbf29ce484222325ull;  // FNV-1a, 64 bits
    for (std::istreambuf_iterator<char> it(in), end; it != end; ++it) {
        // The cast keeps bytes from 0x80 up from being sign-extended, which would change the hash
        // where char is signed. An empty file hashes to the start value.
        h ^= static_cast<unsigned char>(*it);
        h *= 0x100000001b3ull;
    }
    if (in.bad()) return std::nullopt;
    char text[40];
    std::snprintf(text, sizeof text, "fnv1a64:%016llx", static_cast<unsigned long long>(h));
    return std::string(text);
}
