/*
 * Builds undo records as plain values, without touching the map or the history. One local helper
 * for each of doodahs, physicals and regions decides which field holds what, and the public
 * functions over it only choose between adding and removing. The overloads taking a descriptor go
 * through the plain ones and then fill in what identifies and restores that very object. A record
 * from a plain function has the serial 0 and the place -1 until its caller sets them.
 */
#include "editor/EditorActionBuilders.h"

#include "Map/CObjectDescriptor.h"
#include "Map/CRegionDescriptor.h"
#include "Map/CSpriteDescriptor.h"

namespace
{
EditorAction MakeDoodahAction(EditorActionKind kind, float x, float y, int layer, float rotation, float scale,
                              const std::string& file)
{
    EditorAction action;
    action.kind = kind;
    action.x = x;
    action.y = y;
    action.a = rotation;
    action.b = scale;
    action.n = layer;
    action.s1 = file;
    return action;
}

// The layer n stays 0, as a physical's record has no use for it.
EditorAction MakePhysicalAction(EditorActionKind kind, float x, float y, float rotation,
                                const std::string& code, const std::string& name)
{
    EditorAction action;
    action.kind = kind;
    action.x = x;
    action.y = y;
    action.a = rotation;
    action.b = 1.0f;
    action.s1 = code;
    action.s2 = name;
    return action;
}

// Regions have no rotation, so a stays 0. The element goes into s2 and not into the xml field,
// which stays empty for them.
EditorAction MakeRegionAction(EditorActionKind kind, float x, float y, float scale, const std::string& name,
                              const std::string& xml)
{
    EditorAction action;
    action.kind = kind;
    action.x = x;
    action.y = y;
    action.b = scale;
    action.s1 = name;
    action.s2 = xml;
    return action;
}
} // namespace

EditorAction MakeEmptyAction()
{
    return EditorAction();
}

EditorAction MakeSetTileAction(float x, float y, const std::string& oldCode, const std::string& newCode)
{
    EditorAction action;
    action.kind = EditorActionKind::SetTile;
    action.x = x;
    action.y = y;
    // The old code goes first because s1 is the code that carrying out the record sets. Painting
    // "b" over "a" records s1 "a" and s2 "b", and InvertAction swaps them to paint "b" again.
    action.s1 = oldCode;
    action.s2 = newCode;
    return action;
}

EditorAction MakeAddDoodahAction(float x, float y, int layer, float rotation, float scale,
                                 const std::string& file)
{
    return MakeDoodahAction(EditorActionKind::AddDoodah, x, y, layer, rotation, scale, file);
}

EditorAction MakeRemoveDoodahAction(float x, float y, int layer, float rotation, float scale,
                                    const std::string& file)
{
    return MakeDoodahAction(EditorActionKind::RemoveDoodah, x, y, layer, rotation, scale, file);
}

EditorAction MakeAddPhysicalAction(float x, float y, float rotation, const std::string& code,
                                   const std::string& name)
{
    return MakePhysicalAction(EditorActionKind::AddPhysical, x, y, rotation, code, name);
}

EditorAction MakeRemovePhysicalAction(float x, float y, float rotation, const std::string& code)
{
    // The name is left empty, since a removal finds its object by the serial.
    return MakePhysicalAction(EditorActionKind::RemovePhysical, x, y, rotation, code, std::string());
}

EditorAction MakeAddRegionAction(float x, float y, float scale, const std::string& name,
                                 const std::string& xml)
{
    return MakeRegionAction(EditorActionKind::AddRegion, x, y, scale, name, xml);
}

EditorAction MakeRemoveRegionAction(float x, float y, float scale, const std::string& name,
                                    const std::string& xml)
{
    return MakeRegionAction(EditorActionKind::RemoveRegion, x, y, scale, name, xml);
}

EditorAction MakeAddDoodahAction(const Map::CSpriteDescriptor& sprite, int place)
{
    EditorAction action = MakeAddDoodahAction(sprite.mX, sprite.mY, sprite.mLayer, sprite.mRotation,
                                              sprite.mScale, sprite.mFile);
    action.serial = sprite.mSerial;
    // The place is taken from the caller as it is, so it has to be the number the descriptor had
    // in its list before it was taken out.
    action.place = place;
    // The element is written out as text here, so the record stays complete after the descriptor
    // itself is gone.
    action.xml = sprite.ToXmlString();
    return action;
}

EditorAction MakeAddPhysicalAction(const Map::CObjectDescriptor& object, int place)
{
    // The record keeps rotations as float, whatever type the descriptor has.
    EditorAction action = MakeAddPhysicalAction(object.mX, object.mY, static_cast<float>(object.mRotation),
                                                object.mCode, object.mName);
    action.serial = object.mSerial;
    action.place = place;
    action.xml = object.ToXmlString();
    return action;
}

EditorAction MakeAddRegionAction(const Map::CRegionDescriptor& region, int place)
{
    // The element already travels in s2 here, so only the serial and the place are left to set.
    EditorAction action =
        MakeAddRegionAction(region.mX, region.mY, region.mScale, region.mName, region.ToXmlString());
    action.serial = region.mSerial;
    action.place = place;
    return action;
}
