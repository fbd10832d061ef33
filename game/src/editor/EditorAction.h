#ifndef EDITORACTION_H
#define EDITORACTION_H

#include <cstdint>
#include <string>

// What an undo record does when it is carried out on the map
// (CActionExecutor).
enum class EditorActionKind : int32_t
{
    None = 0,
    SetTile = 1,
    AddDoodah = 2,
    AddPhysical = 3,
    AddRegion = 4,
    RemoveDoodah = 5,
    RemovePhysical = 6,
    RemoveRegion = 7
};

// One map edit as the action that takes it back. A plain value: copied
// whole, so fields added later travel through the history unchanged.
//
// Texts by kind: SetTile s1 = the code to set, s2 = the other code of the
// pair; doodahs s1 = the image file; physicals s1 = the object-type code,
// s2 = the object's name; regions s1 = the region name, s2 = its XML.
//
// Doodahs, physicals and regions are found by their descriptor's serial,
// never by what happens to lie at the point: objects stack. Adding one back
// restores the whole descriptor when the record carries it (everything the
// map file holds of it: name, parameters, triggers, animation), with the
// serial it had.
struct EditorAction
{
    EditorActionKind kind = EditorActionKind::None;
    float x = 0.0f; // map position, tiles
    float y = 0.0f;
    float a = 0.0f; // rotation in degrees (doodahs, physicals)
    float b = 0.0f; // scale (doodahs, regions; 1 for physicals)
    int32_t n = 0;  // a doodah's layer
    std::string s1;
    std::string s2;
    // The map descriptor's serial; 0 for tiles and None.
    int32_t serial = 0;
    // Where in the map's list of its kind the descriptor stood (its number,
    // as the file and saved games have it): an add puts it back there, so
    // an erase undone leaves the map as it was. -1 adds it after the others.
    int32_t place = -1;
    // A doodah's or physical's descriptor element as the map file holds it;
    // empty when only the fields above are known. Regions keep theirs in s2.
    std::string xml;
    // One step of the history with the record before it: a move is the lift
    // of an object and its put-down, undone and redone together.
    bool joined = false;

    bool operator==(const EditorAction&) const = default;
};

// The action that takes the action back: adding and removing swap, SetTile
// swaps its two codes; every other field is kept.
EditorAction InvertAction(const EditorAction& action);

#endif
