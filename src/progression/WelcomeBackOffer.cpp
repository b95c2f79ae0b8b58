/*
 * Builds a greeting on the plain page, leaving the button's action at the page's default and
 * returning the page's own object.
 */
#include "progression/WelcomeBackOffer.h"

#include "effects/GameUi.h"

engine::GameObject* WelcomeBackOffer::Build(engine::World& w, engine::GameObject* parent) {
    auto* page = PlainPage::Make<WelcomeBackOffer>(parent, "mWelcomeBackPopUp", GameUi::kGreen);
    page->title = "Welcome back";
    page->body = [] { return GameUi::Localised("Ready for another run?"); };
    page->primaryCaption = "Let's go";
    return page->gameObject();
}
