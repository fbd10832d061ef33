#include "editor/CActionsList.h"

#include "Utils/Diagnostics.h"
#include <utility>
#include <vector>

CActionsList::CActionsList()
{
    Diagnostics::Printf("CActionsList::CActionsList()\n");
}

CActionsList::~CActionsList()
{
    Diagnostics::Printf("CActionsList::~CActionsList()\n");
}

void CActionsList::Push(EditorAction action)
{
    mRedoList.clear();
    if (mUndoList.empty())
        action.joined = false;
    mUndoList.push_back(std::move(action));
    // A step goes whole: the half of a move left at the front would undo
    // only the put-down.
    if (mUndoList.size() > kMaxUndo)
    {
        mUndoList.pop_front();
        while (!mUndoList.empty() && mUndoList.front().joined)
            mUndoList.pop_front();
    }
}

bool CActionsList::Withdraw(const EditorAction& action)
{
    if (mUndoList.empty() || !(mUndoList.back() == action))
        return false;
    mUndoList.pop_back();
    return true;
}

bool CActionsList::Undo(const Executor& execute)
{
    return Replay(mUndoList, mRedoList, execute);
}

bool CActionsList::Redo(const Executor& execute)
{
    return Replay(mRedoList, mUndoList, execute);
}

bool CActionsList::Replay(std::list<EditorAction>& from, std::list<EditorAction>& to, const Executor& execute)
{
    if (from.empty())
        return false;
    // The step's actions, newest first, as they are carried out.
    std::vector<EditorAction> step;
    do
    {
        step.push_back(std::move(from.back()));
        from.pop_back();
    } while (step.back().joined && !from.empty());
    // The inverses replay in the opposite order: the first carried out is
    // the oldest of the step in the other list.
    bool first = true;
    for (const EditorAction& action : step)
    {
        EditorAction inverse = execute(action);
        if (inverse.kind == EditorActionKind::None)
            continue;
        inverse.joined = !first;
        first = false;
        to.push_back(std::move(inverse));
    }
    return true;
}

void CActionsList::Clear()
{
    mUndoList.clear();
    mRedoList.clear();
}
