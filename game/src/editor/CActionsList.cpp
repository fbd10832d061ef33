#include "editor/CActionsList.h"

#include "Utils/Diagnostics.h"
#include <utility>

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
    mUndoList.push_back(std::move(action));
    if (mUndoList.size() > kMaxUndo)
        mUndoList.pop_front();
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
    const EditorAction action = std::move(from.back());
    from.pop_back();
    EditorAction inverse = execute(action);
    if (inverse.kind != EditorActionKind::None)
        to.push_back(std::move(inverse));
    return true;
}

void CActionsList::Clear()
{
    mUndoList.clear();
    mRedoList.clear();
}
