#ifndef SDESTRUCTIONCALLBACKS_H
#define SDESTRUCTIONCALLBACKS_H

#include <vector>

class CPhysical;

// Who wants to hear that a physical is going (a lair of its monsters): the
// watched physical owns the list and calls every record as it is destroyed.
struct SDestructionCallbacks
{
    // Called with the going physical, the record's object and its data.
    using Function = void (*)(CPhysical* owner, void* object, void* data);

    struct Record
    {
        Function function = nullptr;
        void* object = nullptr;
        void* data = nullptr;
    };

    CPhysical* owner = nullptr;
    std::vector<Record> records;
};

#endif
