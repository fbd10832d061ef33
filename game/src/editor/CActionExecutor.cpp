#include "editor/CActionExecutor.h"

#include "Map/CMap.h"
#include "Utils/XmlDocument.h"
#include "editor/EditorActionBuilders.h"

#include "Utils/Diagnostics.h"
#include <algorithm>
#include <cmath>
#include <memory>

namespace
{
// Truncation toward zero for any float a record may hold; 0 for no number.
int Trunc(float value)
{
    if (std::isnan(value))
        return 0;
    return static_cast<int>(std::clamp(value, -1.0e9f, 1.0e9f));
}

// The cell of a map position; -1 (outside) for a position that is no number.
int Cell(float position)
{
    return std::isnan(position) ? -1 : Trunc(position);
}

// The serial the record names, kept by what it adds back; a record without
// one leaves the new descriptor its own.
void KeepSerial(int& serial, const EditorAction& action)
{
    if (action.serial > 0)
        serial = action.serial;
}
} // namespace

EditorAction CActionExecutor::Execute(const EditorAction& action)
{
    switch (action.kind)
    {
    case EditorActionKind::SetTile:
        return SetTile(action);
    case EditorActionKind::AddDoodah:
        return AddDoodah(action);
    case EditorActionKind::AddPhysical:
        return AddPhysical(action);
    case EditorActionKind::AddRegion:
        return AddRegion(action);
    case EditorActionKind::RemoveDoodah:
        return RemoveDoodah(action);
    case EditorActionKind::RemovePhysical:
        return RemovePhysical(action);
    case EditorActionKind::RemoveRegion:
        return RemoveRegion(action);
    case EditorActionKind::None:
        break;
    }
    return MakeEmptyAction();
}

EditorAction CActionExecutor::SetTile(const EditorAction& action)
{
    const int x = Cell(action.x);
    const int y = Cell(action.y);
    // The code the cell has now is the one to set back.
    std::string previous;
    if (x >= 0 && y >= 0 && x < mMap.GetWidth() && y < mMap.GetHeight())
    {
        const size_t i =
            static_cast<size_t>(x) + static_cast<size_t>(y) * static_cast<size_t>(mMap.GetWidth());
        if (i < mMap.GetTiles().size())
            previous = mMap.GetTiles()[i].GetCode();
    }
    if (!mMap.SetTile(x, y, action.s1))
        return MakeEmptyAction();
    return MakeSetTileAction(action.x, action.y, previous, action.s1);
}

EditorAction CActionExecutor::AddDoodah(const EditorAction& action)
{
    // The element when the record carries it: the layer, animation and
    // everything else come back as they were.
    std::unique_ptr<Map::CSpriteDescriptor> sprite;
    if (!action.xml.empty())
        sprite = mMap.ReadSpriteXml(action.xml);
    if (!sprite)
    {
        sprite = std::make_unique<Map::CSpriteDescriptor>();
        sprite->mFile = action.s1;
        sprite->mX = action.x;
        sprite->mY = action.y;
        sprite->mLayer = action.n;
        sprite->mRotation = action.a;
        sprite->mScale = action.b;
    }
    KeepSerial(sprite->mSerial, action);
    EditorAction inverse = InvertAction(action);
    inverse.serial = sprite->mSerial;
    // Kept by the map even when its image cannot be shown.
    mMap.AddSprite(std::move(sprite), action.place);
    return inverse;
}

EditorAction CActionExecutor::AddPhysical(const EditorAction& action)
{
    std::unique_ptr<Map::CObjectDescriptor> object;
    if (!action.xml.empty())
        object = mMap.ReadObjectXml(action.xml);
    if (!object)
    {
        const int type = mMap.FindObjectTypeIndex(action.s1);
        if (type < 0)
        {
            Diagnostics::Printf(
                "ERROR: object code %s is not a type of this map (CActionExecutor::Execute())\n",
                action.s1.c_str());
            return MakeEmptyAction();
        }
        object = std::make_unique<Map::CObjectDescriptor>();
        object->mCode = action.s1;
        object->mName = action.s2;
        object->mTemplate = mMap.GetObjectTypes()[static_cast<size_t>(type)]->mTemplate;
        object->mX = action.x;
        object->mY = action.y;
        object->mRotation = Trunc(action.a);
    }
    KeepSerial(object->mSerial, action);
    const int serial = object->mSerial;
    mMap.AddObject(std::move(object), action.place);
    // Refused (and reported) by the map when its type is not the map's.
    if (!mMap.FindObject(serial))
        return MakeEmptyAction();
    EditorAction inverse = InvertAction(action);
    inverse.serial = serial;
    return inverse;
}

EditorAction CActionExecutor::AddRegion(const EditorAction& action)
{
    auto region = std::make_unique<Map::CRegionDescriptor>(action.s1, action.b, action.x, action.y);
    if (!action.s2.empty())
    {
        const std::unique_ptr<XmlDocument> document =
            XmlDocument::FromText(action.s2, "region", "the undo record of region " + action.s1);
        if (xml_node* element = document->GetRoot())
            region->LoadFromXml(*document, element);
    }
    // The serial it had, whatever its name: names are free text.
    KeepSerial(region->mSerial, action);
    EditorAction inverse = InvertAction(action);
    inverse.serial = region->mSerial;
    mMap.AddRegion(std::move(region), action.place);
    return inverse;
}

EditorAction CActionExecutor::RemoveDoodah(const EditorAction& action)
{
    int place = Map::CMap::kLast;
    const std::unique_ptr<Map::CSpriteDescriptor> sprite = mMap.RemoveSprite(action.serial, &place);
    return sprite ? MakeAddDoodahAction(*sprite, place) : MakeEmptyAction();
}

EditorAction CActionExecutor::RemovePhysical(const EditorAction& action)
{
    int place = Map::CMap::kLast;
    const std::unique_ptr<Map::CObjectDescriptor> object = mMap.RemoveObject(action.serial, &place);
    if (!object)
    {
        Diagnostics::Printf("Undo ERROR: couldnt get scene node at: %f %f\n", action.x, action.y);
        return MakeEmptyAction();
    }
    return MakeAddPhysicalAction(*object, place);
}

EditorAction CActionExecutor::RemoveRegion(const EditorAction& action)
{
    int place = Map::CMap::kLast;
    const std::unique_ptr<Map::CRegionDescriptor> region = mMap.RemoveRegion(action.serial, &place);
    return region ? MakeAddRegionAction(*region, place) : MakeEmptyAction();
}
