/*
 * Reads a cutscene from XML into a list of timed actions and plays it over the game, one frame
 * step at a time. Load sorts the actions so that the next one due is last in mPending;
 * FrameStarted advances mElapsed, moves due actions to mRunning through Start and has Run carry
 * them on until they end. Start does what happens at once (picture, sound, subtitle), Run what
 * takes time (moving the view, taking a subtitle away). When both lists are empty, or on Escape,
 * Stop clears the state and hides the two widgets, which the constructor makes once for all
 * cutscenes.
 */
#include "GUI/CCutscenePlayer.h"

#include "CGame.h"
#include "CLocale.h"
#include "CLocalizator.h"
#include "GUI/CCutsceneAction.h"
#include "GUI/CImageBox.h"
#include "GUI/CRoot.h"
#include "GUI/CTextArea.h"
#include "GUI/ScreenTexts.h"
#include "GUI/WidgetSprites.h"
#include "Utils/Diagnostics.h"
#include "Utils/StringUtils.h"
#include "Utils/XmlDocument.h"
#include "audio/CAudioManager.h"
#include "audio/CSoundPlayer.h"
#include "input/Keys.h"
#include "resourcemanager/CResourceManager.h"

#include <algorithm>
#include <cmath>

namespace GUI
{
namespace
{
// A value that is no finite number counts as missing (0): a time of NaN
// would break the ordering of the actions.
float FiniteCutsceneFloat(const XmlDocument& doc, const char* attribute, xml_node* element)
{
    const float value = doc.GetFloat(attribute, element);
    // An infinite time would do harm too: the action would stay in mPending for good and the
    // cutscene would not end by itself.
    return std::isfinite(value) ? value : 0.0f;
}

// The path goes through the localizer like a text, so a translation can name another picture or
// sound; the wide result is turned back into UTF-8 for the loaders.
std::string TranslatedCutscenePath(const XmlDocument& doc, xml_node* element)
{
    return WStringToUtf8(CLocalizator::GetSingleton()->Translate(doc.GetString("path", element)));
}

void FreezeWorldForCutscene()
{
    CGame::GetSingleton()->mFrozen = true;
}
} // namespace

// Both widgets start hidden and stay so until Load. The player registers with the game last, once
// the widgets its callbacks use exist.
CCutscenePlayer::CCutscenePlayer()
{
    Diagnostics::Line("GUI::CCutscenePlayer::CCutscenePlayer()");
    CRoot* root = CRoot::GetSingleton();
    CImageBox* image = root->CreateImageBox("cutscene-image", static_cast<int>(kImageZ));
    image->mRelSize = sf::Vector2f(1.0f, 1.0f);
    // Whatever the canvas's shape, a round moon stays round.
    image->mKeepAspect = true;
    image->SetVisible(false, true);
    mImage = image;

    CTextArea* text = root->CreateTextArea("cutscene-text", static_cast<int>(kTextZ));
    // A band near the bottom: 5% stays free on either side (0.05 + 0.9 = 0.95) and 2% below (0.8 +
    // 0.18 = 0.98).
    text->mRelPos = sf::Vector2f(0.05f, 0.8f);
    text->mRelSize = sf::Vector2f(0.9f, 0.18f);
    text->mRelPadding = Box{0.02f, 0.02f, 0.02f, 0.02f};
    // The lines in the middle of their panel, clear of its edges.
    text->mCentred = true;
    text->SetTextSize(1, LocaleFontOrFixed(CLocale::FontDialog), static_cast<float>(kTextSize));
    SetSpriteImage(text->mBackground, text->mZ, kTextBackground);
    text->SetVisible(false, true);
    mText = text;

    CGame* game = CGame::GetSingleton();
    game->AddFrameListener(this);
    game->AddKeyListener(this);
}

CCutscenePlayer::~CCutscenePlayer()
{
    Diagnostics::Line("GUI::CCutscenePlayer::~CCutscenePlayer()");
    // The game may be gone before this player; then there are no listener lists to leave.
    if (CGame* game = CGame::GetSingletonIfExists())
    {
        game->RemoveFrameListener(this);
        game->RemoveKeyListener(this);
    }
    if (mImage)
        mImage->Destroy();
    if (mText)
        mText->Destroy();
}

bool CCutscenePlayer::Load(const std::string& file)
{
    // The running cutscene ends before the new file is read, so it is over even when that file
    // turns out to be unusable.
    if (mLoaded)
        Stop();
    XmlDocument doc(file, "root");
    if (!doc.GetRoot())
        return false;
    if (doc.GetString("type") != "cutscene")
    {
        Diagnostics::Printf("warning: cutscene %s: the root's type is not \"cutscene\"; nothing plays\n",
                            file.c_str());
        return false;
    }
    CLocalizator* locale = CLocalizator::GetSingleton();
    std::vector<std::unique_ptr<CCutsceneAction>> actions;
    // Each kind is read in a pass of its own, so the file's order between kinds is lost: at equal
    // times pictures start first, then camera moves, sounds and subtitles.
    for (xml_node* e = doc.GetChild("setImage"); e; e = e->next_sibling("setImage"))
    {
        auto action = std::make_unique<CCutsceneImage>();
        // No duration is read for a picture or a sound; it stays 0, which lets Run retire the
        // action in the step that starts it.
        action->mTime = FiniteCutsceneFloat(doc, "time", e);
        action->mPath = TranslatedCutscenePath(doc, e);
        actions.push_back(std::move(action));
    }
    for (xml_node* e = doc.GetChild("setCamera"); e; e = e->next_sibling("setCamera"))
    {
        auto action = std::make_unique<CCutsceneCamera>();
        action->mTime = FiniteCutsceneFloat(doc, "time", e);
        action->mDuration = FiniteCutsceneFloat(doc, "duration", e);
        action->mPositionX = FiniteCutsceneFloat(doc, "positionx", e);
        action->mPositionY = FiniteCutsceneFloat(doc, "positiony", e);
        action->mSize = FiniteCutsceneFloat(doc, "size", e);
        actions.push_back(std::move(action));
    }
    for (xml_node* e = doc.GetChild("playSound"); e; e = e->next_sibling("playSound"))
    {
        auto action = std::make_unique<CCutsceneSound>();
        action->mTime = FiniteCutsceneFloat(doc, "time", e);
        action->mPath = TranslatedCutscenePath(doc, e);
        actions.push_back(std::move(action));
    }
    for (xml_node* e = doc.GetChild("showText"); e; e = e->next_sibling("showText"))
    {
        auto action = std::make_unique<CCutsceneText>();
        action->mTime = FiniteCutsceneFloat(doc, "time", e);
        action->mDuration = FiniteCutsceneFloat(doc, "duration", e);
        action->mContent = locale->Translate(doc.GetString("content", e));
        actions.push_back(std::move(action));
    }
    // Latest first, so the next one is last; among equal times the one read
    // first starts first.
    std::reverse(actions.begin(), actions.end());
    // For example A at 0 s, B at 2 s and C at 0 s, read in that order, are reversed to C, B, A and
    // sorted to B, C, A; taken from the back they start as A, C, B. Without the reversal C would
    // start before A.
    std::stable_sort(actions.begin(), actions.end(),
                     [](const auto& a, const auto& b) { return a->mTime > b->mTime; });
    mPending = std::move(actions);
    mElapsed = 0.0f;
    // A file without actions counts as playing too, until the next frame step finds both lists
    // empty and stops it.
    mLoaded = true;
    if (mImage)
        mImage->SetVisible(true, true);
    if (mText)
        mText->SetVisible(true, true);
    FreezeWorldForCutscene();
    return true;
}

void CCutscenePlayer::Stop()
{
    // The game logic stops cutscenes whenever it clears the world; with none
    // playing there is nothing to end and the world stays as it is.
    if (!mLoaded)
        return;
    mRunning.clear();
    mPending.clear();
    mElapsed = 0.0f;
    mLoaded = false;
    // Any action it pointed at was destroyed with mRunning above.
    mShownText = nullptr;
    if (CImageBox* image = mImage.Get())
    {
        // Otherwise the next cutscene could open on the last picture of this one, since Load shows
        // the widget before any action has set an image.
        image->mImages.clear();
        image->mChanged = true;
        image->SetVisible(false, true);
    }
    if (CTextArea* text = mText.Get())
    {
        text->mText.clear();
        text->mDirty = true;
        text->SetVisible(false, true);
    }
    FreezeWorldForCutscene();
}

bool CCutscenePlayer::TookEscape()
{
    // Reading the flag clears it, so one Escape is reported to one caller.
    const bool took = mTookEscape;
    mTookEscape = false;
    return took;
}

void CCutscenePlayer::KeyPressed(const System::Event::KeyEvent& key)
{
    if (key.Code != Key::Escape || !mLoaded)
        return;
    Stop();
    mTookEscape = true;
}

void CCutscenePlayer::FrameStarted(float secondsElapsed)
{
    // An Escape of an earlier step no longer stands for the logic.
    mTookEscape = false;
    // The flag is cleared ahead of this test because the Escape that set it also unloaded the
    // cutscene; behind the test it would stay set.
    if (!mLoaded)
        return;
    mElapsed += secondsElapsed;
    // A slow step can make several actions due, which then start in time order. The test is
    // strict: an action timed at exactly mElapsed waits for the next step.
    while (!mPending.empty() && mPending.back()->mTime < mElapsed)
    {
        std::unique_ptr<CCutsceneAction> action = std::move(mPending.back());
        mPending.pop_back();
        Start(*action);
        // Moving the pointer leaves the action itself where it is, so the address Start may have
        // kept in mShownText stays valid.
        mRunning.push_back(std::move(action));
    }
    for (auto it = mRunning.begin(); it != mRunning.end();)
    {
        // Actions started above get their first Run in this same step.
        if (Run(**it, secondsElapsed))
            it = mRunning.erase(it);
        else
            ++it;
    }
    // A cutscene lasts as long as an action is pending or its duration runs. A picture on view or
    // a sound still playing does not hold it open.
    if (mPending.empty() && mRunning.empty())
        Stop();
}

void CCutscenePlayer::Start(CCutsceneAction& action)
{
    switch (action.mKind)
    {
    case CutsceneImage:
        if (CImageBox* image = mImage.Get())
        {
            const std::string& path = static_cast<CCutsceneImage&>(action).mPath;
            image->mImages.clear();
            // An empty path adds no image, which blanks the picture.
            if (!path.empty())
                image->mImages.push_back(path);
            image->mChanged = true;
        }
        break;
    case CutsceneSound:
    {
        const std::string& path = static_cast<CCutsceneSound&>(action).mPath;
        System::Resource::CSound* sound = System::Resource::CResourceManager::GetSingleton()->GetSound(path);
        if (!sound)
        {
            Diagnostics::Printf("warning: cutscene: the sound `%s' does not load; skipped\n", path.c_str());
            break;
        }
        Audio::CAudioManager::GetSingleton()->GetSoundPlayer()->PlaySound(sound, 0.0f, 0.0f);
        break;
    }
    case CutsceneText:
        if (CTextArea* text = mText.Get())
        {
            text->mText = static_cast<CCutsceneText&>(action).mContent;
            text->mDirty = true;
            mShownText = &action;
        }
        break;
    case CutsceneCamera:
        // Nothing happens at the start of a camera move: Run shifts the view step by step.
        break;
    }
}

bool CCutscenePlayer::Run(CCutsceneAction& action, float dt)
{
    const float end = action.mTime + action.mDuration;
    if (action.mKind == CutsceneCamera)
    {
        const auto& camera = static_cast<CCutsceneCamera&>(action);
        // The share of the gap left before this step that this step closes:
        // the view lands on its target when the duration ends, whatever the
        // step.
        const float remaining = end - mElapsed;
        // A move from size 1.0 to 50 percent over 2 s in steps of 0.5 s has 1.5, 1, 0.5 and 0 s
        // remaining, so f is 1/4, 1/3, 1/2 and 1 and the size goes 0.875, 0.75, 0.625, 0.5: an
        // even pace without storing where the view began. Past the end f stays 1, so a late step
        // cannot overshoot.
        const float f = remaining > 0.0f ? dt / (remaining + dt) : 1.0f;
        if (CImageBox* image = mImage.Get())
        {
            image->mCropSize = camera.mSize / 100.0f * f + image->mCropSize * (1.0f - f);
            image->mCropAnchor.x = camera.mPositionX / 100.0f * f + image->mCropAnchor.x * (1.0f - f);
            image->mCropAnchor.y = camera.mPositionY / 100.0f * f + image->mCropAnchor.y * (1.0f - f);
        }
    }
    // At exactly its end time an action still runs, and it goes in the next step. With a duration
    // of 0 the end is the start time, which has already passed when an action is started.
    if (!(mElapsed > end))
        return false;
    // With one subtitle from 1 s for 5 s and another from 3 s for 5 s, the first ends after 6 s
    // while mShownText names the second, so the text stays until after 8 s.
    if (action.mKind == CutsceneText && mShownText == &action)
    {
        if (CTextArea* text = mText.Get())
        {
            text->mText.clear();
            text->mDirty = true;
        }
        mShownText = nullptr;
    }
    return true;
}
CImageBox* CCutscenePlayer::GetImageBox() const
{
    return mImage.Get();
}

CTextArea* CCutscenePlayer::GetTextArea() const
{
    return mText.Get();
}
} // namespace GUI
