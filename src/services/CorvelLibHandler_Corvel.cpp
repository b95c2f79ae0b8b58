/*
 * Connects the game to the device layer. Requests go out through Native(), which makes sure a
 * layer and its answer sink exist; answers come back through the main-thread queue to
 * SendMessageTo, which finds the bridge by object name, and ReceiveMessage picks the callback.
 * Back key presses run from Update to OnBackButton, which tries the stack first and then a way to
 * exit. nativeDialogType remembers which question was asked, because an answer says only yes or
 * no.
 */
#include "services/CorvelLibHandler_Corvel.h"

#include "platform/core/Application.h"
#include "platform/core/GameObject.h"
#include "platform/core/Input.h"
#include "platform/core/KeyValueStore.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/sdk/NullNativeLayer.h"
#include "services/LocalNotificationHandler_Corvel.h"
#include "services/MainThread.h"
#include "services/OutsideText.h"
#include "services/PluginManager.h"
#include "services/ServerDataHandler.h"
#include "services/ServiceSettings.h"
#include "services/ShownText.h"
#include "state/GameData.h"
#include "state/GameDataHandler.h"
#include "state/SaveLoadData.h"

namespace {

// A missing hub counts as offline, so code that has checked Online() can use
// PluginManager::Instance without its own null check.
bool Online() { return PluginManager::Instance && PluginManager::Instance->isInternetAvailable; }

} // namespace

void CorvelLibHandler_Corvel::Awake() {
    Instance = this;
    // A layer set before Awake is kept; the null one only fills the gap.
    if (!nativeFunctionalities) nativeFunctionalities = std::make_unique<engine::NullNativeLayer>();
    // The listener captures this object, so its handle is kept for OnDestroy to remove it;
    // otherwise a later pause would call into a destroyed bridge.
    pauseListener_ = engine::Application::AddPauseListener([this](bool paused) { OnApplicationPause(paused); });
}

void CorvelLibHandler_Corvel::Start() {
    // Passes this object's name, the kind of name by which SendMessageTo finds the bridge again.
    Native().Call("Initilize", {gameObject()->name()});
    // The last argument is the channel id that SetLocalNotification also passes; the two must stay
    // equal.
    CreateNotificationChannel("channel name", "channel_description", "channel_id");
    if (LocalNotificationHandler_Corvel::Instance) LocalNotificationHandler_Corvel::Instance->CancelNotifications();
}

void CorvelLibHandler_Corvel::OnDestroy() {
    engine::Application::RemovePauseListener(pauseListener_);
    if (Instance == this) Instance = nullptr;
}

// Both the layer and its sink are checked on each use, so a layer put in place after Awake still
// gets its sink before its first call from here.
engine::NativeLayer& CorvelLibHandler_Corvel::Native() {
    if (!nativeFunctionalities) nativeFunctionalities = std::make_unique<engine::NullNativeLayer>();
    if (!nativeFunctionalities->HasAnswerSink()) {
        // The layer may answer from its own thread, or while a call into it is still running:
        // every answer waits for the main-thread queue, as a phone's would.
        nativeFunctionalities->SetAnswerSink([](const std::string& receiver, const std::string& method, const std::string& argument) {
            // The texts are copied because the references may be gone when the queue runs. The
            // bridge itself is not captured: it is looked up by name on delivery, so an answer
            // that comes after its destruction is logged and dropped.
            MainThread::Call([receiver, method, argument] {
                if (engine::World* w = engine::World::Current()) SendMessageTo(*w, receiver, method, argument);
            });
        });
    }
    return *nativeFunctionalities;
}

void CorvelLibHandler_Corvel::Update() {
    const engine::Input& in = world().input();
    if (!in.GetKeyDown(engine::Key::Escape) && !in.GetKeyDown(engine::Key::Backspace)) return;
    // The device layer has first claim on the press; when it reports the press as handled, neither
    // the stack nor the exit question sees it.
    if (Native().OnBackKey()) return;
    OnBackButton();
}

void CorvelLibHandler_Corvel::OnBackButton() {
    // An open page or popup takes the press with its own action, so the ways to exit below are
    // reached only when the stack ran nothing.
    if (StackManager.RunTop(world())) return;
    const BaseData* base = ServerDataHandler::Base();
    if (Online() && base) {
        // The remote document picks the exit: 2 opens the hub's exit page, 1 switches the web page
        // on or off, and 0 goes on to the question below. Another value, such as 3, ends the press
        // with no effect. Offline or without the document, the question is asked whatever the
        // type.
        switch (base->exitPageAdType) {
        case 2:
            PluginManager::Instance->ExitPage();
            return;
        case 1:
            if (isWebViewShown)
                HideWebView();
            else
                ShowWebView();
            return;
        case 0:
            break;
        default:
            return;
        }
    }
    ShowAlertDialog("Do you want to exit?", "Yes", "No", NativeDialogType::EXITPAGE);
}

