#pragma once
// Builders for the common widgets, so pages are put together in a few lines each. Positions
// are anchored positions in reference pixels (centre anchors and pivot unless given). The
// widgets come with the toolkit's default look: rounded gradient buttons with a soft shadow,
// white labels with a drop shadow. Everything they set is an ordinary field to change after.
#include <string>
#include <vector>

#include "platform/core/Mathf.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Text.h"

namespace engine {

class World;
class GameObject;
class Transform;
class Image;
class Button;
class Toggle;
class ScrollRect;
class Dropdown;
class TouchArea;
class LayoutGroup;

namespace Ui {

struct Theme {
    vec4 text{1.0f};
    vec4 darkText{0.16f, 0.2f, 0.3f, 1.0f};
    vec4 panel{0.13f, 0.2f, 0.36f, 0.96f};
    vec4 panelLight{0.93f, 0.96f, 1.0f, 1.0f};
    vec4 buttonTop{0.38f, 0.85f, 0.35f, 1.0f};
    vec4 buttonBottom{0.13f, 0.62f, 0.2f, 1.0f};
    vec4 accent{1.0f, 0.78f, 0.1f, 1.0f};
    vec4 backdrop{0.02f, 0.04f, 0.1f, 0.6f};
    float buttonRadius = 18;
    float panelRadius = 22;
};
Theme& DefaultTheme();

// A root canvas covering the reference screen.
GameObject* CreateCanvas(World& world, const std::string& name, int sortOrder = 0);
// A UI object with a rectangle.
GameObject* CreateRect(const std::string& name, Transform* parent, vec2 position, vec2 size, vec2 anchor = vec2(0.5f),
                       vec2 pivot = vec2(0.5f));
// A UI object filling its parent, inset by (left, bottom, right, top).
GameObject* CreateStretched(const std::string& name, Transform* parent, vec4 insets = vec4(0.0f));
Image* CreateImage(const std::string& name, Transform* parent, vec2 position, vec2 size, SpritePtr sprite = nullptr,
                   vec4 color = vec4(1.0f));
Text* CreateText(const std::string& name, Transform* parent, vec2 position, vec2 size, const std::string& text,
                 float fontSize = 24, vec4 color = vec4(1.0f), TextAnchor anchor = TextAnchor::MiddleCenter);
// A rounded panel with a shadow under it (the shadow is a sibling drawn first).
Image* CreatePanel(const std::string& name, Transform* parent, vec2 position, vec2 size, vec4 color = DefaultTheme().panel);
// A button with a child "Text" (and "Icon" when an icon is given).
Button* CreateButton(const std::string& name, Transform* parent, vec2 position, vec2 size, const std::string& label,
                     float fontSize = 26, SpritePtr icon = nullptr);
// A round icon button (close, pause, settings).
Button* CreateIconButton(const std::string& name, Transform* parent, vec2 position, float diameter, SpritePtr icon,
                         vec4 color = DefaultTheme().accent);
// A check box with a label to its right ("Background"/"Checkmark"/"Label" children).
Toggle* CreateToggle(const std::string& name, Transform* parent, vec2 position, vec2 size, const std::string& label, bool on);
// A pill switch (on/off) without a label.
Toggle* CreateSwitch(const std::string& name, Transform* parent, vec2 position, bool on);
// A scroll view: "Viewport" (clipping) holding "Content" (a stacking layout that fits its
// children), and a vertical "Scrollbar" at the right edge.
ScrollRect* CreateScrollView(const std::string& name, Transform* parent, vec2 position, vec2 size, bool withScrollbar = true);
Dropdown* CreateDropdown(const std::string& name, Transform* parent, vec2 position, vec2 size, const std::vector<std::string>& options);
// A horizontal progress bar: the returned image is the "Fill" (fill amount 0..1).
Image* CreateProgressBar(const std::string& name, Transform* parent, vec2 position, vec2 size, float value = 0,
                         vec4 fill = DefaultTheme().accent);
// The full-screen area at the bottom of the order that receives what no widget takes.
TouchArea* CreateTouchArea(Transform* canvas);

} // namespace Ui
} // namespace engine
