#include "input/CBindManager.h"

#include "CGame.h"
#include "CGameOptions.h"
#include "CLocalizator.h"
#include "Utils/Diagnostics.h"
#include "Utils/StringUtils.h"
#include "console/CConsole.h"
#include "input/BindButtonGroup.h"

#include <algorithm>
#include <bitset>

namespace System::Input
{
std::vector<std::unique_ptr<CBindManager>> CBindManager::msBindManager[CBindManager::PLAYER_COUNT];
int CBindManager::msActual[CBindManager::PLAYER_COUNT] = {0, 0};

CBindManager::CBindManager(const std::wstring& name, int player)
    : mName(name), mDisplayName(name), mPlayer(player)
{
    CGame* game = CGame::GetSingleton();
    game->AddFrameListener(this);
    game->AddKeyListener(this);
    game->AddMouseListener(this);
    game->AddJoyListener(this);
}

CBindManager::~CBindManager() = default;

void CBindManager::Input(int key, int input)
{
    if (!HasSlot(key))
        return;
    // While the console or a pause has the keys, what is typed there is not
    // the game's: the last input of each key wins, so a tap leaves no press
    // behind for when play resumes. The console has the keys from the moment
    // it shows, while it still slides down and the bind managers step. So
    // does a key once too many inputs wait, a flood the steps cannot take.
    const CGame* game = CGame::GetSingletonIfExists();
    const CConsole* console = CConsole::GetSingletonIfExists();
    const bool keysElsewhere = (game && !RunsInState(game->GetRunState())) || (console && console->IsShown());
    if (keysElsewhere || mWaiting.size() >= kMaxWaiting)
    {
        std::erase_if(mWaiting, [key](const WaitingInput& waiting) { return waiting.key == key; });
        mWaiting.push_back({key, input});
        return;
    }
    // A key's repeated press (or release) makes no edge of its own.
    const auto last = std::find_if(mWaiting.rbegin(), mWaiting.rend(),
                                   [key](const WaitingInput& waiting) { return waiting.key == key; });
    if (last != mWaiting.rend() && last->input == input)
        return;
    mWaiting.push_back({key, input});
}

void CBindManager::KeyPressed(const System::Event::KeyEvent& key)
{
    // Keyboard codes end where the mouse buttons' codes begin.
    if (key.Code >= 0 && key.Code < Key::Count)
        Input(key.Code, BindSlot::PressInput);
}

void CBindManager::KeyReleased(const System::Event::KeyEvent& key)
{
    if (key.Code >= 0 && key.Code < Key::Count)
        Input(key.Code, BindSlot::ReleaseInput);
}

void CBindManager::MousePressed(const System::Event::MouseButtonEvent& button)
{
    if (button.Button >= 0 && button.Button < Mouse::ButtonCount)
        Input(MOUSE_KEY_BASE + button.Button, BindSlot::PressInput);
}

void CBindManager::MouseReleased(const System::Event::MouseButtonEvent& button)
{
    if (button.Button >= 0 && button.Button < Mouse::ButtonCount)
        Input(MOUSE_KEY_BASE + button.Button, BindSlot::ReleaseInput);
}

namespace
{
// A joystick has 100 codes; a button beyond them would alias the next joystick.
int JoyButtonKey(const System::Event::JoyButtonEvent& button)
{
    if (button.JoystickId >= Joy::Count || button.Button >= 100)
        return -1;
    return JOY_KEY_BASE + 100 * static_cast<int>(button.JoystickId) + static_cast<int>(button.Button);
}
} // namespace

void CBindManager::JoyButtonPressed(const System::Event::JoyButtonEvent& button)
{
    Input(JoyButtonKey(button), BindSlot::PressInput);
}

void CBindManager::JoyButtonReleased(const System::Event::JoyButtonEvent& button)
{
    Input(JoyButtonKey(button), BindSlot::ReleaseInput);
}

void CBindManager::FrameStarted(float secondsElapsed)
{
    if (mDirty)
        Rebuild();
    TakeInputs(secondsElapsed);
    // Every slot that can receive input is stepped, so no edge outlives its frame.
    for (BindSlot& slot : mSlots)
        slot.Update(secondsElapsed);
    for (const ActionGroup& group : mGroups)
        ResolveGroup(group);
    if (mCastMenu)
        mCastMenu->Update();
}

void CBindManager::TakeInputs(float step)
{
    std::bitset<KEY_SLOT_COUNT> taken;
    bool pressTaken = false;
    while (!mWaiting.empty())
    {
        const WaitingInput next = mWaiting.front();
        BindSlot& slot = mSlots[next.key];
        // The key's next input is for the step after this one.
        if (taken[static_cast<size_t>(next.key)])
            break;
        const bool press = next.input == BindSlot::PressInput;
        // A press the lock drops changes nothing: the key may still take
        // the input after it (a tap's release) in this step.
        if (press && !slot.PressCounts(step))
        {
            mWaiting.pop_front();
            continue;
        }
        // One new press of a bound key per step, so the readers see the
        // presses in order; keys no action reads wait for nothing.
        const bool newPress = press && slot.bound && !slot.IsDown();
        if (newPress && pressTaken)
            break;
        pressTaken = pressTaken || newPress;
        taken[static_cast<size_t>(next.key)] = true;
        slot.event = next.input;
        mWaiting.pop_front();
    }
}

void CBindManager::SetCastMenu(std::unique_ptr<BindButtonGroup> menu)
{
    mCastMenu = std::move(menu);
}

void CBindManager::Rebuild()
{
    for (BindSlot& slot : mSlots)
    {
        slot.grouped = false;
        slot.bound = false;
    }
    for (const auto& [action, key] : mActions)
        if (HasSlot(key))
            mSlots[key].bound = true;
    for (ActionGroup& group : mGroups)
    {
        if (group.actions.empty())
            continue;
        group.keys.clear();
        for (const std::string& action : group.actions)
        {
            const auto it = mActions.find(action);
            if (it != mActions.end() && HasSlot(it->second))
                group.keys.push_back(it->second);
        }
    }
    for (const ActionGroup& group : mGroups)
        for (int key : group.keys)
            mSlots[key].grouped = true;
    mDirty = false;
}

void CBindManager::ResolveGroup(const ActionGroup& group)
{
    bool release = false;
    bool press = false;
    for (int key : group.keys)
    {
        const BindSlot& slot = mSlots[key];
        if (slot.state == BindSlot::ReleasePending && slot.heldTime > group.settleTime)
            release = true;
        if (slot.state == BindSlot::PressPending && slot.timer > group.settleTime)
            press = true;
    }
    for (int key : group.keys)
    {
        BindSlot& slot = mSlots[key];
        if (release && slot.state == BindSlot::ReleasePending)
            slot.state = BindSlot::Released;
        if (press && slot.state == BindSlot::PressPending)
            slot.state = BindSlot::Pressed;
    }
}

void CBindManager::SetBinding(const std::string& action, int key, float lock)
{
    mActions[action] = key;
    if (lock != LEAVE_LOCK && HasSlot(key))
        mSlots[key].lock = lock;
    mDirty = true;
}

void CBindManager::AddActionGroup(const std::vector<std::string>& actions, float settleTime)
{
    mGroups.push_back({actions, {}, settleTime});
    mDirty = true;
}

int CBindManager::GetActionKey(const std::string& action) const
{
    const auto it = mActions.find(action);
    return it != mActions.end() ? it->second : -1;
}

std::vector<std::string> CBindManager::GetActionsOfKey(int key) const
{
    std::vector<std::string> actions;
    for (const auto& [action, bound] : mActions)
        if (bound == key)
            actions.push_back(action);
    return actions;
}

int CBindManager::GetActionState(const std::string& action) const
{
    const int key = GetActionKey(action);
    return HasSlot(key) ? mSlots[key].state : 0;
}

const BindSlot* CBindManager::GetSlot(int key) const
{
    return HasSlot(key) ? &mSlots[key] : nullptr;
}

std::wstring CBindManager::GetBindingsDescription()
{
    std::wstring text = CLocalizator::GetSingleton()->GetText("CTRL_STEERING") + L":\n";
    for (const auto& [action, key] : mActions)
    {
        // Held without a cast menu, its key does nothing: the player is told
        // only of keys that work.
        if (action == "SpecialAttack" && !mCastMenu)
            continue;
        text += CGameOptions::ActionNameToLocaleKey(action);
        text += L" - ";
        text += StringToWString(CGameOptions::GetKeyName(key));
        text += L"\n";
    }
    mDescription = text;
    return text;
}

void CBindManager::ReleaseAll()
{
    mWaiting.clear();
    for (BindSlot& slot : mSlots)
    {
        slot.event = BindSlot::ReleaseInput;
        slot.Update(0.0f);
    }
}

CBindManager* CBindManager::CreateBindManager(int player, const std::wstring& name)
{
    if (!IsPlayer(player))
        return nullptr;
    msBindManager[player].push_back(std::make_unique<CBindManager>(name, player));
    msActual[player] = static_cast<int>(msBindManager[player].size()) - 1;
    return msBindManager[player].back().get();
}

CBindManager* CBindManager::GetActualBindManager(int player)
{
    if (!IsPlayer(player) || msBindManager[player].empty())
        return nullptr;
    return msBindManager[player][static_cast<size_t>(msActual[player])].get();
}

CBindManager* CBindManager::FindBindManager(int player, const std::wstring& name)
{
    if (!IsPlayer(player))
        return nullptr;
    for (const auto& manager : msBindManager[player])
        if (manager->mName == name)
            return manager.get();
    return nullptr;
}

void CBindManager::SetActualBindManagerByName(const std::wstring& name, int player)
{
    if (!IsPlayer(player))
        return;
    for (size_t i = 0; i < msBindManager[player].size(); ++i)
    {
        if (msBindManager[player][i]->mName == name)
        {
            msActual[player] = static_cast<int>(i);
            // The ability-tree windows of the player's game screens refresh
            // their key texts here once those screens exist.
            return;
        }
    }
}

void CBindManager::SetActualBindManager(unsigned nr, int player)
{
    if (!IsPlayer(player))
        return;
    if (nr >= msBindManager[player].size())
    {
        Diagnostics::Line(
            "warning: CBindManager::SetActualBindManager: nr >= mBindManager.size(), returning");
        return;
    }
    msActual[player] = static_cast<int>(nr);
    if (CGameOptions* options = CGameOptions::GetSingletonIfExists())
        options->SetControls(player, WStringToUtf8(msBindManager[player][nr]->mDisplayName));
}

int CBindManager::IndexOfBindManager(int player, const std::string& name)
{
    if (!IsPlayer(player))
        return -1;
    for (size_t i = 0; i < msBindManager[player].size(); ++i)
        if (WStringToUtf8(msBindManager[player][i]->mDisplayName) == name)
            return static_cast<int>(i);
    return -1;
}

int CBindManager::GetActualBindManagerIndex(int player)
{
    if (!IsPlayer(player) || msBindManager[player].empty())
        return -1;
    return msActual[player];
}

size_t CBindManager::GetBindManagerCount(int player)
{
    return IsPlayer(player) ? msBindManager[player].size() : 0;
}

std::wstring CBindManager::GetBindManagerName(int player, int nr)
{
    if (!IsPlayer(player) || nr < 0 || static_cast<size_t>(nr) >= msBindManager[player].size())
        return L"incorrect bind id!";
    return msBindManager[player][static_cast<size_t>(nr)]->mDisplayName;
}

void CBindManager::ReleaseAllBinds()
{
    for (int player = 0; player < PLAYER_COUNT; ++player)
        if (CBindManager* manager = GetActualBindManager(player))
            manager->ReleaseAll();
}

void CBindManager::PressOnActual(const System::Event::KeyEvent& key)
{
    for (int player = 0; player < PLAYER_COUNT; ++player)
        if (CBindManager* manager = GetActualBindManager(player))
            manager->KeyPressed(key);
}

void CBindManager::RemoveAllBindManagers()
{
    for (int player = 0; player < PLAYER_COUNT; ++player)
    {
        msBindManager[player].clear();
        msActual[player] = 0;
    }
}
} // namespace System::Input
