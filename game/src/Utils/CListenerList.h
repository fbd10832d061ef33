#ifndef CLISTENERLIST_H
#define CLISTENERLIST_H

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

// Listeners told in the order they were added, each once. The order is the
// services' order of creation, the same on every run, and never where the
// allocator happened to place them: a game stepped and fed the same input
// plays the same way in a fresh process and in one that has run others.
template <typename L>
class CListenerList
{
public:
    // A listener already held stays where it is.
    void Add(L* listener)
    {
        if (!Contains(listener))
            mEntries.push_back({listener, ++mAdditions});
    }
    void Remove(const L* listener)
    {
        std::erase_if(mEntries, [listener](const Entry& entry) { return entry.listener == listener; });
    }
    bool Contains(const L* listener) const
    {
        return std::any_of(mEntries.begin(), mEntries.end(),
                           [listener](const Entry& entry) { return entry.listener == listener; });
    }
    std::size_t Size() const { return mEntries.size(); }
    void Clear() { mEntries.clear(); }

    // Calls `call` on each listener in order. A listener may add or remove
    // listeners as it is told: those added wait for the next time, and those
    // removed before their turn are not called. One removed and added again
    // counts as added (it may be another object at the same address).
    template <typename F>
    void ForEach(F call)
    {
        const std::vector<Entry> snapshot(mEntries);
        for (const Entry& told : snapshot)
            if (std::find(mEntries.begin(), mEntries.end(), told) != mEntries.end())
                call(told.listener);
    }

private:
    struct Entry
    {
        L* listener;
        // Which addition put it here.
        std::uint64_t addition;
        bool operator==(const Entry&) const = default;
    };

    std::vector<Entry> mEntries;
    std::uint64_t mAdditions = 0;
};

#endif
