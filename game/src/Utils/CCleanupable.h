#ifndef CCLEANUPABLE_H
#define CCLEANUPABLE_H

// Base of every engine service: at shutdown each service gets exactly one
// Cleanup call from the singleton cleaner; the object itself stays allocated
// (but for a host that restarts the engine, which then deletes it).
class CCleanupable
{
public:
    virtual void Cleanup() {}
    virtual ~CCleanupable() = default;
};

#endif
