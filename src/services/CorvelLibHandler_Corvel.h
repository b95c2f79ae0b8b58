#pragma once
// The bridge to the device layer (toasts, the busy indicator, alert dialogs, sharing, the
// exit web page, local notifications, installed-app checks), and the device back key with
// its stack of close actions. It lives on the "PluginManager" object, which is also where
// the device layer sends its answers (AlertCallback, WebViewCallback, OnShareAppNotFound).
#include <cstdint>
#include <memory>
#include <string>

#include "platform/core/Component.h"
#include "platform/sdk/NativeLayer.h"
#include "services/NativeDialogType.h"
#include "services/NativeShare.h"
#include "services/StackManager.h"

namespace engine {
class World;
}

class CorvelLibHandler_Corvel : public engine::Component {
public:
    static constexpr const char* BACKBUTONCODE = "BTN_BACK";
    inline static CorvelLibHandler_Corvel* Instance = nullptr;

    // The device layer; a NullNativeLayer until the app sets its own. Its answers are
    // delivered to this bridge on the main thread.
    std::unique_ptr<engine::NativeLayer> nativeFunctionalities;
    bool isWebViewShown = false;
    ::StackManager StackManager;
    NativeDialogType nativeDialogType = NativeDialogType::NONE;

    void Awake() override;
    void Start() override;
    // Watches the back key (Escape or Backspace).
    void Update() override;
    void OnDestroy() override;

    void ShowToast(const std::string& msg);
    void ShowLoading();
    void DismissLoading();
    // Offline: the toast "Internet Not Available" instead.
    void NativeSharing(NativeShare target);
    void LoadWebView();
    void ShowWebView();
    void HideWebView();
    // The message and button texts are shown in the current language; the title is the
    // product's name. The answer comes back through AlertCallback.
    void ShowAlertDialog(const std::string& msg, const std::string& YesNameButton, const std::string& NoNameButton, NativeDialogType type);
    bool IsGameAlreadyInstalled(const std::string& packageName);
    void SetLocalNotification(int id, int64_t timeInMilliSeconds, const std::string& message);
    void CancelNotification(int id);
    void CreateNotificationChannel(const std::string& name, const std::string& description, const std::string& id);

    // The back key: the top close action, else (no configuration) the exit question.
    void OnBackButton();

    // Answers of the device layer.
    void AlertCallback(const std::string& eventName);
    void WebViewCallback(const std::string& action);
    void OnShareAppNotFound(const std::string& pkg);
    void OnApplicationPause(bool paused);

    // A message of the device layer by method name; an unknown one is logged and ignored.
    void ReceiveMessage(const std::string& method, const std::string& argument);
    // Delivers a device-layer message to the bridge on the named object; false (logged) when
    // there is none.
    static bool SendMessageTo(engine::World& world, const std::string& objectName, const std::string& method, const std::string& argument);

    // Saves the snapshot and asks the app to end.
    static void QuitGame();

private:
    // The layer, wired on first use to deliver its answers here (a layer may be swapped in).
    engine::NativeLayer& Native();
    int pauseListener_ = 0;
};
