#ifndef GUI_CALLBACKS_H
#define GUI_CALLBACKS_H

#include <cstdint>
#include <functional>
#include <string>

namespace GUI
{
// What builders bind to widget events: any callable. An empty one is skipped.
using Callback = std::function<void()>;
using TextCallback = std::function<void(const std::wstring&)>;
using ValueCallback = std::function<void(int32_t)>;
// A scroll bar's step callback: the builder's argument (wide enough for an
// address) and the index of the step the bar snapped to.
using StepCallback = std::function<void(std::intptr_t, int32_t)>;
} // namespace GUI

#endif
