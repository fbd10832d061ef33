#include "editor/CActionsList.h"

#include <cstdio>

CActionsList::CActionsList()
{
    std::fprintf(stderr, "CActionsList::CActionsList()\n");
}

CActionsList::~CActionsList()
{
    std::fprintf(stderr, "CActionsList::~CActionsList()\n");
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
