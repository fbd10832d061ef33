#ifndef CTILE_H
#define CTILE_H

#include <string>

class CDisplayable;

namespace Map
{
struct CTileType;
class CTileDisplayables;

// One cell of a map's tile grid: the code of its tile type, as read or set
// (held in its map's pool of codes), and the displayable that shows it,
// which the tile owns.
class CTile
{
public:
    static constexpr int kLayer = 90;

    explicit CTile(const std::string* code) : mCode(code) {}
    ~CTile();
    CTile(CTile&& other) noexcept;
    CTile& operator=(CTile&& other) noexcept;
    CTile(const CTile&) = delete;
    CTile& operator=(const CTile&) = delete;

    // Shows the type's image cell, hidden until the view reaches it,
    // slightly larger than a tile so neighbours overlap, centred on the cell.
    // The displayable lives in the map's storage, which outlives the tile.
    void CreateDisplayable(const CTileType& type, int column, int row, CTileDisplayables& storage);
    void SetVisible(bool visible);

    CDisplayable* GetDisplayable() const { return mDisplayable; }
    const std::string& GetCode() const { return *mCode; }

private:
    void DestroyDisplayable();

    CDisplayable* mDisplayable = nullptr;
    CTileDisplayables* mStorage = nullptr;
    const std::string* mCode;
};
} // namespace Map

#endif
