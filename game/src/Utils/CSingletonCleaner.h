#ifndef CSINGLETONCLEANER_H
#define CSINGLETONCLEANER_H

#include <cstddef>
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
    // A service that is deleted leaves the list (some delete themselves in
    // their Cleanup); unknown ones are ignored.
    void Unregister(CCleanupable* service);

    // What the destructor does at shutdown: Cleanup once on every registered
    // service not cleaned up yet, the most recently created first, services
    // created or deleted by a Cleanup included. The services stay allocated
    // and registered.
    void CleanupAll();

    // Cleans up what is not cleaned up yet, then deletes every service, the
    // most recently created first; services created afterwards register
    // anew. The program never does this (its services live until the process
    // ends); a host that starts the engine several times in one process (the
    // test program, once per test) does, so each start finds no services.
    // A destructor must not bring a service back to life meanwhile.
    void DestroyAll();

    std::size_t GetServiceCount() const { return mServices.size(); }

private:
    struct Entry
    {
        CCleanupable* service;
        bool cleanedUp;
    };

    static CSingletonCleaner* msInstance;
    std::vector<Entry> mServices;
    bool mDestroying = false;
};

#endif
