#ifndef CTILEDISPLAYABLES_H
#define CTILEDISPLAYABLES_H

#include <cstddef>
#include <cstdlib>
#include <memory>
#include <vector>

class CDisplayable;

namespace Map
{
// Where the displayables of one map's tiles live: blocks of slots, the
// first sized for the whole grid when the map is read, so a tile's
// displayable costs no heap block of its own and the grid's displayables
// lie side by side. Slots given back are reused first. Every displayable
// must be given back before the storage goes.
class CTileDisplayables
{
public:
    CTileDisplayables() = default;
    ~CTileDisplayables();
    CTileDisplayables(const CTileDisplayables&) = delete;
    CTileDisplayables& operator=(const CTileDisplayables&) = delete;

    // Room for that many more without another block, and in the tiles'
    // layer of the drawable manager.
    void Reserve(size_t count);
    // A new displayable registered in the tiles' layer.
    CDisplayable* Create();
    // Takes it out of its layer, destroys it and keeps its slot.
    void Destroy(CDisplayable* displayable);

private:
    struct FreeBlock
    {
        void operator()(std::byte* memory) const { std::free(memory); }
    };
    struct Block
    {
        std::unique_ptr<std::byte, FreeBlock> storage;
        size_t capacity = 0;
        size_t used = 0;
    };

    static Block MakeBlock(size_t capacity);
    void* TakeSlot();

    std::vector<Block> mBlocks;
    std::vector<void*> mFree;
    size_t mLive = 0;
};
} // namespace Map

#endif
