/*
 * Keeps the effects by name and hands mode changes, time and drawing on to them. The constructor
 * registers the object for the game's frame steps. SetMode prepares the effects, enabled or not,
 * while FrameStarted and Draw reach only enabled ones and do nothing in mode 0.
 */
#include "Rendering/PostProcessing/CPostProcessing.h"

#include "CGame.h"
#include "Utils/Diagnostics.h"

#include <SFML/Graphics/RenderWindow.hpp>
#include <SFML/Graphics/Shader.hpp>

namespace pfx
{
namespace
{
bool (*gShaderSupportQuery)() = nullptr;
}

CPostProcessing::CPostProcessing()
{
    Diagnostics::Line("CPostProcessing::CPostProcessing()");
    CGame::GetSingleton()->AddFrameListener(this);
}

CPostProcessing::~CPostProcessing()
{
    Diagnostics::Line("CPostProcessing::~CPostProcessing()");
}

void CPostProcessing::SetShaderSupportQuery(bool (*query)())
{
    gShaderSupportQuery = query;
}

bool CPostProcessing::ShadersAvailable()
{
    // A query that was set replaces the library's check entirely.
    return gShaderSupportQuery ? gShaderSupportQuery() : sf::Shader::isAvailable();
}

void CPostProcessing::AddEffect(const std::string& name, std::unique_ptr<CPostFX> effect)
{
    if (effect)
        mEffects.emplace(name, std::move(effect));
}

CPostFX* CPostProcessing::GetEffect(const std::string& name) const
{
    const auto found = mEffects.find(name);
    return found == mEffects.end() ? nullptr : found->second.get();
}

bool CPostProcessing::SetMode(int mode)
{
    bool accepted = true;
    if (mode == ModeShaders && !ShadersAvailable())
    {
        // Staying in mode 1 would leave every effect without its shader;
        // the software effects stand in.
        mode = ModeSoftware;
        accepted = false;
    }
    mMode = mode;
    // Disabled effects are prepared too, so enabling one later needs no Init of its own. An effect
    // added after this call waits for the next SetMode.
    for (const auto& [name, effect] : mEffects)
        effect->Init(mode);
    return accepted;
}

void CPostProcessing::TurnOff()
{
    // The effects still get an Init call here, with mode 0.
    SetMode(ModeOff);
    for (const auto& [name, effect] : mEffects)
        effect->mEnabled = false;
}

void CPostProcessing::FrameStarted(float secondsElapsed)
{
    if (mMode == ModeOff)
        return;
    for (const auto& [name, effect] : mEffects)
        if (effect->mEnabled)
            effect->Update(mMode, secondsElapsed);
}

void CPostProcessing::Draw(sf::RenderWindow* window)
{
    if (mMode == ModeOff)
        return;
    if (!window)
        window = CGame::GetSingleton()->mWindow;
    if (!window)
        return;
    // The map is sorted, so effects draw in name order: "colorize" comes before "fade", and an
    // effect that captures the screen sees what the earlier ones drew.
    for (const auto& [name, effect] : mEffects)
        if (effect->mEnabled)
            effect->Draw(mMode, *window);
}
} // namespace pfx
