#ifndef EDITORACTIONBUILDERS_H
#define EDITORACTIONBUILDERS_H

#include "editor/EditorAction.h"

#include <string>

namespace Map
{
class CObjectDescriptor;
class CRegionDescriptor;
class CSpriteDescriptor;
} // namespace Map

// The undo records of every kind of edit. A placement's record is its
// removal, an erasure's record the adding back; the fields not named stay 0
// or empty (physicals have the scale 1).

// The None action: nothing to do.
EditorAction MakeEmptyAction();

// Setting the cell at (x, y) back from the new code to the old one.
EditorAction MakeSetTileAction(float x, float y, const std::string& oldCode, const std::string& newCode);

EditorAction MakeAddDoodahAction(float x, float y, int layer, float rotation, float scale,
                                 const std::string& file);
EditorAction MakeRemoveDoodahAction(float x, float y, int layer, float rotation, float scale,
                                    const std::string& file);
EditorAction MakeAddPhysicalAction(float x, float y, float rotation, const std::string& code,
                                   const std::string& name);
EditorAction MakeRemovePhysicalAction(float x, float y, float rotation, const std::string& code);
EditorAction MakeAddRegionAction(float x, float y, float scale, const std::string& name,
                                 const std::string& xml);
EditorAction MakeRemoveRegionAction(float x, float y, float scale, const std::string& name,
                                    const std::string& xml);

// The records that add an erased descriptor back as it was: its fields, its
// serial and its whole element, at the place in its list it was taken from.
EditorAction MakeAddDoodahAction(const Map::CSpriteDescriptor& sprite, int place);
EditorAction MakeAddPhysicalAction(const Map::CObjectDescriptor& object, int place);
EditorAction MakeAddRegionAction(const Map::CRegionDescriptor& region, int place);

#endif
