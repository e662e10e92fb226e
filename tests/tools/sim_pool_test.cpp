#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "tools/sim_pool.h"

namespace {

// Stands for the game world a worker is forked from: what the pool's process holds, or what a
// group's prepare made of it.
int world = 0;

// What a job saw: the world it was forked from, and which job it was.
SimPlayResult Seen(std::size_t job, int offset) {
    SimPlayResult r;
    r.score = world + offset;
    r.movesUsed = static_cast<int>(job);
    return r;
}

constexpr int preparedMark = 1000;  // runPrepared adds it, so its results tell which half ran

// `count` jobs, job i in group i % groups (no group when `groups` is 0): the groups interleave,
// as the plays of levels do when a shard takes every other one.
std::vector<SimPool::Job> Jobs(std::size_t count, std::size_t groups,
                               const std::function<void(std::size_t)>& inWorker = {}) {
    std::vector<SimPool::Job> jobs;
    for (std::size_t i = 0; i < count; ++i) {
        jobs.push_back({"job " + std::to_string(i),
                        [i, inWorker] {
                            if (inWorker) inWorker(i);
                            return Seen(i, 0);
                        },
                        groups == 0 ? SimPool::noGroup : i % groups, [i, inWorker] {
                            if (inWorker) inWorker(i);
                            return Seen(i, preparedMark);
                        }});
    }
    return jobs;
}

// A pipe the group processes write a byte to each time something runs in them.
class PrepareCount {
public:
    PrepareCount() {
        EXPECT_EQ(pipe(fds_), 0);
        fcntl(fds_[0], F_SETFL, O_NONBLOCK);
    }
    ~PrepareCount() {
        close(fds_[0]);
        close(fds_[1]);
    }
    void Tell() const { EXPECT_EQ(write(fds_[1], "x", 1), 1); }
    int Read() const {
        char buffer[64];
        const ssize_t n = read(fds_[0], buffer, sizeof buffer);
        return n < 0 ? 0 : static_cast<int>(n);
    }

private:
    int fds_[2] = {-1, -1};
};

enum class Prepare { Serves, Declines, Dies };

// A group whose prepare serves runs every job of its own from the world prepare made, each job
// once; one that declines or whose process dies first leaves its jobs to the pool's own world,
// as if they had no group. Whichever way, every job is done once with what it returned, for any
// number of workers, and each group is prepared once and left once.
TEST(SimPoolGroupsTest, EveryJobRunsOnceFromTheWorldItsGroupWasPreparedInOrFromThePools) {
    struct Case {
        const char* name;
        Prepare prepare;
        std::size_t groups;
    };
    const std::vector<Case> cases{
        {"serving groups", Prepare::Serves, 2},   {"one serving group", Prepare::Serves, 1},
        {"declining groups", Prepare::Declines, 2}, {"groups dying in prepare", Prepare::Dies, 2},
        {"no groups", Prepare::Serves, 0},
    };
    for (const Case& c : cases) {
        for (int workers : {1, 3}) {
            SCOPED_TRACE(std::string(c.name) + ", " + std::to_string(workers) + " workers");
            world = 5;
            const PrepareCount prepared;
            const PrepareCount left;
            std::vector<std::function<bool()>> groups;
            for (std::size_t g = 0; g < c.groups; ++g)
                groups.push_back([g, &c, &prepared] {
                    prepared.Tell();
                    world = 100 + static_cast<int>(g);
                    if (c.prepare == Prepare::Dies) raise(SIGKILL);
                    return c.prepare == Prepare::Serves;
                });
            const std::vector<SimPool::Job> jobs = Jobs(7, c.groups);
            std::map<std::size_t, std::vector<SimPlayResult>> done;
            EXPECT_EQ(SimPool::Run(
                          jobs, groups, workers,
                          [&](std::size_t i, const SimPlayResult& r) { done[i].push_back(r); }, [&left] { left.Tell(); }),
                      "");
            EXPECT_EQ(world, 5) << "a prepare ran in the pool's own process";
            EXPECT_EQ(prepared.Read(), static_cast<int>(c.groups));
            // Each group's process that lived to end, served or not, left through `leave`.
            EXPECT_EQ(left.Read(), c.prepare == Prepare::Dies ? 0 : static_cast<int>(c.groups));
            ASSERT_EQ(done.size(), jobs.size());
            for (const auto& [i, results] : done) {
                ASSERT_EQ(results.size(), 1u) << "job " << i;
                EXPECT_EQ(results[0].movesUsed, static_cast<int>(i));
                const bool served = c.groups > 0 && c.prepare == Prepare::Serves;
                const int expected = served ? 100 + static_cast<int>(i % c.groups) + preparedMark : 5;
                EXPECT_EQ(results[0].score, expected) << "job " << i;
            }
        }
    }
}

// A worker that dies or ends without a result fails the run with one line naming its job, from
// a group's process as from the pool's; the jobs after it are not started, those before it are
// done. A group's last job (job 4 of group 0 here, with jobs 0, 2 and 4) is played in the
// group's own process when none of its workers runs: dying there, it is named all the same.
TEST(SimPoolGroupsTest, AWorkerThatFailsIsNamedAndNothingStartsAfterIt) {
    struct Case {
        const char* name;
        std::size_t groups;
        std::size_t failing;
        std::function<void()> fail;
        std::string line;
    };
    const std::vector<Case> cases{
        {"killed in a group", 2, 2, [] { raise(SIGKILL); }, "the worker of job 2 died of signal 9"},
        {"killed, no group", 0, 2, [] { raise(SIGKILL); }, "the worker of job 2 died of signal 9"},
        {"exits in a group", 2, 2, [] { _exit(3); }, "the worker of job 2 ended without a result"},
        {"exits, no group", 0, 2, [] { _exit(3); }, "the worker of job 2 ended without a result"},
        {"killed as its group's last", 2, 4, [] { raise(SIGKILL); }, "the worker of job 4 died of signal 9"},
        {"exits as its group's last", 2, 4, [] { _exit(3); }, "the worker of job 4 ended without a result"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::function<bool()>> groups(c.groups, [] { return true; });
        const std::vector<SimPool::Job> jobs = Jobs(6, c.groups, [&c](std::size_t i) {
            if (i == c.failing) c.fail();
        });
        std::vector<std::size_t> done;
        EXPECT_EQ(SimPool::Run(jobs, groups, 1, [&](std::size_t i, const SimPlayResult&) { done.push_back(i); }), c.line);
        std::vector<std::size_t> before;
        for (std::size_t i = 0; i < c.failing; ++i) before.push_back(i);
        EXPECT_EQ(done, before);
    }
}

}  // namespace
