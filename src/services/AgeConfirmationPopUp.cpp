#include "services/AgeConfirmationPopUp.h"

#include "effects/GameUi.h"

engine::GameObject* AgeConfirmationPopUp::Build(engine::World& w, engine::GameObject* parent) {
    auto* page = PlainPage::Make<AgeConfirmationPopUp>(parent, "mPopUpDOB", GameUi::kBlue);
    page->title = "Hello!";
    page->body = [] { return GameUi::Localised("Swipe to dodge, jump and roll.") + "\n" + GameUi::Localised("Have fun!"); };
    page->primaryCaption = "OK";
    return page->gameObject();
}
