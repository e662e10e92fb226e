#include "tools/sim_pool.h"

#include "host/build_checks.h"

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <sstream>

namespace {

// A result as one text line: won capped score stars movesUsed seconds.
std::string Encode(const SimPlayResult& r) {
    char line[160];
    std::snprintf(line, sizeof line, "%d %d %d %d %d %.17g\n", r.won ? 1 : 0, r.capped ? 1 : 0, r.score, r.stars,
                  r.movesUsed, r.seconds);
    return line;
}

bool Decode(const std::string& text, SimPlayResult& r) {
    std::istringstream in(text);
    int won = 0, capped = 0;
    if (!(in >> won >> capped >> r.score >> r.stars >> r.movesUsed >> r.seconds)) return false;
    r.won = won != 0;
    r.capped = capped != 0;
    return true;
}

bool WriteAll(int fd, const std::string& text) {
    std::size_t sent = 0;
    while (sent < text.size()) {
        const ssize_t n = write(fd, text.data() + sent, text.size() - sent);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        sent += static_cast<std::size_t>(n);
    }
    return true;
}

struct Worker {
    pid_t pid = -1;
    int fd = -1;
    std::size_t job = 0;
    std::string name;
    std::string text;
};

// Waits for the worker's exit; "" when it exited with 0 and sent a readable result.
std::string Finish(Worker& w, SimPlayResult& result) {
    close(w.fd);
    int status = 0;
    while (waitpid(w.pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (WIFSIGNALED(status)) return "the worker of " + w.name + " died of signal " +
                                    std::to_string(WTERMSIG(status));
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || !Decode(w.text, result))
        return "the worker of " + w.name + " ended without a result";
    return "";
}

}  // namespace

std::string SimPool::Run(const std::vector<Job>& jobs, int workers,
                         const std::function<void(std::size_t, const SimPlayResult&)>& done) {
    std::vector<Worker> running;
    std::size_t next = 0;
    std::string failure;
    while ((next < jobs.size() && failure.empty()) || !running.empty()) {
        while (failure.empty() && next < jobs.size() && static_cast<int>(running.size()) < workers) {
            int fds[2];
            if (pipe(fds) != 0) {
                failure = std::string("cannot make a pipe: ") + std::strerror(errno);
                break;
            }
            // Nothing buffered may be written twice, once by each process.
            std::cout.flush();
            std::cerr.flush();
            std::fflush(nullptr);
            const pid_t pid = fork();
            if (pid < 0) {
                failure = std::string("cannot start a worker: ") + std::strerror(errno);
                close(fds[0]);
                close(fds[1]);
                break;
            }
            if (pid == 0) {
                close(fds[0]);
                for (const Worker& w : running) close(w.fd);
                const SimPlayResult r = jobs[next].run();
                const int status = WriteAll(fds[1], Encode(r)) ? 0 : 1;
                close(fds[1]);
                // A sanitizer build ends the worker normally, so that the leak check looks at it;
                // otherwise _exit leaves the worker's copy of the parent's exit handlers untouched
                // (the buffers were flushed before the fork).
                if constexpr (host::sanitizerBuild) std::exit(status);
                _exit(status);
            }
            close(fds[1]);
            running.push_back(Worker{pid, fds[0], next, jobs[next].name, {}});
            next += 1;
        }
        if (running.empty()) break;

        std::vector<pollfd> polls;
        for (const Worker& w : running) polls.push_back(pollfd{w.fd, POLLIN, 0});
        if (poll(polls.data(), polls.size(), -1) < 0) {
            if (errno == EINTR) continue;
            failure = std::string("cannot wait for the workers: ") + std::strerror(errno);
            // Without poll, wait for each worker in turn by reading to the end.
            for (pollfd& p : polls) p.revents = POLLIN;
        }
        for (std::size_t i = polls.size(); i-- > 0;) {
            if (polls[i].revents == 0) continue;
            Worker& w = running[i];
            char buffer[256];
            const ssize_t n = read(w.fd, buffer, sizeof buffer);
            if (n < 0 && errno == EINTR) continue;
            if (n > 0) {
                w.text.append(buffer, static_cast<std::size_t>(n));
                continue;
            }
            SimPlayResult result;
            const std::string why = Finish(w, result);
            if (why.empty()) done(w.job, result);
            else if (failure.empty()) failure = why;
            running.erase(running.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
    return failure;
}
