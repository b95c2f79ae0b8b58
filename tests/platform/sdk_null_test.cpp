// The null SDK seams of a build without the phone SDKs: every call that promises an answer
// gives exactly one, at once, and it is the failure one, so a flow waiting on it carries on.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/sdk/NullAdNetwork.h"
#include "platform/sdk/NullGameServices.h"
#include "platform/sdk/NullNativeLayer.h"
#include "platform/sdk/NullSocialNetwork.h"

using namespace engine;

namespace {

// Runs `call`, handing it a recorder of answers; returns every answer it gave.
std::vector<std::string> Answers(const std::function<void(std::function<void(std::string)>)>& call) {
    // Answers arriving after `call` returns are not waited for: the vector is handed back as it
    // stands, so a call that answers later shows up as an empty list.
    std::vector<std::string> answers;
    // The recorder captures the vector by reference, so every copy made while it passes through
    // `std::function` still appends to this one list. The reference is valid only until this
    // function returns.
    call([&](std::string a) { answers.push_back(std::move(a)); });
    return answers;
}

} // namespace

// Each case folds the callback's arguments into one string, so a single comparison checks the
// outcome and the payload together. For example, opening "GameName" must report false along with a
// slot of that name, which becomes "closed:GameName".
TEST(NullSeams, EveryAnswerComesOnceAndSaysItFailed) {
    // One instance of each seam serves all the cases, so the state checks after the loop see the
    // combined effect of every sign-in, start-up and login attempt.
    NullGameServices games;
    NullSocialNetwork social;
    using Say = std::function<void(std::string)>;
    // `run` starts the call and turns its callback into text through the `Say` it receives;
    // `answer` is the only text it may produce.
    struct Case {
        const char* call;
        std::function<void(Say)> run;
        const char* answer;
    };
    const Case cases[] = {
        {"silent sign-in", [&](Say say) { games.SignInSilently([say](bool in, const std::string& m) { say(in ? "in" : "out:" + m); }); },
         "out:no game services on this platform"},
        {"sign-in", [&](Say say) { games.SignIn([say](bool in, const std::string& m) { say(in ? "in" : "out:" + m); }); },
         "out:no game services on this platform"},
        {"open a saved game",
         [&](Say say) {
             // The parentheses matter because `+` binds tighter than `?:`; without them the slot
             // name would be joined only to "closed:". The sign-in cases rely on that same binding
             // to add the message to "out:" alone.
             games.OpenSavedGame("GameName", {}, [say](bool ok, const GameServices::SavedGame& slot) { say((ok ? "open:" : "closed:") + slot.name); });
         },
         "closed:GameName"},
        {"read a saved game",
         [&](Say say) { games.ReadSavedGame({"GameName", 0, {}}, [say](bool ok, const std::string& bytes) { say((ok ? "read:" : "none:") + bytes); }); },
         "none:"},
        {"write a saved game",
         [&](Say say) { games.WriteSavedGame({"GameName", 0, {}}, "{}", [say](bool ok) { say(ok ? "written" : "kept"); }); }, "kept"},
        {"social start-up", [&](Say say) { social.Initialize([say](bool ready) { say(ready ? "ready" : "not ready"); }); }, "not ready"},
        {"social login",
         [&](Say say) {
             social.LogIn({"public_profile", "email", "user_friends"}, [say](bool in, const std::string& e) { say(in ? "in" : "out:" + e); });
         },
         "out:no social network on this platform"},
        {"graph GET",
         [&](Say say) {
             // Only `ok()` decides the text here, so a failed reply yields "error" whatever
             // details it carries.
             social.Graph("/me/friends/", SocialNetwork::GraphMethod::Get,
                          [say](const SocialNetwork::GraphReply& r) { say(r.ok() ? "json:" + r.json : "error"); });
         },
         "error"},
        {"graph DELETE",
         [&](Say say) {
             social.Graph("1234", SocialNetwork::GraphMethod::Delete,
                          [say](const SocialNetwork::GraphReply& r) { say(r.ok() ? "json:" + r.json : "error"); });
         },
         "error"},
        {"link share",
         [&](Say say) { social.ShareLink("https://example.com", [say](const SocialNetwork::DialogResult& r) { say(r.ok() ? "shared" : "not shared"); }); },
         "not shared"},
        {"app request",
         [&](Say say) {
             social.AppRequest("Come play", {"42"}, "ask", [say](const SocialNetwork::DialogResult& r) { say(r.ok() ? "sent" : "not sent"); });
         },
         "not sent"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.call);
        // Comparing whole vectors catches a missing answer and a repeated one as well as a wrong
        // text: two identical failures would give two elements against the one expected.
        EXPECT_EQ(Answers(c.run), std::vector<std::string>{c.answer});
    }
    EXPECT_FALSE(games.IsSignedIn());
    EXPECT_FALSE(social.IsInitialized());
    EXPECT_FALSE(social.IsLoggedIn());
}

