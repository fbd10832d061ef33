#include "CSFMLWnd.h"
#include "CEditorWnd.h"
#include "CGame.h"
#include "IKeyListener.h"
#include "input/Keys.h"
#include "tools/support/CEditorHarness.h"

#include <gtest/gtest.h>

#include <wx/notebook.h>

#include <gdk/gdk.h>

#include <utility>
#include <vector>

namespace
{
class CKeyRecorder : public IKeyListener
{
public:
    void KeyPressed(const System::Event::KeyEvent& key) override { mKeys.push_back({key.Code, true}); }
    void KeyReleased(const System::Event::KeyEvent& key) override { mKeys.push_back({key.Code, false}); }

    std::vector<std::pair<int, bool>> mKeys;
};
} // namespace

// The toolkit's keyboard navigation would take arrow keys and Tab from the
// canvas, so the engine saw a press without its release (a rotation that
// never stops) and the next keys went to the notebook.
TEST(CSFMLWnd, ArrowKeysAndTabStayWithTheCanvas)
{
    CEditorHarness harness;
    CKeyRecorder recorder;
    CGame::GetSingleton()->AddKeyListener(&recorder);
    harness.FocusCanvas();

    const std::pair<unsigned, int> keys[] = {{GDK_KEY_Right, Key::Right},
                                             {GDK_KEY_Down, Key::Down},
                                             {GDK_KEY_Tab, Key::Tab},
                                             {GDK_KEY_Left, Key::Left},
                                             {GDK_KEY_Up, Key::Up}};
    std::vector<std::pair<int, bool>> expected;
    for (const auto& [gdkKey, engineKey] : keys)
    {
        harness.PressKey(gdkKey);
        EXPECT_TRUE(harness.HasFocusInFrame(harness.Frame().mCanvas)) << "after key " << engineKey;
        expected.push_back({engineKey, true});
        expected.push_back({engineKey, false});
    }
    EXPECT_TRUE(harness.RunUntil([&] { return recorder.mKeys.size() >= expected.size(); }));
    EXPECT_EQ(recorder.mKeys, expected);
    CGame::GetSingleton()->RemoveKeyListener(&recorder);
}
