#ifndef CWINDOW_H
#define CWINDOW_H

#include "GUI/CGUIObject.h"

#include <memory>

class CHudSprite;

namespace GUI
{
// A container with an optional background image stretched over it.
class CWindow : public CGUIObject
{
public:
    CWindow(CGUIObject* parent, const std::string& name, uint32_t z);
    ~CWindow() override;

    // A left press releases the capture (it closes an open drop list).
    bool OnEvent(float x, float y, int kind) override;
    void Update(float dt) override;

    // Creates the background at the window's z when absent.
    void SetImage(const std::string& imageName);

    std::unique_ptr<CHudSprite> mBackground;
};
} // namespace GUI

#endif
