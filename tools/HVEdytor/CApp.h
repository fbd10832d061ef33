#ifndef CAPP_H
#define CAPP_H

#include <wx/app.h>

#include <memory>

class CSingletonCleaner;
class CEditorWnd;

// The editor application: owns the engine's singleton cleaner and opens the
// main frame.
class CApp : public wxApp
{
public:
    CApp();
    ~CApp() override;

    bool OnInit() override;
    int OnExit() override;

private:
    // Created first and destroyed last: every engine service registers with it.
    std::unique_ptr<CSingletonCleaner> mSingletonCleaner;
    CEditorWnd* mMainFrame = nullptr;
};

wxDECLARE_APP(CApp);

#endif