void CorvelLibHandler_Corvel::ShowToast(const std::string& msg) { Native().Call("showMessage", {msg}); }

void CorvelLibHandler_Corvel::ShowLoading() { Native().Call("showLoading", {std::string("Loading"), std::string("Wait")}); }

void CorvelLibHandler_Corvel::DismissLoading() { Native().Call("dismissLoading"); }

void CorvelLibHandler_Corvel::NativeSharing(NativeShare target) {
    if (!Online()) {
        ShowToast(ShownText("Internet Not Available"));
        return;
    }
    const ServiceSettings& settings = ServiceSettings::Shared();
    // The common share names no target app and needs no remote document, so it leaves before both
    // are looked up.
    if (target == NativeShare::COMMON) {
        Native().Call("nativeIntentShare", {settings.StoreWebLink()});
        return;
    }
    const BaseData* base = ServerDataHandler::Base();
    std::string package, link;
    switch (target) {
    case NativeShare::FACEBOOK:
        package = "com.facebook.katana";
        link = base ? base->Share.FacebookShare : "";
        break;
    case NativeShare::TWITTER:
        package = "com.twitter.android";
        link = base ? base->Share.TwitterShare : "";
        break;
    case NativeShare::WHATSAPP:
        package = "com.whatsapp";
        link = base ? base->Share.WhatsAppShare : "";
        break;
    case NativeShare::INSTAGRAM:
        package = "com.instagram.android";
        // The document has no link for Instagram, so it shares the Facebook one.
        link = base ? base->Share.FacebookShare : "";
        break;
    // Already dealt with above; listed so that the switch names each target.
    case NativeShare::COMMON:
        break;
    }
    // Covers both a missing document and an entry left empty in it: a Twitter share with no
    // TwitterShare text still goes out, with the store link.
    if (link.empty()) link = settings.StoreWebLink();
    Native().Call("nativeShare", {package, link});
}

void CorvelLibHandler_Corvel::LoadWebView() {
    const CommonData* common = ServerDataHandler::Common();
    if (!Online() || !common) return;
    bool portrait = PluginManager::Instance ? PluginManager::Instance->isPotraitGame : true;
    // The same native method is called in two forms: here with the page's link and this object's
    // name, in ShowWebView with no arguments. isWebViewShown stays unchanged here, so loading does
    // not count as showing.
    Native().Call("showWebView", {portrait ? common->ExitPage.Portrait_Link : common->ExitPage.Landscape_Link, gameObject()->name()});
}

void CorvelLibHandler_Corvel::ShowWebView() {
    const std::string& scene = world().activeScene();
    if (scene == "SampleScene" || scene == "BaseScene" || !Online()) return;
    // Set only after the checks above, so a refused call does not make the next back press try to
    // hide a page that was not shown.
    isWebViewShown = true;
    Native().Call("showWebView");
}

void CorvelLibHandler_Corvel::HideWebView() {
    if (!Online()) return;
    isWebViewShown = false;
    Native().Call("hideWebView");
}

void CorvelLibHandler_Corvel::ShowAlertDialog(const std::string& msg, const std::string& YesNameButton, const std::string& NoNameButton,
                                              NativeDialogType type) {
    // Stored before the call, since the answer does not say which question it belongs to. A second
    // dialog overwrites the kind, and the next answer is then taken as meant for the newer
    // question.
    nativeDialogType = type;
    // Message and button texts are translated here, so callers pass the untranslated phrases.
    Native().Call("showAlertDialog",
                  {ServiceSettings::Shared().productName, ShownText(msg), ShownText(YesNameButton), ShownText(NoNameButton), false});
}

bool CorvelLibHandler_Corvel::IsGameAlreadyInstalled(const std::string& packageName) {
    return Native().CallBool("isAppInstalled", {packageName});
}

void CorvelLibHandler_Corvel::SetLocalNotification(int id, int64_t timeInMilliSeconds, const std::string& message) {
    const ServiceSettings& settings = ServiceSettings::Shared();
    // Unlike a dialog's text, the message is passed on as given, so the caller has to translate it
    // first.
    Native().Call("SetNotification", {id, timeInMilliSeconds, settings.productName, message, std::string("ic_onesignal_large_icon_default"),
                                      std::string("ic_stat_onesignal_default"), settings.applicationIdentifier, std::string("channel_id")});
}

void CorvelLibHandler_Corvel::CancelNotification(int id) { Native().Call("CancelNotification", {id}); }

void CorvelLibHandler_Corvel::CreateNotificationChannel(const std::string& name, const std::string& description, const std::string& id) {
    Native().Call("createNotificationChannel", {name, description, id});
}

void CorvelLibHandler_Corvel::QuitGame() {
    // Both saves come before the quit request, so they are done while the app is still running.
    GameDataHandler::SaveNow();
    if (engine::KeyValueStore* store = SaveLoadData::Store()) store->Save();
    LOGI("App") << "quit asked for by the player";
    engine::Application::RequestQuit();
}

