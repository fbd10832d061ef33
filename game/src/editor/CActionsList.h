#ifndef CACTIONSLIST_H
#define CACTIONSLIST_H

#include "Utils/CSingleton.h"
#include "editor/EditorAction.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <list>

// The undo and redo history of map edits. Each list keeps its newest action
// at the back; the undo list keeps at most kMaxUndo actions.
//
// Undo and Redo hand the newest action to an executor, which carries it out
// and returns the action that takes back what it actually did; that action,
// not a guess made before, is what the other list keeps.
//
// The history also knows where the map was last saved or opened (its clean
// mark): undone and redone back to that place, the map is as its file has it.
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
    // Carries the newest undo step out through the executor, its newest
    // action first, and keeps the inverses it returns for redo as one step
    // (nothing is kept for a None inverse: there is nothing to redo). False,
    // calling nothing, when there is nothing to undo.
    bool Undo(const Executor& execute);
    // The same for the newest redo action, whose inverse goes back to the
    // undo list.
    bool Redo(const Executor& execute);
    bool CanUndo() const { return !mUndo.actions.empty(); }
    bool CanRedo() const { return !mRedo.actions.empty(); }
    // Empties both lists: the recorded actions no longer fit the map (after
    // a resize or a reload from edited source). The clean mark goes too,
    // unless the caller marks the new place clean.
    void Clear();

    // The map is as its file has it now (saved, opened, or read from its
    // file again).
    void MarkClean();
    // The map changed in a way the history does not hold: no undo or redo
    // brings it back to its file.
    void ForgetCleanMark();
    // Whether undo and redo have brought the map back to the place of the
    // clean mark.
    bool IsAtCleanMark() const;

    const std::list<EditorAction>& GetUndoList() const { return mUndo.actions; }
    const std::list<EditorAction>& GetRedoList() const { return mRedo.actions; }

private:
    CActionsList();
    ~CActionsList() override;

    // Each action of a list with the number of the edit it stands for: an
    // undone edit's inverse keeps the number, so a place in the history is
    // the number of the newest undo action (0 for none), however often it
    // was undone and redone.
    struct Side
    {
        std::list<EditorAction> actions;
        std::list<uint64_t> edits;
        void PushBack(EditorAction action, uint64_t edit);
        void PopBack();
        void PopFront();
        void Clear();
    };

    // Takes the newest step of `from`, carries it out and keeps its
    // inverses at the back of `to`, in the order that replays them back.
    static bool Replay(Side& from, Side& to, const Executor& execute);
    uint64_t Place() const { return mUndo.edits.empty() ? 0 : mUndo.edits.back(); }

    Side mUndo;
    Side mRedo;
    uint64_t mLastEdit = 0;
    uint64_t mCleanPlace = 0;
    bool mHasCleanMark = true;
};

#endif
