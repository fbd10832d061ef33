#ifndef CSINGLETONCLEANER_H
#define CSINGLETONCLEANER_H

#include <vector>

class CCleanupable;

// Owner of the shutdown order. The host creates it before any service and
// destroys it last; its destructor calls Cleanup on every registered service,
// the most recently created first.
class CSingletonCleaner
{
public:
    CSingletonCleaner();
    virtual ~CSingletonCleaner();

    CSingletonCleaner(const CSingletonCleaner&) = delete;
    CSingletonCleaner& operator=(const CSingletonCleaner&) = delete;

    static CSingletonCleaner* GetInstance() { return msInstance; }

    void Register(CCleanupable* service);

private:
    static CSingletonCleaner* msInstance;
    std::vector<CCleanupable*> mServices;
};

#endif
