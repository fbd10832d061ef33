#ifndef CEDITORWND_H
#define CEDITORWND_H

#include "CMainWindow.h"

// The main frame's behaviour.
class CEditorWnd : public CMainWindow
{
public:
    CEditorWnd(const wxString& title, const wxPoint& position, const wxSize& size);
    ~CEditorWnd() override;
};

#endif
