#ifndef CACTIONSLIST_H
#define CACTIONSLIST_H

#include "Utils/CSingleton.h"
#include "editor/EditorAction.h"

#include <cstddef>
#include <list>

// The undo and redo history of map edits. Each list keeps its newest action
// at the back; the undo list keeps at most kMaxUndo actions.
class CActionsList : public CSingleton<CActionsList>
{
    friend class CSingleton<CActionsList>;

public:
    static constexpr std::size_t kMaxUndo = 100;

    // Records a new edit (the action that takes it back). A new edit ends
    // every redo chain; the oldest action goes when the list is full.
    void Push(EditorAction action);
    // The action to carry out for an undo; its inverse is kept for redo.
    // None when there is nothing to undo.
    EditorAction Undo();
    // The action to carry out for a redo; its inverse goes back to the undo
    // list. None when there is nothing to redo.
    EditorAction Redo();
    // Empties both lists: the recorded actions no longer fit the map (after
    // a resize or a reload from edited source).
    void Clear();

    std::list<EditorAction> mUndoList;
    std::list<EditorAction> mRedoList;

private:
    CActionsList();
    ~CActionsList() override;
};

#endif
