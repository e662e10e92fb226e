#pragma once

#include <functional>
#include <vector>

// An event without arguments that any number of handlers can hear. Raising one with no
// handler does nothing.
class AdEvent {
public:
    using Handler = std::function<void()>;

    // Adds a handler; returns its id for Unsubscribe.
    int Subscribe(Handler handler) {
        handlers_.push_back({nextId_, std::move(handler)});
        return nextId_++;
    }
    void Unsubscribe(int id) {
        std::erase_if(handlers_, [id](const Entry& e) { return e.id == id; });
    }
    // Calls every handler, in the order they subscribed. A handler added or removed meanwhile
    // takes effect from the next raise.
    void Raise() const {
        const std::vector<Entry> now = handlers_;
        for (const Entry& e : now)
            if (e.handler) e.handler();
    }
    // Forgets every handler.
    void Clear() { handlers_.clear(); }
    int HandlerCount() const { return static_cast<int>(handlers_.size()); }

private:
    struct Entry {
        int id;
        Handler handler;
    };
    std::vector<Entry> handlers_;
    int nextId_ = 1;
};
