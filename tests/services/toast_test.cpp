/*
 * Drives the in-game toast panel by frames and checks its text, height and opacity over time. A
 * message shown while another is up waits its turn, and the hub translates its texts before they
 * reach the panel. The selected French column makes a translated text differ from its key.
 */
#include <gtest/gtest.h>

#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "services/services_world.h"

using servicestest::ServicesWorld;

namespace {

float PanelY(ToastPopupScript* t) { return t->gameObject()->GetComponent<engine::RectTransform>()->anchoredPosition().y; }
float PanelAlpha(ToastPopupScript* t) { return t->gameObject()->GetComponent<engine::CanvasGroup>()->alpha; }

} // namespace

TEST(Toast, RisesShowsAndSinksAndWaitingMessagesFollowInTurn) {
    ServicesWorld w;
    w.Frames(1);
    ToastPopupScript* toast = w.toast();
    toast->Show("First");
    toast->Show("Second");
    toast->Show("Second");  // the same message again is not repeated
    EXPECT_EQ(toast->shownText(), "First");
    // waiting() leaves out the message on show, and the repeated "Second" was dropped, so one
    // remains.
    EXPECT_EQ(toast->waiting(), 1u);
    EXPECT_EQ(toast->label->text(), "First");

    w.Seconds(0.4f);
    // The checks fall at 0.4 s, still hidden; 1.4 s, fully up; 3.1 s, the second message on show;
    // and 6.1 s, all over.
    EXPECT_FLOAT_EQ(PanelY(toast), toast->hiddenY);
    w.Seconds(1.0f);
    EXPECT_NEAR(PanelY(toast), toast->shownY, 0.5f);
    EXPECT_NEAR(PanelAlpha(toast), 1.0f, 1e-4f);

    w.Seconds(1.7f);
    EXPECT_EQ(toast->shownText(), "Second");
    w.Seconds(3.0f);
    EXPECT_FALSE(toast->IsShowing());
    EXPECT_FLOAT_EQ(PanelY(toast), toast->hiddenY);
    EXPECT_NEAR(PanelAlpha(toast), 0.0f, 1e-4f);
}

TEST(Toast, PlaysOverAPausedGame) {
    ServicesWorld w;
    w.Frames(1);
    // Scaled time stands still from here, so the toast can finish only if it runs on unscaled
    // time.
    w.world().time().timeScale = 0;
    w.hub->ShowToast("Network Not Available");
    EXPECT_EQ(w.toast()->shownText(), "Réseau indisponible");
    w.Seconds(3.2f);
    EXPECT_FALSE(w.toast()->IsShowing());
}

TEST(Toast, ADelayedToastWaitsItsTime) {
    ServicesWorld w;
    w.Frames(1);
    w.hub->ShowDelayToast(2.0f, "Yes");
    // Checked at 1.9 s and 2.1 s, on either side of the two-second delay.
    w.Seconds(1.9f);
    EXPECT_FALSE(w.toast()->IsShowing());
    w.Seconds(0.2f);
    EXPECT_EQ(w.toast()->shownText(), "Oui");
}

TEST(Toast, WithoutTheInGamePanelToastsGoToTheDeviceLayerUnchanged) {
    ServicesWorld w;
    w.Frames(1);
    // With no panel the hub passes the key on untranslated, hence the English text below.
    w.hub->toastPopUp = nullptr;
    w.hub->ShowToast("Network Not Available");
    // The desktop device layer shows its toasts on the same panel, as given.
    EXPECT_EQ(w.toast()->shownText(), "Network Not Available");
}
