// The random brush: with several doodahs or physicals selected, each
// placement takes one of them at random, turned at random and, for doodahs,
// scaled at random within the brush's range.
#include "CEditorWnd.h"

#include "CRandomBrushPropertiesDlg.h"
#include "FormatFloat.h"
#include "IUserPrompts.h"
#include "PaletteTree.h"
#include "Utils/Random.h"
#include "editor/CEditor.h"

#include <wx/notebook.h>
#include <wx/spinctrl.h>
#include <wx/treectrl.h>

#include <utility>

void CEditorWnd::ApplyRandomBrush()
{
    wxTreeCtrl* tree = nullptr;
    const int page = mNotebook->GetSelection();
    if (page == DOODAHS_PAGE)
        tree = doodahsTree;
    else if (page == PHYSICALS_PAGE)
        tree = physicalsTree;
    else
        return;

    wxArrayTreeItemIds selections;
    tree->GetSelections(selections);
    std::vector<wxTreeItemId> items;
    for (size_t i = 0; i < selections.size(); ++i)
        if (!tree->ItemHasChildren(selections[i]))
            items.push_back(selections[i]);
    if (items.size() < 2)
        return;

    // Another item in hand: an object lifted and not put down goes back.
    CEditor* editor = CEditor::GetSingleton();
    editor->CancelLift();
    // The engine's generator, drawn in a fixed order: item, rotation, scale.
    const size_t chosen = static_cast<size_t>(EngineRand()) % items.size();
    mSelectedPath = GetTreeItemPath(items[chosen], tree);
    // Selecting resets rotation and scale; the brush's come after.
    editor->SelectItem(PathToBytes(mSelectedPath));
    editor->mRotation = static_cast<float>(EngineRand() % 360);
    wxString status = "Random brush: selected = " + mSelectedPath +
                      "; rotation = " + wxString(FormatFloat(editor->mRotation));
    if (tree == doodahsTree)
    {
        // Whole hundredths of the range; below one hundredth every doodah
        // gets the minimum.
        const int hundredths = static_cast<int>((mBrushMaxScale - mBrushMinScale) * 100.0f);
        editor->mScale = hundredths >= 1
                             ? mBrushMinScale + static_cast<float>(EngineRand() % hundredths) / 100.0f
                             : mBrushMinScale;
        status += "; scale = " + wxString(FormatFloat(editor->mScale));
    }
    SetStatus(status);
}

void CEditorWnd::OnRandomBrushProperties(wxCommandEvent& event)
{
    // The dialog keeps the values last entered; they are not set from the
    // brush's range.
    if (!mRandomBrushDialog)
        mRandomBrushDialog = new CRandomBrushPropertiesDlg(this, wxID_ANY, "Random Brush");
    if (IUserPrompts::Get().ShowModal(mRandomBrushDialog) != wxID_OK)
        return;
    mBrushMinScale = mRandomBrushDialog->mMinScaleSpin->GetValue() / 100.0f;
    mBrushMaxScale = mRandomBrushDialog->mMaxScaleSpin->GetValue() / 100.0f;
    if (mBrushMaxScale < mBrushMinScale)
        std::swap(mBrushMinScale, mBrushMaxScale);
    ApplyRandomBrush();
}
