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

void CActionsList::Side::PushBack(EditorAction action, uint64_t edit)
{
    actions.push_back(std::move(action));
    edits.push_back(edit);
}

void CActionsList::Side::PopBack()
{
    actions.pop_back();
    edits.pop_back();
}

void CActionsList::Side::PopFront()
{
    actions.pop_front();
    edits.pop_front();
}

void CActionsList::Side::Clear()
{
    actions.clear();
    edits.clear();
}

void CActionsList::Push(EditorAction action)
{
    mRedo.Clear();
    if (mUndo.actions.empty())
        action.joined = false;
    mUndo.PushBack(std::move(action), ++mLastEdit);
    // A step goes whole: the half of a move left at the front would undo
    // only the put-down.
    if (mUndo.actions.size() > kMaxUndo)
    {
        do
        {
            // The place before the oldest edit is out of reach from now on.
            if (mCleanPlace == 0 || mCleanPlace == mUndo.edits.front())
                mHasCleanMark = false;
            mUndo.PopFront();
        } while (!mUndo.actions.empty() && mUndo.actions.front().joined);
    }
}

bool CActionsList::Undo(const Executor& execute)
{
    return Replay(mUndo, mRedo, execute);
}

bool CActionsList::Redo(const Executor& execute)
{
    return Replay(mRedo, mUndo, execute);
}

bool CActionsList::Replay(Side& from, Side& to, const Executor& execute)
{
    if (from.actions.empty())
        return false;
    // The step's actions, newest first, as they are carried out.
    std::vector<std::pair<EditorAction, uint64_t>> step;
    do
    {
        step.emplace_back(std::move(from.actions.back()), from.edits.back());
        from.PopBack();
    } while (step.back().first.joined && !from.actions.empty());
    // The inverses replay in the opposite order: the first carried out is
    // the oldest of the step in the other list.
    bool first = true;
    for (const auto& [action, edit] : step)
    {
        EditorAction inverse = execute(action);
        if (inverse.kind == EditorActionKind::None)
            continue;
        inverse.joined = !first;
        first = false;
        to.PushBack(std::move(inverse), edit);
    }
    return true;
}

void CActionsList::Clear()
{
    mUndo.Clear();
    mRedo.Clear();
    mHasCleanMark = false;
}

void CActionsList::MarkClean()
{
    mCleanPlace = Place();
    mHasCleanMark = true;
}

void CActionsList::ForgetCleanMark()
{
    mHasCleanMark = false;
}

bool CActionsList::IsAtCleanMark() const
{
    return mHasCleanMark && Place() == mCleanPlace;
}
