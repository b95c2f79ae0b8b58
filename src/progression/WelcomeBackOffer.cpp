#include "progression/WelcomeBackOffer.h"

#include "run/RunLabels.h"
#include "run/RunUi.h"

engine::GameObject* WelcomeBackOffer::Build(engine::World& w, engine::GameObject* parent) {
    auto* page = PlainPage::Make<WelcomeBackOffer>(w, parent, "mWelcomeBackPopUp", RunUi::kGreen);
    page->title = "Welcome back";
    page->body = [] { return RunLabels::Localised("Ready for another run?"); };
    page->primaryCaption = "Let's go";
    return page->gameObject();
}
