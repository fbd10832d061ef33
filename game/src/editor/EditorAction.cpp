/*
 * Turns an undo record into its opposite by copying it whole and changing only the kind or the two
 * codes, so inverting twice gives the first record back.
 */
#include "editor/EditorAction.h"

#include <utility>

EditorAction InvertAction(const EditorAction& action)
{
    EditorAction inverse = action;
    switch (action.kind)
    {
    case EditorActionKind::SetTile:
        // The kind stays SetTile: s1 "a" with s2 "b" becomes s1 "b" with s2 "a".
        std::swap(inverse.s1, inverse.s2);
        break;
    case EditorActionKind::AddDoodah:
        inverse.kind = EditorActionKind::RemoveDoodah;
        break;
    case EditorActionKind::RemoveDoodah:
        inverse.kind = EditorActionKind::AddDoodah;
        break;
    case EditorActionKind::AddPhysical:
        inverse.kind = EditorActionKind::RemovePhysical;
        break;
    case EditorActionKind::RemovePhysical:
        inverse.kind = EditorActionKind::AddPhysical;
        break;
    case EditorActionKind::AddRegion:
        inverse.kind = EditorActionKind::RemoveRegion;
        break;
    case EditorActionKind::RemoveRegion:
        inverse.kind = EditorActionKind::AddRegion;
        break;
    case EditorActionKind::None:
        break;
    }
    return inverse;
}