void CorvelLibHandler_Corvel::AlertCallback(const std::string& eventName) {
    bool yes = eventName == "yes";
    if (!yes && eventName != "no") {
        LOGW("Native") << "alert answer \"" << eventName << "\" is neither yes nor no; ignored";
        return;
    }
    // Copied because the field is cleared before the branches run. A branch that leads to a new
    // dialog can then set the field without having it wiped afterwards.
    NativeDialogType kind = nativeDialogType;
    // The update question stays open in spirit while the player is in the store: coming back
    // counts as its "no" (OnApplicationPause).
    if (kind != NativeDialogType::UPDATEPOPUP || !yes) nativeDialogType = NativeDialogType::NONE;
    PluginManager* hub = PluginManager::Instance;
    switch (kind) {
    case NativeDialogType::EXITPAGE:
        if (yes) QuitGame();
        break;
    case NativeDialogType::SHAREPOPUP:
        if (yes && hub) hub->NativeShare(NativeShare::COMMON);
        break;
    case NativeDialogType::RATEPOPUP:
        if (yes) {
            if (hub) hub->RateUS();
            if (::GameData* data = GameDataHandler::Current()) {
                data->isRated = true;
                GameDataHandler::SaveNow();
            }
        }
        break;
    case NativeDialogType::UPDATEPOPUP:
        // Where no store page can be opened, "Update" cannot take the player anywhere to
        // come back from: it counts as "Cancel" so the start goes on.
        if (yes && hub && hub->RateUS()) break;
        // A "no" arrives with the kind already cleared, but a "yes" that opened no store page
        // arrives with it still set. Clearing it here keeps the next return to the app from
        // cancelling the update a second time.
        nativeDialogType = NativeDialogType::NONE;
        if (hub) hub->OnUpdateVersionCancel();
        break;
    // With the kind already NONE, as when a "no" is reported twice, the answer changes nothing.
    default:
        break;
    }
}

// The fixed words are tested first: "close" quits the game, while "no" only hides the page. Other
// text comes from a web page, so it has to pass as a store identifier before a link is built from
// it and opened.
void CorvelLibHandler_Corvel::WebViewCallback(const std::string& action) {
    if (action == "close") {
        QuitGame();
    } else if (action == "no") {
        HideWebView();
    } else if (action == "rateit") {
        if (PluginManager::Instance) PluginManager::Instance->RateUS();
    } else if (outside::IsStoreIdentifier(action)) {
        engine::Application::OpenURL(ServiceSettings::StoreLink(action));
    } else {
        LOGW("Native") << "the exit page sent an answer that is not a store identifier; ignored";
    }
}

void CorvelLibHandler_Corvel::OnShareAppNotFound(const std::string& pkg) {
    // These are the package names NativeSharing sends out. A package outside the list leaves the
    // text null and shows no toast.
    const char* text = pkg == "com.facebook.katana"    ? "Facebook App Not Installed"
                       : pkg == "com.whatsapp"         ? "WhatsApp  Not Installed"
                       : pkg == "com.twitter.android"  ? "Twitter App Not Installed"
                       : pkg == "com.instagram.android" ? "Instagram App Not Installed"
                                                        : nullptr;
    if (text) ShowToast(ShownText(text));
}

void CorvelLibHandler_Corvel::OnApplicationPause(bool paused) {
    // Only a return to the app matters, and only while the update question is pending; other
    // dialogs keep their kind across a pause.
    if (paused || nativeDialogType != NativeDialogType::UPDATEPOPUP) return;
    // Cleared before the hub is told, so one update question is cancelled at most once by coming
    // back.
    nativeDialogType = NativeDialogType::NONE;
    if (PluginManager::Instance) PluginManager::Instance->OnUpdateVersionCancel();
}

// The layer sends method names as plain text, so renaming a callback in the code must leave these
// strings as they are.
void CorvelLibHandler_Corvel::ReceiveMessage(const std::string& method, const std::string& argument) {
    if (method == "AlertCallback")
        AlertCallback(argument);
    else if (method == "WebViewCallback")
        WebViewCallback(argument);
    else if (method == "OnShareAppNotFound")
        OnShareAppNotFound(argument);
    else
        LOGW("Native") << "the device layer sent an unknown message \"" << method << "\"; ignored";
}

// A missing object and an object without a bridge are treated alike: logged, with false returned.
// True means a bridge was found, even if ReceiveMessage then ignored the method as unknown.
bool CorvelLibHandler_Corvel::SendMessageTo(engine::World& world, const std::string& objectName, const std::string& method,
                                            const std::string& argument) {
    engine::GameObject* target = world.Find(objectName);
    CorvelLibHandler_Corvel* bridge = target ? target->GetComponent<CorvelLibHandler_Corvel>() : nullptr;
    if (!bridge) {
        LOGW("Native") << "no bridge on \"" << objectName << "\" for the message " << method;
        return false;
    }
    bridge->ReceiveMessage(method, argument);
    return true;
}
