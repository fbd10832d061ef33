#ifndef CACTIONEXECUTOR_H
#define CACTIONEXECUTOR_H

#include "editor/EditorAction.h"

namespace Map
{
class CMap;
}

// Carries undo and redo actions out on a map and its world, through the
// map's own editing operations, and tells what was actually done: the result
// of each action is the action that takes it back.
//
// Doodahs, physicals and regions are found by their descriptor's serial.
// Removing one gives the record that adds it back exactly (its element,
// serial and place in the map's list); adding one back keeps the serial and
// the place the record names, and gives the removal of that serial. An
// action that changes nothing (a removal that finds nothing, an object of no
// type of the map, a cell outside the grid) gives None: there is nothing to
// take back.
class CActionExecutor
{
public:
    explicit CActionExecutor(Map::CMap& map) : mMap(map) {}

    EditorAction Execute(const EditorAction& action);
    // The executor as the undo history calls it (CActionsList::Undo, Redo).
    EditorAction operator()(const EditorAction& action) { return Execute(action); }

private:
    EditorAction SetTile(const EditorAction& action);
    EditorAction AddDoodah(const EditorAction& action);
    EditorAction AddPhysical(const EditorAction& action);
    EditorAction AddRegion(const EditorAction& action);
    EditorAction RemoveDoodah(const EditorAction& action);
    EditorAction RemovePhysical(const EditorAction& action);
    EditorAction RemoveRegion(const EditorAction& action);

    Map::CMap& mMap;
};

#endif
