#pragma once

// A level directory for the tests: the given level numbers with an opener that only writes
// down which levels it was asked to open (and answers `opens`). The directory is emptied again
// when the object goes, so no other test sees these levels.

#include <memory>
#include <utility>
#include <vector>

#include "core/level_directory.h"

class RecordedLevels {
public:
    explicit RecordedLevels(std::vector<int> levels, bool opens = true) : opened_(std::make_shared<std::vector<int>>()) {
        LevelDirectory::Install(std::move(levels), [log = opened_, opens](int level) {
            log->push_back(level);
            return opens;
        });
    }
    ~RecordedLevels() { LevelDirectory::Clear(); }
    RecordedLevels(const RecordedLevels&) = delete;
    RecordedLevels& operator=(const RecordedLevels&) = delete;

    // The levels the opener was called for, in order.
    const std::vector<int>& opened() const { return *opened_; }

private:
    std::shared_ptr<std::vector<int>> opened_;
};
