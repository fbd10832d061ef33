/*
 * Builds the stand-alone loading screen once and hands it out afterwards, and converts template
 * colours for SFML. The screen is a full-size background window holding a smaller window with four
 * stacked pictures, three of them turning. A function-local widget reference remembers the
 * background, so building and lookup agree on whether it exists.
 */
#include "GUI/LoadingScreen.h"

#include "CGameOptions.h"
#include "GUI/CImageBox.h"
#include "GUI/CRoot.h"
#include "GUI/CWindow.h"
#include "Logic/CPhysicalTemplate.h"

#include <algorithm>
#include <cmath>

namespace GUI
{
namespace
{
// A widget reference: it reads null once a torn-down root took the window.
WidgetRef<CWindow>& LoadingScreenRef()
{
    static WidgetRef<CWindow> screen;
    return screen;
}

uint8_t ColourChannel(float value)
{
    // Written as a negation so that NaN also ends here instead of reaching the cast. Above zero,
    // 0.5 gives 127.5 and is cut to 127, while 1.2 gives 306 and is held at 255.
    if (!(value > 0.0f))
        return 0;
    return static_cast<uint8_t>(std::min(255.0f, std::trunc(value * 255.0f)));
}
} // namespace

void ShowLoadingScreen()
{
    if (LoadingScreenRef())
        return;
    CRoot* root = CRoot::GetSingleton();
    CWindow* background = root->CreateWindow("ls-bkg", static_cast<int>(CRoot::kCoverZ));
    background->mRelSize = sf::Vector2f(1.0f, 1.0f);
    background->SetImage("data/GUI/loading-screen.jpg");
    CWindow* rings = background->CreateWindow("ls-pgs");
    const CGameOptions* options = CGameOptions::GetSingleton();
    const float aspect = options->GetWidth() > 0 ? static_cast<float>(options->GetHeight()) /
                                                       static_cast<float>(options->GetWidth())
                                                 : 1.0f;
    rings->mRelPos = sf::Vector2f(0.30f, 0.20f);
    // Scaling the width by height over width keeps the rings round: at 800 x 600, 0.50 * 0.75 *
    // 800 and 0.50 * 600 both give 300 pixels.
    rings->mRelSize = sf::Vector2f(0.50f * aspect, 0.50f);
    const struct
    {
        const char* name;
        const char* image;
        float speed;
    } parts[] = {
        {"p-ring0", "data/GUI/loading-screen-p1.png", -40.0f},
        {"p-ring1", "data/GUI/loading-screen-p2.png", 70.0f},
        {"p-ring2", "data/GUI/loading-screen-p3.png", -80.0f},
        {"p-head", "data/GUI/loading-screen-p4.png", 0.0f},
    };
    for (const auto& part : parts)
    {
        CImageBox* box = rings->CreateImageBox(part.name);
        box->mRelSize = sf::Vector2f(1.0f, 1.0f);
        box->mImages.push_back(part.image);
        box->mChanged = true;
        box->mRotationSpeed = part.speed;
    }
    LoadingScreenRef() = background;
}

CWindow* GetLoadingScreen()
{
    return LoadingScreenRef().Get();
}

sf::Color ToSfColor(const CPhysicalTemplate& physicalTemplate)
{
    const std::array<float, 4>& c = physicalTemplate.mColor;
    return sf::Color(ColourChannel(c[0]), ColourChannel(c[1]), ColourChannel(c[2]), ColourChannel(c[3]));
}
} // namespace GUI
