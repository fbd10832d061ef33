/*
 * Turns the slot states of each player's actual bind manager into orders for that player's
 * CPlayerController. Movement and turn keys become flags and values that the controller's Update
 * applies, while ability keys and the cast menu's selection go through PressKey into its typed
 * sequence. No ability starts here: the controller looks the sequence up in its own Update, and
 * its mPerformed reaches the cast menu in a later call.
 */
#include "input/CInputHandler.h"

#include "CGame.h"
#include "Logic/CPlayer.h"
#include "Logic/CPlayerManager.h"
#include "Rendering/CCamera.h"
#include "Utils/Diagnostics.h"
#include "Utils/MathsFunc.h"
#include "Utils/Units.h"
#include "console/CConsole.h"
#include "input/BindButtonGroup.h"
#include "input/BindSlot.h"
#include "input/CBindManager.h"
#include "input/CPlayerController.h"

#include <SFML/Graphics/RenderWindow.hpp>

namespace
{
constexpr int kPressed = System::Input::BindSlot::Pressed;
constexpr int kHeld = System::Input::BindSlot::Held;
constexpr int kReleased = System::Input::BindSlot::Released;

// PressKey stores the kind, which decides how RunSequence treats a lone key, and appends the
// number to the sequence. Two actions may give the same key: QuickAttack and Abi-0 both send
// number 0.
struct AbilityKey
{
    const char* action;
    int kind;
    int number;
};

// In the order they are handed on.
constexpr AbilityKey kAbilityKeys[] = {
    {"QuickAttack", CPlayerController::kAbilityKey, 0}, {"Slot-0", CPlayerController::kSlotKey, 0},
    {"Slot-1", CPlayerController::kSlotKey, 1},         {"Slot-2", CPlayerController::kSlotKey, 2},
    {"AbiX-0", CPlayerController::kCombinationKey, 0},  {"AbiX-1", CPlayerController::kCombinationKey, 1},
    {"AbiX-2", CPlayerController::kCombinationKey, 2},  {"AbiX-3", CPlayerController::kCombinationKey, 3},
    {"Abi-0", CPlayerController::kAbilityKey, 0},       {"Abi-1", CPlayerController::kAbilityKey, 1},
    {"Abi-2", CPlayerController::kAbilityKey, 2},       {"Abi-3", CPlayerController::kAbilityKey, 3},
};

bool IsDown(const System::Input::CBindManager& binds, const char* action)
{
    // A grouped key whose release is pending has state 34, and 34 & 3 is 2, so it still counts as
    // down; a pending press is 40, and 40 & 3 is 0.
    return (binds.GetActionState(action) & (kPressed | kHeld)) != 0;
}

// Turns the player towards the mouse cursor in the world.
void LookAtMouse(CPlayer& player, CPlayerController& controller, const System::Input::CBindManager& binds)
{
    const CGame* game = CGame::GetSingleton();
    if (!game->GetWindow())
        return;
    CCamera* camera = CCamera::GetSingleton();
    const float zoom = camera->GetZoom() > 0.0f ? camera->GetZoom() : 1.0f;
    // Where the window's input events last put the mouse, as for every other
    // use of the mouse in the world.
    sf::Vector2f cursor(game->GetMousePosition());
    // While the cast menu is open, the live mouse position does not steer the player.
    const BindButtonGroup* menu = binds.GetCastMenu();
    if (menu && menu->IsOpen())
        cursor = sf::Vector2f(menu->mSavedCursor);
    // Window pixels shrink by the zoom: at zoom 2 a cursor at (200, 100) lies (100, 50) from the
    // view's top left in the world.
    const sf::Vector2f world = camera->GetViewTopLeft() + cursor / zoom;
    const sf::Vector2f self = player.mPosition * kTileSize;
    const float angle =
        AngleBetweenVectors(sf::Vector2f(0.0f, -1.0f), sf::Vector2f(self.x - world.x, world.y - self.y));
    controller.Turn(angle - controller.mAngle);
}
} // namespace

CInputHandler::CInputHandler()
{
    Diagnostics::Line("CInputHandler::CInputHandler()");
    CGame::GetSingleton()->AddFrameListener(this);
}

