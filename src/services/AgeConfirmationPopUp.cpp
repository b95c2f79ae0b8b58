#include "services/AgeConfirmationPopUp.h"

#include "effects/GameUi.h"
#include "state/GameData.h"
#include "state/GameDataHandler.h"

engine::GameObject* AgeConfirmationPopUp::Build(engine::World& w, engine::GameObject* parent) {
    auto* page = PlainPage::Make<AgeConfirmationPopUp>(parent, "mPopUpDOB", GameUi::kBlue);
    page->title = "Hello!";
    page->body = [] { return GameUi::Localised("Swipe to dodge, jump and roll.") + "\n" + GameUi::Localised("Have fun!"); };
    page->primaryCaption = "OK";
    // However it is closed (its button, a tap beside it, the back key, Enter), the greeting has
    // been seen: it is written at once, as a quit before the first run must not bring it back.
    page->onPrimary = [] {
        if (GameData* data = GameDataHandler::Current()) {
            data->mUserDOBYearSaved = true;
            GameDataHandler::SaveNow();
        }
    };
    return page->gameObject();
}
