/*
 * Checks what the desktop side of the services shows the player or lets out of the game: share
 * toasts and clipboard text, the busy ring, messages sent to the bridge by name, and answers from
 * the exit page. Each test builds its own ServicesWorld, drives the hub or the bridge, and reads
 * the toast, the log or a hook. The clipboard hook belongs to the world's native layer, but the
 * URL opener and the log capture are set through static calls, so the tests that set them also
 * switch them off.
 */
#include <gtest/gtest.h>

#include "services/BusyIndicator.h"
#include "services/services_world.h"

using servicestest::ServicesWorld;

TEST(DesktopLayer, SharingOfflineSaysSoAndOnlineOffersTheStoreLink) {
    struct Case {
        const char* name;
        bool online;
        bool clipboard;
        NativeShare target;
        std::string toast;
    };
    // Expected for all three online targets, since no row configures a share link of its own.
    const std::string link = "https://play.google.com/store/apps/details?id=com.lanedash.game";
    for (const Case& c : {Case{"offline", false, false, NativeShare::COMMON, "Internet indisponible"},
                          Case{"online, no clipboard", true, false, NativeShare::COMMON, "Share this link: " + link},
                          Case{"online, to one app without its link", true, false, NativeShare::INSTAGRAM, "Share this link: " + link},
                          Case{"online, copied", true, true, NativeShare::WHATSAPP, "Link copied"}}) {
        SCOPED_TRACE(c.name);
        ServicesWorld w;
        if (c.online)
            w.StartOnline();
        else
            w.Frames(5);
        std::string copied;
        if (c.clipboard)
            w.native()->copyToClipboard = [&](const std::string& text) {
                copied = text;
                return true;
            };
        w.hub->NativeShare(c.target);
        EXPECT_EQ(w.toast()->shownText(), c.toast);
        EXPECT_EQ(copied, c.clipboard ? link : "");
    }
}

// The two links differ so that the copied text shows which setting was read: INSTAGRAM has no link
// of its own here and takes FacebookShare.
TEST(DesktopLayer, InstagramSharesTheFacebookLink) {
    ServicesWorld w;
    w.StartOnline();
    w.Config().Share.FacebookShare = "https://example.com/fb";
    w.Config().Share.WhatsAppShare = "https://example.com/wa";
    std::string copied;
    w.native()->copyToClipboard = [&](const std::string& text) {
        copied = text;
        return true;
    };
    w.hub->NativeShare(NativeShare::INSTAGRAM);
    EXPECT_EQ(copied, "https://example.com/fb");
}

TEST(DesktopLayer, TheBusyIndicatorShowsUntilDismissedAndBlocksTaps) {
    ServicesWorld w;
    w.Frames(1);
    BusyIndicator* busy = w.overlay()->busy;
    EXPECT_FALSE(busy->IsShown());
    w.hub->ShowLoading();
    // Enough frames for the ring's angle to move away from zero, which is checked below.
    w.Frames(30);
    EXPECT_TRUE(busy->IsShown());
    EXPECT_EQ(busy->titleLabel->text(), "Loading");
    // The ring turns while it waits.
    EXPECT_NE(busy->ring->transform()->localEulerAngles().z, 0.0f);
    w.hub->DismissLoading();
    // No frame runs in between, so the dismissal has to take effect within the call.
    EXPECT_FALSE(busy->IsShown());
}

TEST(DesktopLayer, AMissingShareAppIsNamedInAToast) {
    struct Case {
        const char* pkg;
        const char* toast;
    };
    for (const Case& c : {Case{"com.facebook.katana", "Facebook App Not Installed"}, Case{"com.whatsapp", "WhatsApp  Not Installed"},
                          Case{"com.twitter.android", "Twitter App Not Installed"},
                          Case{"com.instagram.android", "Instagram App Not Installed"}, Case{"com.other", ""}}) {
        SCOPED_TRACE(c.pkg);
        ServicesWorld w;
        w.Frames(1);
        // True means that a bridge was found under that object name, not that the package was
        // known: "com.other" is delivered too and leaves the toast empty.
        EXPECT_TRUE(CorvelLibHandler_Corvel::SendMessageTo(w.world(), "PluginManager", "OnShareAppNotFound", c.pkg));
        EXPECT_EQ(w.toast()->shownText(), c.toast);
    }
}

TEST(DesktopLayer, UnknownMessagesAndMethodsAreLoggedAndIgnored) {
    ServicesWorld w;
    w.Frames(1);
    // Capture has to be on before the first message, and the text is taken before it is switched
    // off again.
    engine::Log::SetCapture(true);
    EXPECT_TRUE(CorvelLibHandler_Corvel::SendMessageTo(w.world(), "PluginManager", "Explode", "now"));
    // The result turns on the object's name alone. "Explode" on a known object gives true, while a
    // method that exists gives false on "Nobody".
    EXPECT_FALSE(CorvelLibHandler_Corvel::SendMessageTo(w.world(), "Nobody", "AlertCallback", "yes"));
    w.native()->Call("launchRocket", {1});
    CorvelLibHandler_Corvel::Instance->AlertCallback("maybe");
    std::string logged = engine::Log::TakeCaptured();
    engine::Log::SetCapture(false);
    EXPECT_NE(logged.find("unknown message \"Explode\""), std::string::npos);
    EXPECT_NE(logged.find("no bridge on \"Nobody\""), std::string::npos);
    EXPECT_NE(logged.find("no method \"launchRocket\""), std::string::npos);
    EXPECT_NE(logged.find("neither yes nor no"), std::string::npos);
    // "maybe" must not be taken for a yes to the exit question.
    EXPECT_FALSE(engine::Application::IsQuitRequested());
}

TEST(DesktopLayer, ExitPageAnswersFromTheWebPageAreChecked) {
    ServicesWorld w;
    w.Frames(1);
    std::vector<std::string> opened;
    // Records addresses in place of opening them. It holds opened by reference, so it is taken out
    // again before the test ends.
    engine::Application::SetUrlOpener([&](const std::string& url) {
        opened.push_back(url);
        return true;
    });
    w.bridge()->WebViewCallback("com.maker.othergame");
    w.bridge()->WebViewCallback("x\" ; rm -rf /");
    w.bridge()->WebViewCallback("rateit");
    engine::Application::OpenURL("file:///etc/passwd");
    engine::Application::SetUrlOpener({});
    // Four calls give two entries. The package name becomes a store address and "rateit" gives
    // this game's own store page, while the text that is no package name and the file address do
    // not reach the opener.
    EXPECT_EQ(opened, (std::vector<std::string>{"market://details?id=com.maker.othergame", "market://details?id=com.lanedash.game"}));
}
