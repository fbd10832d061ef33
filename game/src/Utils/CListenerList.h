#ifndef CLISTENERLIST_H
#define CLISTENERLIST_H

#include <algorithm>
#include <cstddef>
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
            mListeners.push_back(listener);
    }
    void Remove(const L* listener) { std::erase(mListeners, listener); }
    bool Contains(const L* listener) const
    {
        return std::find(mListeners.begin(), mListeners.end(), listener) != mListeners.end();
    }
    std::size_t Size() const { return mListeners.size(); }
    void Clear() { mListeners.clear(); }

    // Calls `call` on each listener in order. A listener may add or remove
    // listeners as it is told: those added wait for the next time, and those
    // removed before their turn are not called.
    template <typename F>
    void ForEach(F call)
    {
        const std::vector<L*> snapshot(mListeners);
        for (L* listener : snapshot)
            if (Contains(listener))
                call(listener);
    }

private:
    std::vector<L*> mListeners;
};

#endif
