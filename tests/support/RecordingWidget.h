#ifndef RECORDINGWIDGET_H
#define RECORDINGWIDGET_H

#include "GUI/CGUIObject.h"

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

// A widget that records every mouse and key event it receives and answers
// mouse events with a fixed result (true lets them pass on to the widgets
// behind). The base behaviour (callbacks, tooltip) runs as for any widget.
class CRecordingWidget : public GUI::CGUIObject
{
public:
    CRecordingWidget(GUI::CGUIObject* parent, const std::string& name, uint32_t z,
                     int kind = GUI::WIDGET_WINDOW)
        : CGUIObject(name, kind, parent, z)
    {
    }

    bool OnEvent(float x, float y, int kind) override
    {
        mEvents.push_back(kind);
        mPoints.emplace_back(x, y);
        CGUIObject::OnEvent(x, y, kind);
        return mPasses;
    }
    void OnKey(const System::Event::KeyEvent& key, bool pressed) override
    {
        mKeys.emplace_back(key.Code, pressed);
    }
    void Update(float dt) override
    {
        ++mUpdates;
        if (mOnUpdate)
            mOnUpdate();
    }

    // A child of the parent at that z, placed in pixels.
    static CRecordingWidget* Add(GUI::CGUIObject* parent, const std::string& name, uint32_t z, float x,
                                 float y, float w, float h, int kind = GUI::WIDGET_WINDOW)
    {
        CRecordingWidget* widget = parent->Adopt(std::make_unique<CRecordingWidget>(parent, name, z, kind));
        widget->mAbsPos = sf::Vector2f(x, y);
        widget->mAbsSize = sf::Vector2f(w, h);
        return widget;
    }

    // The events since the last call.
    std::vector<int> Take() { return std::exchange(mEvents, {}); }

    bool mPasses = false;
    std::vector<int> mEvents;
    std::vector<std::pair<float, float>> mPoints;
    std::vector<std::pair<int, bool>> mKeys;
    int mUpdates = 0;
    std::function<void()> mOnUpdate;
};

#endif
