/*
 * Registers the built-in effects under fixed names for GetEffect to find. Each shows only once it
 * is enabled and a mode is set.
 */
#include "Rendering/PostProcessing/StandardEffects.h"

#include "Rendering/PostProcessing/CColorize.h"
#include "Rendering/PostProcessing/CFader.h"
#include "Rendering/PostProcessing/CHole.h"
#include "Rendering/PostProcessing/CLight.h"
#include "Rendering/PostProcessing/CNormalMapping.h"
#include "Rendering/PostProcessing/CPostProcessing.h"

namespace pfx
{
void AddStandardEffects(CPostProcessing& post)
{
    // This one name stands for the whole set: if it is taken, none of the others is added.
    if (post.GetEffect("light"))
        return;
    post.AddEffect("light", std::make_unique<effect::CLight>());
    // The alpha given here does not last: Init sets it to 0 in modes 1 and 2.
    post.AddEffect("fade", std::make_unique<effect::CFader>(2.0f, sf::Color(0, 0, 0, 255)));
    post.AddEffect("hole", std::make_unique<effect::CHole>(0.1f));
    post.AddEffect("colorize", std::make_unique<effect::CColorize>(sf::Color(200, 40, 40, 255)));
    post.AddEffect("nm", std::make_unique<effect::CNormalMapping>(sf::Color(255, 255, 255, 255)));
}
} // namespace pfx
