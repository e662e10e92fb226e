/*
 * Reads files into memory under a size cap and parses them as JSON under a nesting cap, reporting
 * each refusal as text. LoadJsonFile chains the steps: ReadDataFile checks what it opened and
 * reads it, then ParseJsonText scans the brackets before the library sees the text. Only
 * LoadJsonFile adds the file's name to the message, and it passes the name through PrintableText
 * so that control characters cannot break up the line.
 */
#include "host/data_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <nlohmann/json.hpp>

namespace host {

namespace {

// Closes a file descriptor when it goes.
class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    // A copy would close the same descriptor a second time.
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }

private:
    int fd_;
};

std::string SizeText(std::size_t bytes) {
    // Only whole units are shortened: 262144 gives "256 KiB", while 1500 stays "1500 bytes".
    if (bytes % (1024 * 1024) == 0) return std::to_string(bytes / (1024 * 1024)) + " MiB";
    if (bytes % 1024 == 0) return std::to_string(bytes / 1024) + " KiB";
    return std::to_string(bytes) + " bytes";
}

// The 1-based line and column of byte `offset` of `text`.
void LineAndColumn(std::string_view text, std::size_t offset, int& line, int& column) {
    // An offset past the end is reported as the position just after the last byte.
    offset = std::min(offset, text.size());
    line = 1;
    std::size_t lineStart = 0;
    for (std::size_t i = 0; i < offset; ++i) {
        if (text[i] == '\n') {
            ++line;
            lineStart = i + 1;
        }
    }
    column = static_cast<int>(offset - lineStart) + 1;
}

}  // namespace

// Brackets inside strings do not count.
std::size_t JsonTooDeepAt(std::string_view text, int maxDepth) {
    int depth = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            // Skips the escaped character too, so that \" does not end the string.
            if (c == '\\') ++i;
            else if (c == '"') inString = false;
            continue;
        }
        if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            // With maxDepth 2, the text "[[[" returns 2, the offset of the third bracket.
            if (++depth > maxDepth) return i;
        } else if (c == ']' || c == '}') {
            // Stray or mismatched closing brackets are not reported here; rejecting them is left
            // to the parser.
            --depth;
        }
    }
    return std::string_view::npos;
}

namespace {

// The library's explanation without its "[json.exception...] parse error at ...:" prefix.
std::string LibraryMessage(const std::string& what) {
    std::string message = what;
    // Each prefix is cut only when it is found, so a message of another form comes through
    // unchanged.
    if (const auto bracket = message.find("] "); message.starts_with("[json.exception") && bracket != std::string::npos)
        message = message.substr(bracket + 2);
    if (message.starts_with("parse error")) {
        if (const auto colon = message.find(": "); colon != std::string::npos) message = message.substr(colon + 2);
    }
    return message;
}

}  // namespace

