#pragma once
// A simple full-screen page: a title, a line of text and one or two buttons. It stands in for
// the pages that follow a run or open over the menu (results, mystery box, missions, the pause
// page, welcome-back, the age question) until they get their own content; each leads on with its
// buttons, and a tap anywhere outside them or the back key runs the first button.
#include <functional>
#include <string>

#include "effects/GameUi.h"
#include "platform/core/GameObject.h"
#include "platform/core/Mathf.h"
#include "platform/ui/PageBase.h"

class PlainPage : public engine::PageBase {
public:
    // The title and captions are English keys, shown in the current language when the page
    // opens; the body is shown as it comes.
    std::string title;
    // The text shown when the page opens (read each time, so it can show the run's numbers).
    std::function<std::string()> body;
    std::string primaryCaption = "Continue";
    std::function<void()> onPrimary;
    std::string secondaryCaption;  // empty: one button only
    std::function<void()> onSecondary;

    engine::GameObject* titleLabel = nullptr;
    engine::GameObject* bodyLabel = nullptr;
    engine::GameObject* primaryButton = nullptr;
    engine::GameObject* secondaryButton = nullptr;

    // Lays the page out under `parent` as an object `name` carrying a `Page` (this class or one
    // built on it), hidden; set the fields, then CallStart shows it. Each page built on this one
    // calls it from its own Build.
    template <typename Page = PlainPage>
    static Page* Make(engine::GameObject* parent, const std::string& name, engine::vec4 accent) {
        Page* page = GameUi::Fill(name, parent)->template AddComponent<Page>();
        static_cast<PlainPage*>(page)->Layout(accent);
        return page;
    }

    // Fills the texts and shows the page; a page built on this one may set its fields first.
    void CallStart() override;
    // However the page is hidden, its back-key entry goes with it.
    void OnDisable() override;
    // Closes the page and runs the first or second button's action.
    void Primary();
    void Secondary();

private:
    void Layout(engine::vec4 accent);
};
