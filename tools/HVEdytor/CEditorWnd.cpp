#include "CEditorWnd.h"

#include "CSFMLWnd.h"

CEditorWnd::CEditorWnd(const wxString& title, const wxPoint& position, const wxSize& size)
    : CMainWindow(nullptr, title, position, size)
{
    mCanvas->UpdateGameView();
}

CEditorWnd::~CEditorWnd() = default;
