#pragma once
// A drop-down list: a button showing the chosen option; pressing it opens the options in a
// layer above every canvas, with an invisible full-screen blocker under the list so a press
// anywhere else closes it. The list opens below the widget, or above when there is no room,
// and scrolls when long. The caption shows the chosen option's text (the language picker
// selects by that text).
#include <string>
#include <vector>

#include "platform/ui/Selectable.h"
#include "platform/ui/UiEvent.h"

namespace engine {

class Text;
class Canvas;

class Dropdown : public Selectable {
public:
    static constexpr int kListSortOrder = 30000;

    std::vector<std::string> options;
    UiRef<Text> captionText;
    UiEvent<int> onValueChanged;
    float itemHeight = 48;
    float maxListHeight = 336;
    float fontSize = 24;
    vec4 listColor{0.97f, 0.98f, 1.0f, 1.0f};
    vec4 selectedColor{0.55f, 0.78f, 1.0f, 0.55f};
    vec4 itemTextColor{0.16f, 0.2f, 0.3f, 1.0f};

    Dropdown() = default;
    Dropdown(const Dropdown& o);
    Component* CloneInto(GameObject& copy) const override;
    void RemapAfterClone(const UiCloneMap& map) override;

    int value() const { return value_; }
    // Clamped to the options; raises onValueChanged when it changes.
    void SetValue(int v) { Set(v, true); }
    void SetValueWithoutNotify(int v) { Set(v, false); }
    // Shows the chosen option's text in the caption (after options changed).
    void RefreshShownValue();

    void Show();
    void Hide();
    bool IsExpanded() const;
    // The open list's root object (nullptr while closed).
    GameObject* listObject() const;

    void OnPointerClick(PointerEventData& e) override;
    void Start() override { RefreshShownValue(); }
    void OnDisable() override;
    ~Dropdown() override;

private:
    void Set(int v, bool notify);
    int value_ = 0;
    UiRef<Canvas> list_;
};

} // namespace engine
