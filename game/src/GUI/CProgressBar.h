#ifndef CPROGRESSBAR_H
#define CPROGRESSBAR_H

#include "GUI/CGUIObject.h"

#include <memory>

class CHudSprite;

namespace GUI
{
// An image revealed up to an edge that moves with the value: the edge runs
// through a point between the start and end points, turned to an angle
// between the start and end angles. At 0 degrees the edge is horizontal and
// the part above it shows; at 270 it is vertical and the part to its left
// shows, so a bar from (0, 0) to (1, 0) at 270 fills from the left.
class CProgressBar : public CGUIObject
{
public:
    CProgressBar(CGUIObject* parent, const std::string& name, uint32_t z);
    ~CProgressBar() override;

    // A left press releases the capture.
    bool OnEvent(float x, float y, int kind) override;
    void Update(float dt) override;

    // Creates the bar at the widget's z when absent.
    void SetImage(const std::string& imageName);

    std::unique_ptr<CHudSprite> mBackground;
    std::unique_ptr<CHudSprite> mBar;
    // Degrees.
    float mStartAngle = 0.0f;
    float mEndAngle = 0.0f;
    // Fractions of the widget's width and height.
    sf::Vector2f mStartPoint;
    sf::Vector2f mEndPoint;
    float mValue = 1.0f;
    float mAlpha = 1.0f;
};
} // namespace GUI

#endif