CInputHandler::~CInputHandler()
{
    Diagnostics::Line("CInputHandler::~CInputHandler()");
}

void CInputHandler::FrameStarted(float /*secondsElapsed*/)
{
    using System::Input::CBindManager;
    const CConsole* console = CConsole::GetSingletonIfExists();
    for (CPlayer* player : CPlayerManager::GetSingleton()->GetPlayers())
    {
        CPlayerController* controller = player->GetController();
        // Null for a number other than 0 or 1, or for a player without bind managers.
        CBindManager* binds = CBindManager::GetActualBindManager(player->mNumber);
        if (!controller || !binds)
            continue;
        player->mVelocity = sf::Vector2f(0.0f, 0.0f);
        // Every player stops while the console is open, not only the first.
        if (console && console->IsShown())
            continue;

        const bool up = IsDown(*binds, "MoveUp");
        const bool down = IsDown(*binds, "MoveDown");
        if (up && !down)
            controller->mMoveFlags |= CPlayerController::kForward;
        else if (down && !up)
            controller->mMoveFlags |= CPlayerController::kBackward;
        else
        {
            controller->mMoveFlags &= ~(CPlayerController::kForward | CPlayerController::kBackward);
            controller->mMoveTime = 0.0f;
        }

        const bool turnRight = IsDown(*binds, "TurnRight");
        const bool turnLeft = IsDown(*binds, "TurnLeft");
        if (turnRight && !turnLeft)
            controller->mTurn = CPlayerController::kTurnRight;
        else if (turnLeft && !turnRight)
            controller->mTurn = CPlayerController::kTurnLeft;
        else
        {
            controller->mTurn = CPlayerController::kTurnNone;
            // UpdateMovement ramps the turn up from this time, so the next turn starts slowly
            // again.
            controller->mTurnTime = 0.0f;
        }

        const bool right = IsDown(*binds, "MoveRight");
        const bool left = IsDown(*binds, "MoveLeft");
        if (right && !left)
            controller->mMoveFlags |= CPlayerController::kStrafeRight;
        else if (left && !right)
            controller->mMoveFlags |= CPlayerController::kStrafeLeft;
        else
            controller->mMoveFlags &= ~(CPlayerController::kStrafeLeft | CPlayerController::kStrafeRight);

        controller->SetAbsoluteMove(IsDown(*binds, "MoveUpAbs"), IsDown(*binds, "MoveRightAbs"),
                                    IsDown(*binds, "MoveDownAbs"), IsDown(*binds, "MoveLeftAbs"));

        // UpdateMovement reads this too and then leaves the angle alone, so keys and cursor do not
        // both turn the player.
        controller->mMouseLook = binds->IsMouseLook();
        if (controller->mMouseLook)
            LookAtMouse(*player, *controller, *binds);

        // When holding is allowed, a held key is handed on every frame and can repeat its ability;
        // otherwise only the press edge counts.
        const int mask = controller->IsHoldAllowed() ? (kPressed | kHeld) : kPressed;
        for (const AbilityKey& key : kAbilityKeys)
        {
            const int state = binds->GetActionState(key.action) & mask;
            if (state != 0)
                controller->PressKey(key.kind, key.number, (state & kHeld) != 0);
        }

        BindButtonGroup* menu = binds->GetCastMenu();
        if (!menu)
            continue;
        // Asked again, since the PressKey calls above may have started a sequence or broken the
        // focus.
        const bool holdAllowed = controller->IsHoldAllowed();
        // A negative selection is none. With holding allowed an unchanged one repeats as a held
        // key; otherwise a changed one counts as a fresh press, such as 2 after 0.
        if (menu->mSelection >= 0 && holdAllowed == (menu->mPrevSelection == menu->mSelection))
            controller->PressKey(CPlayerController::kAbilityKey, menu->mSelection, holdAllowed);
        const int special = binds->GetActionState("SpecialAttack");
        if (special & kPressed)
            menu->Open();
        else if (special & kReleased)
            menu->Close();
        else if (controller->mPerformed)
            menu->Performed();
    }
}
