#pragma once
// The application's own device layer (on a phone: the Android activity that shows toasts,
// dialogs, the exit web page and local notifications), reached as that layer is: methods by
// name with a list of arguments. It answers by sending a message, by method name, to the
// scene object it was told about in "Initilize" (AlertCallback, WebViewCallback,
// OnShareAppNotFound). NullNativeLayer stands in where there is no such layer: every call
// does nothing and dialogs are answered as dismissed.
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

using NativeArg = std::variant<bool, int, int64_t, std::string>;

class NativeLayer {
public:
    virtual ~NativeLayer() = default;
    // Runs a method of the layer. An unknown method or unfitting arguments are logged and
    // ignored.
    virtual void Call(std::string_view method, const std::vector<NativeArg>& args = {}) = 0;
    // A method with a yes/no answer ("isAppInstalled"); false when unknown.
    virtual bool CallBool(std::string_view method, const std::vector<NativeArg>& args = {}) = 0;
    // The device back key, offered to the layer's own windows first (an open dialog closes as
    // "no"); true when the layer took it.
    virtual bool OnBackKey() { return false; }

    // Argument helpers: the value, or the fallback when the argument is missing or of
    // another type.
    static std::string Text(const std::vector<NativeArg>& args, size_t i, std::string fallback = {}) {
        if (i < args.size())
            if (auto* s = std::get_if<std::string>(&args[i])) return *s;
        return fallback;
    }
    static int64_t Number(const std::vector<NativeArg>& args, size_t i, int64_t fallback = 0) {
        if (i < args.size()) {
            if (auto* v = std::get_if<int>(&args[i])) return *v;
            if (auto* v = std::get_if<int64_t>(&args[i])) return *v;
        }
        return fallback;
    }
};

class NullNativeLayer : public NativeLayer {
public:
    void Call(std::string_view method, const std::vector<NativeArg>& args = {}) override;
    bool CallBool(std::string_view method, const std::vector<NativeArg>& args = {}) override { return false; }

private:
    std::string receiver_;
};
