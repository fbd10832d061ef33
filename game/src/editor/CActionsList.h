#ifndef CACTIONSLIST_H
#define CACTIONSLIST_H

#include "Utils/CSingleton.h"
#include "editor/EditorAction.h"

#include <cstddef>
#include <functional>
#include <list>

// The undo and redo history of map edits. Each list keeps its newest action
// at the back; the undo list keeps at most kMaxUndo actions.
//
// Undo and Redo hand the newest action to an executor, which carries it out
// and returns the action that takes back what it actually did; that action,
// not a guess made before, is what the other list keeps.
class CActionsList : public CSingleton<CActionsList>
{
    friend class CSingleton<CActionsList>;

public:
    static constexpr std::size_t kMaxUndo = 100;

    // Carries an action out; returns its inverse as carried out, None when
    // it changed nothing.
    using Executor = std::function<EditorAction(const EditorAction&)>;

    // Records a new edit (the action that takes it back). A new edit ends
    // every redo chain; the oldest step goes when the list is full. A joined
    // action is one step with the action pushed before it (a move's put-down
    // with its lift); it stands alone when there is none.
    void Push(EditorAction action);
    // Takes back the newest undo action when it is this one: an edit begun
    // and then abandoned (a lifted object put back where it stood) leaves no
    // step behind. False, changing nothing, for any other action.
    bool Withdraw(const EditorAction& action);
    // Carries the newest undo step out through the executor, its newest
    // action first, and keeps the inverses it returns for redo as one step
    // (nothing is kept for a None inverse: there is nothing to redo). False,
    // calling nothing, when there is nothing to undo.
    bool Undo(const Executor& execute);
    // The same for the newest redo action, whose inverse goes back to the
    // undo list.
    bool Redo(const Executor& execute);
    bool CanUndo() const { return !mUndoList.empty(); }
    bool CanRedo() const { return !mRedoList.empty(); }
    // Empties both lists: the recorded actions no longer fit the map (after
    // a resize or a reload from edited source).
    void Clear();

    const std::list<EditorAction>& GetUndoList() const { return mUndoList; }
    const std::list<EditorAction>& GetRedoList() const { return mRedoList; }

private:
    CActionsList();
    ~CActionsList() override;

    // Takes the newest step of `from`, carries it out and keeps its
    // inverses at the back of `to`, in the order that replays them back.
    static bool Replay(std::list<EditorAction>& from, std::list<EditorAction>& to, const Executor& execute);

    std::list<EditorAction> mUndoList;
    std::list<EditorAction> mRedoList;
};

#endif
