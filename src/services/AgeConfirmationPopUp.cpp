#include "services/AgeConfirmationPopUp.h"

#include "run/RunLabels.h"
#include "run/RunUi.h"

engine::GameObject* AgeConfirmationPopUp::Build(engine::World& w, engine::GameObject* parent) {
    auto* page = PlainPage::Make<AgeConfirmationPopUp>(w, parent, "mPopUpDOB", RunUi::kBlue);
    page->title = "Hello!";
    page->body = [] { return RunLabels::Localised("Swipe to dodge, jump and roll.") + "\n" + RunLabels::Localised("Have fun!"); };
    page->primaryCaption = "OK";
    return page->gameObject();
}