bool ReadDataFile(const std::filesystem::path& path, std::size_t maxBytes, std::string& text, std::string& error) {
    // Non-blocking, so that opening a pipe nobody writes to returns at once; fstat then refuses it.
    const Descriptor fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (fd.get() < 0) {
        error = std::string("cannot be read: ") + std::strerror(errno);
        return false;
    }
    // Asks about the open descriptor rather than the path, so the checks and the reads concern the
    // same file even if the path is replaced meanwhile.
    struct stat info {};
    if (::fstat(fd.get(), &info) != 0) {
        error = std::string("cannot be read: ") + std::strerror(errno);
        return false;
    }
    if (S_ISDIR(info.st_mode)) {
        error = "is a folder, not a file";
        return false;
    }
    if (!S_ISREG(info.st_mode)) {
        error = "is not a regular file";
        return false;
    }
    if (info.st_size < 0 || static_cast<std::size_t>(info.st_size) > maxBytes) {
        error = "is larger than " + SizeText(maxBytes);
        return false;
    }
    std::string buffer;
    buffer.resize(static_cast<std::size_t>(info.st_size));
    std::size_t got = 0;
    // The file may grow while it is read: one byte past the cap is enough to refuse it.
    while (true) {
        // A full buffer must grow before the next read, because a read of zero bytes returns 0 and
        // would look like the end of the file. With a cap of 10000 and a file of 8000 bytes, it
        // grows to 10001; if that fills as well, the loop ends and the file is refused below.
        if (got == buffer.size()) {
            if (buffer.size() > maxBytes) break;
            buffer.resize(std::min(maxBytes + 1, buffer.size() + 4096));
        }
        const ssize_t n = ::read(fd.get(), buffer.data() + got, buffer.size() - got);
        if (n < 0) {
            // A signal interrupted the read before it delivered anything, so it is tried again.
            if (errno == EINTR) continue;
            error = std::string("cannot be read: ") + std::strerror(errno);
            return false;
        }
        if (n == 0) break;
        got += static_cast<std::size_t>(n);
    }
    if (got > maxBytes) {
        error = "is larger than " + SizeText(maxBytes);
        return false;
    }
    // Drops the unused tail, which is also there when the file shrank after fstat. The caller's
    // `text` is replaced only after this, so a failed read leaves it as it was.
    buffer.resize(got);
    text = std::move(buffer);
    return true;
}

bool ParseJsonText(std::string_view text, nlohmann::json& out, JsonProblem& problem, int maxDepth) {
    // Has to come before the parse, so that text nested too deeply is never built into a value.
    if (const std::size_t at = JsonTooDeepAt(text, maxDepth); at != std::string_view::npos) {
        LineAndColumn(text, at, problem.line, problem.column);
        problem.message = "nested deeper than " + std::to_string(maxDepth) + " levels";
        return false;
    }
    try {
        out = nlohmann::json::parse(text.begin(), text.end());
        return true;
    } catch (const nlohmann::json::parse_error& e) {
        // The library counts bytes from 1, so one is taken off to get an offset; 0 stays 0 instead
        // of wrapping round.
        LineAndColumn(text, e.byte > 0 ? e.byte - 1 : 0, problem.line, problem.column);
        problem.message = "not valid JSON: " + LibraryMessage(e.what());
    } catch (const nlohmann::json::exception& e) {
        // Numbers beyond the range of a double, and the like: the library does not say where.
        problem.line = 0;
        problem.column = 0;
        problem.message = "not valid JSON: " + LibraryMessage(e.what());
    }
    return false;
}

bool LoadJsonFile(const std::filesystem::path& path, std::size_t maxBytes, nlohmann::json& out, std::string& error) {
    std::string text;
    std::string why;
    if (!ReadDataFile(path, maxBytes, text, why)) {
        error = PrintableText(path.string()) + ": " + why;
        return false;
    }
    JsonProblem problem;
    if (!ParseJsonText(text, out, problem)) {
        error = PrintableText(path.string()) + ": ";
        if (problem.line > 0)
            error += "line " + std::to_string(problem.line) + ", column " + std::to_string(problem.column) + ": ";
        error += PrintableText(problem.message);
        return false;
    }
    return true;
}

std::string PrintableText(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (const char ch : text) {
        // Where char is signed, the bytes of UTF-8 letters are negative and would pass the test
        // for control characters below.
        const auto c = static_cast<unsigned char>(ch);
        if (c == '\n') out += "\\n";
        else if (c == '\t') out += "\\t";
        else if (c == '\r') out += "\\r";
        else if (c < 0x20 || c == 0x7f) {
            static constexpr char digits[] = "0123456789abcdef";
            out += "\\x";
            // Byte 0x1b becomes \x1b, high digit first. Bytes from 0x80 up are copied as they are,
            // and so is a backslash, so the output cannot always be turned back into the input.
            out += digits[c >> 4];
            out += digits[c & 15];
        } else {
            out += ch;
        }
    }
    return out;
}

}  // namespace host