// Every report appends its own phrase to one list, so the test checks which reports fire, how
// often and in what order.
TEST(NullSeams, AnAdvertNetworkWithoutItsSdkFailsEveryLoadAndIsNeverReady) {
    NullAdNetwork ads;
    std::vector<std::string> reports;
    AdNetwork::Reports r;
    r.interstitialLoaded = [&] { reports.push_back("interstitial loaded"); };
    r.interstitialFailed = [&] { reports.push_back("interstitial failed"); };
    r.rewardedLoaded = [&] { reports.push_back("rewarded loaded"); };
    r.rewardedFailed = [&] { reports.push_back("rewarded failed"); };
    r.rewardEarned = [&] { reports.push_back("reward earned"); };
    r.rewardedClosed = [&] { reports.push_back("rewarded closed"); };
    // The reports are handed over before `Initialize` and the requests, so that anything those
    // calls report at once lands in the list.
    ads.SetReports(r);
    ads.Initialize();
    ads.RequestInterstitial();
    ads.RequestRewardedVideo();
    // Neither show call may add a report. In particular, asking for the "Revive" video must not
    // produce "reward earned", which would pay out for an advert nobody saw, nor "rewarded
    // closed".
    ads.ShowInterstitial("LF_page");
    ads.ShowRewardedVideo("Revive");
    // The order follows the two requests above, interstitial first, with one failure each.
    EXPECT_EQ(reports, (std::vector<std::string>{"interstitial failed", "rewarded failed"}));
    EXPECT_FALSE(ads.IsInterstitialLoaded());
    EXPECT_FALSE(ads.IsRewardedVideoAvailable());
}

// The sink joins receiver, method and argument into one string, so the final comparison checks the
// addressee as well as the answer.
TEST(NullSeams, TheDeviceLayerAnswersADialogAsDismissedToTheObjectItWasToldAbout) {
    NullNativeLayer layer;
    std::vector<std::string> answers;
    layer.SetAnswerSink([&](const std::string& receiver, const std::string& method, const std::string& argument) {
        answers.push_back(receiver + "." + method + "(" + argument + ")");
    });
    layer.Call("showMessage", {std::string("hello")});
    EXPECT_TRUE(answers.empty()) << "only a dialog has an answer";
    // The name passed here is the receiver expected in the dialog's answer, so this call has to
    // come before `showAlertDialog`.
    layer.Call("Initilize", {std::string("PluginManager")});
    // The expected argument is the lower-case "no", not the button label "No" passed here.
    layer.Call("showAlertDialog", {std::string("Lane Dash"), std::string("Do you want to exit?"), std::string("Yes"), std::string("No"), false});
    EXPECT_EQ(answers, std::vector<std::string>{"PluginManager.AlertCallback(no)"});
    EXPECT_FALSE(layer.CallBool("isAppInstalled", {std::string("com.example.game")}));
}
