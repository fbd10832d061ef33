#ifndef CPOSTPROCESSING_H
#define CPOSTPROCESSING_H

#include "IFrameListener.h"
#include "Rendering/PostProcessing/CPostFX.h"
#include "Utils/CSingleton.h"

#include <map>
#include <memory>
#include <string>

namespace sf
{
class RenderWindow;
}

namespace pfx
{
// The full-screen effects by name, and the mode they run in: 0 off, 1
// shaders, 2 software (sprites and copies of the screen). Their time moves
// in the frame step (also in the editor's frozen world); the host draws them
// after the scene, before it shows the frame.
class CPostProcessing : public CSingleton<CPostProcessing>, public IFrameListener
{
    friend class CSingleton<CPostProcessing>;

public:
    enum Mode
    {
        ModeOff = 0,
        ModeShaders = 1,
        ModeSoftware = 2
    };

    // Stores the effect under the name, once; a name already used keeps its
    // effect and the new one is deleted.
    void AddEffect(const std::string& name, std::unique_ptr<CPostFX> effect);
    CPostFX* GetEffect(const std::string& name) const;

    // Switches the mode and prepares every effect for it. Without shader
    // support mode 1 is refused (false) and the software mode is used.
    bool SetMode(int mode);
    int GetMode() const { return mMode; }
    // Mode off and every effect disabled: none shows again until it is
    // turned on again.
    void TurnOff();

    void FrameStarted(float secondsElapsed) override;
    bool RunsInState(int runState) override { return runState == 2; }

    // Draws the enabled effects over the window's frame (null: the game
    // window).
    void Draw(sf::RenderWindow* window = nullptr);

    // Whether the platform runs shaders; tests stand in for a platform
    // without them. Null restores the library's own answer.
    static void SetShaderSupportQuery(bool (*query)());
    static bool ShadersAvailable();

    // Written directly by the console's mode switch.
    int mMode = ModeOff;

private:
    CPostProcessing();
    ~CPostProcessing() override;

    std::map<std::string, std::unique_ptr<CPostFX>> mEffects;
};
} // namespace pfx

#endif
