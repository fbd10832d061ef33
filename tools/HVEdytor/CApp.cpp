#include "CApp.h"

#include "CEditorWnd.h"
#include "PlatformConsole.h"
#include "Utils/CSingletonCleaner.h"

#include <csignal>

CApp::CApp() : mSingletonCleaner(std::make_unique<CSingletonCleaner>())
{
    PlatformConsole::Open();
}

CApp::~CApp()
{
    PlatformConsole::Close();
    mSingletonCleaner.reset();
}

bool CApp::OnInit()
{
    // A termination request (Ctrl+C in the terminal, a session ending) closes
    // the frame the same way its close button does.
    auto closeFrame = [](int)
    {
        if (wxTheApp && wxTheApp->GetTopWindow())
            wxTheApp->GetTopWindow()->Close();
    };
    SetSignalHandler(SIGTERM, closeFrame);
    SetSignalHandler(SIGINT, closeFrame);

    mMainFrame = new CEditorWnd(L"HV Editor", wxPoint(50, 50), wxSize(1000, 750));
    mMainFrame->Show(true);
    SetTopWindow(mMainFrame);
    return true;
}

int CApp::OnExit()
{
    mMainFrame = nullptr;
    return wxApp::OnExit();
}
