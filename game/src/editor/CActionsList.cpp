#include "editor/CActionsList.h"

#include "Utils/Diagnostics.h"

CActionsList::CActionsList()
{
    Diagnostics::Line("CActionsList::CActionsList()");
}

CActionsList::~CActionsList()
{
    Diagnostics::Line("CActionsList::~CActionsList()");
}

void CActionsList::Push(EditorAction action)
{
    mRedoList.clear();
    mUndoList.push_back(std::move(action));
    if (mUndoList.size() > kMaxUndo)
        mUndoList.pop_front();
}

EditorAction CActionsList::Undo()
{
    if (mUndoList.empty())
        return MakeEmptyAction();
    EditorAction action = std::move(mUndoList.back());
    mUndoList.pop_back();
    mRedoList.push_back(InvertAction(action));
    return action;
}

EditorAction CActionsList::Redo()
{
    if (mRedoList.empty())
        return MakeEmptyAction();
    EditorAction action = std::move(mRedoList.back());
    mRedoList.pop_back();
    mUndoList.push_back(InvertAction(action));
    return action;
}

void CActionsList::Clear()
{
    mUndoList.clear();
    mRedoList.clear();
}
