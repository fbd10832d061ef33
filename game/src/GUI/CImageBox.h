#ifndef CIMAGEBOX_H
#define CIMAGEBOX_H

#include "GUI/CGUIObject.h"

#include <SFML/Graphics/Rect.hpp>

#include <memory>
#include <string>
#include <vector>

class CHudSprite;

namespace GUI
{
// Shows a list of images, cross-fading from one to the next as its fraction
// moves between them; the picture can turn and show only a part of itself.
// The root's cursor and drag image are image boxes. In a scroll panel it is
// drawn only while it lies whole inside what the panel shows.
class CImageBox : public CGUIObject
{
public:
    static constexpr float kMaxFraction = 0.999999f;

    CImageBox(CGUIObject* parent, const std::string& name, uint32_t z);
    ~CImageBox() override;

    // A left press releases the capture.
    bool OnEvent(float x, float y, int kind) override;
    void Update(float dt) override;

    // Clamped to 0..0.999999, so the last image shows only as the blend
    // target; a change reassigns the images at the next update.
    void SetFraction(float value);
    // Image n of the list; with fewer than two images the first.
    void SetImageIndex(int n);
    // The part of a picture of that size shown in a box of that shape
    // (width over height) to keep the picture's proportions: the part asked
    // for, grown across or down to the shape as far as the picture reaches,
    // then cut to it, round the part's middle and inside the picture.
    static sf::FloatRect ShapedPart(const sf::FloatRect& part, const sf::Vector2f& picture, float shape);

    // Builders append names and set mChanged.
    std::vector<std::string> mImages;
    float mFraction = 0.0f;
    // Degrees per second.
    float mRotationSpeed = 0.0f;
    // The part of the picture shown, as a fraction of its width and height,
    // and where that part lies in the unshown rest.
    float mCropSize = 1.0f;
    sf::Vector2f mCropAnchor;
    // How opaque the pictures are drawn, 0 to 1.
    float mOpacity = 1.0f;
    // The picture keeps its proportions: the part the crop shows, grown to
    // the box's shape as far as the picture reaches and cut to it round its
    // middle, fills the box.
    bool mKeepAspect = false;
    bool mChanged = true;
    // The picture at z and the next one at z - 1, drawn over it.
    std::unique_ptr<CHudSprite> mFrontSprite;
    std::unique_ptr<CHudSprite> mBlendSprite;

private:
    void AssignImages();
    // The sprites' colours: the opacity, and the next picture's share.
    void ApplyOpacity();
    void Arrange(CHudSprite& sprite) const;
    // Whether the picture lies whole inside what a scroll panel it lies in
    // shows: scrolled partly out, it is not drawn, as a text's cut lines
    // are not, where it would read as a sliver.
    bool WholeInClip() const;

    // How far the next picture shows through, 0 to 1.
    float mBlend = 0.0f;
};
} // namespace GUI

#endif
