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
#include <map>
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

// Ends a forked process that has done its part. A sanitizer build ends it normally, so that the
// leak check looks at it; otherwise _exit leaves the process's copy of the parent's exit handlers
// untouched (the buffers were flushed before the fork).
[[noreturn]] void EndForked(int status) {
    if constexpr (host::sanitizerBuild) std::exit(status);
    _exit(status);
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

// Forks a worker that calls `run` and sends its result back; `inherited` are the descriptors
// of this process's other pipes, which the worker closes so that their ends see their own
// processes only. "" when it started, else why not.
std::string StartWorker(const std::function<SimPlayResult()>& run, const std::vector<int>& inherited,
                        std::size_t job, const std::string& name, std::vector<Worker>& running) {
    int fds[2];
    if (pipe(fds) != 0) return std::string("cannot make a pipe: ") + std::strerror(errno);
    // Nothing buffered may be written twice, once by each process.
    std::cout.flush();
    std::cerr.flush();
    std::fflush(nullptr);
    const pid_t pid = fork();
    if (pid < 0) {
        const std::string why = std::string("cannot start a worker: ") + std::strerror(errno);
        close(fds[0]);
        close(fds[1]);
        return why;
    }
    if (pid == 0) {
        close(fds[0]);
        for (int fd : inherited) close(fd);
        for (const Worker& w : running) close(w.fd);
        const SimPlayResult r = run();
        const int status = WriteAll(fds[1], Encode(r)) ? 0 : 1;
        close(fds[1]);
        EndForked(status);
    }
    close(fds[1]);
    running.push_back(Worker{pid, fds[0], job, name, {}});
    return "";
}

// Reads what a worker sent; true when it has ended (then `why` tells how, "" for a result).
bool ReadWorker(Worker& w, SimPlayResult& result, std::string& why) {
    char buffer[256];
    const ssize_t n = read(w.fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) return false;
    if (n > 0) {
        w.text.append(buffer, static_cast<std::size_t>(n));
        return false;
    }
    why = Finish(w, result);
    return true;
}

// The process that serves one group: prepared once, it forks a worker for every job index the
// pool sends it ("J\n" on `commands`, "J last\n" for the group's last job) and tells of each
// ended worker on `reports`: "J 0 RESULT" or "J 1 WHY". It ends when the pool closes its
// commands and the last of its workers has ended.
//
// The group's last job, when none of its workers is still running, it plays itself: it would
// only wait for that worker and end, and a fork (copying its page tables, then every page the
// play writes, since this process still holds them) costs more than the play's start. The job
// finds this process's world as a worker forked now would. A play that dies takes the process
// with it, and the pool names the job as it names a worker that died.
[[noreturn]] void ServeGroup(const std::vector<SimPool::Job>& jobs, int commands, int reports,
                             const std::function<void()>& leave) {
    std::vector<Worker> running;
    std::string pending;
    bool open = true;
    const auto report = [&](std::size_t job, const std::string& why, const SimPlayResult& result) {
        const std::string line = std::to_string(job) + (why.empty() ? " 0 " + Encode(result) : " 1 " + why + "\n");
        if (!WriteAll(reports, line)) EndForked(1);
    };
    while (open || !running.empty()) {
        // The workers polled; those started below for new commands come after them.
        const std::size_t polled = running.size();
        std::vector<pollfd> polls;
        for (const Worker& w : running) polls.push_back(pollfd{w.fd, POLLIN, 0});
        if (open) polls.push_back(pollfd{commands, POLLIN, 0});
        if (poll(polls.data(), polls.size(), -1) < 0) {
            if (errno == EINTR) continue;
            EndForked(1);
        }
        if (open && polls.back().revents != 0) {
            char buffer[256];
            const ssize_t n = read(commands, buffer, sizeof buffer);
            if (n == 0 || (n < 0 && errno != EINTR)) {
                open = false;
                close(commands);
            } else if (n > 0) {
                pending.append(buffer, static_cast<std::size_t>(n));
                for (std::size_t end; (end = pending.find('\n')) != std::string::npos; pending.erase(0, end + 1)) {
                    const std::string line = pending.substr(0, end);
                    const std::size_t job = std::stoul(line);
                    if (running.empty() && line.ends_with(" last")) {
                        close(commands);
                        report(job, "", jobs[job].runPrepared());
                        if (leave) leave();
                        EndForked(0);
                    }
                    const std::string why =
                        StartWorker(jobs[job].runPrepared, {commands, reports}, job, jobs[job].name, running);
                    if (!why.empty()) report(job, why, {});
                }
            }
        }
        for (std::size_t i = polled; i-- > 0;) {
            if (polls[i].revents == 0) continue;
            SimPlayResult result;
            std::string why;
            if (!ReadWorker(running[i], result, why)) continue;
            report(running[i].job, why, result);
            running.erase(running.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
    if (leave) leave();
    EndForked(0);
}

// A group's serving process as the pool sees it.
struct Server {
    pid_t pid = -1;
    int commands = -1;  // closed once the group's last job is sent
    int reports = -1;
    std::string text;
    std::vector<std::size_t> running;  // jobs sent and not yet told of
};

}  // namespace

std::string SimPool::Run(const std::vector<Job>& jobs, int workers,
                         const std::function<void(std::size_t, const SimPlayResult&)>& done) {
    return Run(jobs, {}, workers, done);
}

std::string SimPool::Run(const std::vector<Job>& jobs, const std::vector<std::function<bool()>>& groups,
                         int workers, const std::function<void(std::size_t, const SimPlayResult&)>& done,
                         const std::function<void()>& leave) {
    enum class Way { Unknown, Served, Direct };
    std::vector<Way> ways(groups.size(), Way::Unknown);
    std::vector<std::size_t> unsent(groups.size(), 0);
    for (const Job& job : jobs)
        if (job.group < groups.size()) unsent[job.group] += 1;
    std::map<std::size_t, Server> servers;  // by group
    std::vector<Worker> direct;
    std::size_t next = 0;
    std::string failure;

    // The pipes of this process, which every process forked from it closes.
    const auto ourPipes = [&] {
        std::vector<int> fds;
        for (const Worker& w : direct) fds.push_back(w.fd);
        for (const auto& [group, s] : servers) {
            if (s.commands >= 0) fds.push_back(s.commands);
            fds.push_back(s.reports);
        }
        return fds;
    };
    const auto closeCommands = [](Server& s) {
        if (s.commands < 0) return;
        close(s.commands);
        s.commands = -1;
    };
    // Forks the group's serving process and waits for its word on whether it serves.
    const auto serve = [&](std::size_t group) {
        int commands[2], reports[2];
        if (pipe(commands) != 0) return false;
        if (pipe(reports) != 0) {
            close(commands[0]);
            close(commands[1]);
            return false;
        }
        std::cout.flush();
        std::cerr.flush();
        std::fflush(nullptr);
        const std::vector<int> inherited = ourPipes();
        const pid_t pid = fork();
        if (pid == 0) {
            close(commands[1]);
            close(reports[0]);
            for (int fd : inherited) close(fd);
            const bool served = groups[group]();
            if (!WriteAll(reports[1], served ? "ready\n" : "no\n") || !served) {
                if (leave) leave();
                EndForked(0);
            }
            ServeGroup(jobs, commands[0], reports[1], leave);
        }
        close(commands[0]);
        close(reports[1]);
        std::string word;
        char c = 0;
        if (pid > 0) {
            while (word.size() < 8) {
                const ssize_t n = read(reports[0], &c, 1);
                if (n < 0 && errno == EINTR) continue;
                if (n <= 0 || c == '\n') break;
                word += c;
            }
        }
        if (pid > 0 && word == "ready") {
            servers[group] = Server{pid, commands[1], reports[0], {}, {}};
            return true;
        }
        // No word or a no: the group's jobs start from this process instead.
        close(commands[1]);
        close(reports[0]);
        if (pid > 0) {
            int status = 0;
            while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
            }
        }
        return false;
    };
    const auto busy = [&] {
        std::size_t n = direct.size();
        for (const auto& [group, s] : servers) n += s.running.size();
        return n;
    };

    while ((next < jobs.size() && failure.empty()) || !direct.empty() || !servers.empty()) {
        while (failure.empty() && next < jobs.size() && busy() < static_cast<std::size_t>(workers)) {
            const Job& job = jobs[next];
            const std::size_t group = job.group;
            if (group < groups.size() && ways[group] == Way::Unknown)
                ways[group] = serve(group) ? Way::Served : Way::Direct;
            if (group < groups.size() && ways[group] == Way::Served) {
                Server& s = servers.at(group);
                const bool last = --unsent[group] == 0;
                if (!WriteAll(s.commands, std::to_string(next) + (last ? " last\n" : "\n"))) {
                    failure = "the worker of " + job.name + " could not be started";
                    break;
                }
                s.running.push_back(next);
                if (last) closeCommands(s);
            } else {
                failure = StartWorker(job.run, ourPipes(), next, job.name, direct);
                if (!failure.empty()) break;
            }
            next += 1;
        }
        // No job will be sent any more: the serving processes end with their last workers.
        if (!failure.empty())
            for (auto& [group, s] : servers) closeCommands(s);
        if (direct.empty() && servers.empty()) break;

        std::vector<pollfd> polls;
        for (const Worker& w : direct) polls.push_back(pollfd{w.fd, POLLIN, 0});
        for (const auto& [group, s] : servers) polls.push_back(pollfd{s.reports, POLLIN, 0});
        if (poll(polls.data(), polls.size(), -1) < 0) {
            if (errno == EINTR) continue;
            if (failure.empty()) failure = std::string("cannot wait for the workers: ") + std::strerror(errno);
            // Without poll, wait for each in turn by reading to the end.
            for (pollfd& p : polls) p.revents = POLLIN;
        }
        std::size_t at = direct.size();
        for (auto it = servers.begin(); it != servers.end(); ++at) {
            Server& s = it->second;
            if (polls[at].revents == 0) {
                ++it;
                continue;
            }
            char buffer[512];
            const ssize_t n = read(s.reports, buffer, sizeof buffer);
            if (n < 0 && errno == EINTR) {
                ++it;
                continue;
            }
            if (n > 0) {
                s.text.append(buffer, static_cast<std::size_t>(n));
                for (std::size_t end; (end = s.text.find('\n')) != std::string::npos; s.text.erase(0, end + 1)) {
                    std::istringstream line(s.text.substr(0, end));
                    std::size_t job = 0;
                    int failed = 1;
                    line >> job >> failed;
                    line.get();
                    std::string rest;
                    std::getline(line, rest);
                    std::erase(s.running, job);
                    SimPlayResult result;
                    if (failed == 0 && Decode(rest, result)) done(job, result);
                    else if (failure.empty())
                        failure = failed != 0 ? rest : "the worker of " + jobs[job].name + " ended without a result";
                }
                ++it;
                continue;
            }
            // The serving process has ended: each job it did not tell of has no result.
            closeCommands(s);
            close(s.reports);
            int status = 0;
            while (waitpid(s.pid, &status, 0) < 0 && errno == EINTR) {
            }
            // One that was killed was playing its group's last job itself.
            if (!s.running.empty() && failure.empty())
                failure = "the worker of " + jobs[s.running.front()].name +
                          (WIFSIGNALED(status) ? " died of signal " + std::to_string(WTERMSIG(status))
                                               : " ended without a result");
            it = servers.erase(it);
        }
        for (std::size_t i = direct.size(); i-- > 0;) {
            if (polls[i].revents == 0) continue;
            SimPlayResult result;
            std::string why;
            if (!ReadWorker(direct[i], result, why)) continue;
            if (why.empty()) done(direct[i].job, result);
            else if (failure.empty()) failure = why;
            direct.erase(direct.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
    return failure;
}
