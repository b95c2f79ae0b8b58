#pragma once
// The application's own device layer (on a phone: the Android activity that shows toasts,
// dialogs, the exit web page and local notifications), reached as that layer is: methods by
// name with a list of arguments. It answers by sending a message, by method name, to the
// scene object it was told about in "Initilize" (AlertCallback, WebViewCallback,
// OnShareAppNotFound); the answers reach the game through the sink its owner sets.
// NullNativeLayer stands in where there is no such layer.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace engine {

using NativeArg = std::variant<bool, int, int64_t, std::string>;

class NativeLayer {
public:
    // Delivers one answer: the receiving object's name, the method and its one text argument.
    // Safe from any thread; the game handles the answer later, on its main thread.
    using AnswerSink = std::function<void(const std::string& receiver, const std::string& method, const std::string& argument)>;

    virtual ~NativeLayer() = default;
    // Runs a method of the layer. An unknown method or unfitting arguments are logged and
    // ignored.
    virtual void Call(std::string_view method, const std::vector<NativeArg>& args = {}) = 0;
    // A method with a yes/no answer ("isAppInstalled"); false when unknown.
    virtual bool CallBool(std::string_view method, const std::vector<NativeArg>& args = {}) = 0;
    // The device back key, offered to the layer's own windows first (an open dialog closes as
    // "no"); true when the layer took it.
    virtual bool OnBackKey() { return false; }

    // Where answers go; without a sink they are dropped.
    void SetAnswerSink(AnswerSink sink) { answer_ = std::move(sink); }
    bool HasAnswerSink() const { return static_cast<bool>(answer_); }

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

protected:
    void Answer(const std::string& receiver, const std::string& method, const std::string& argument) const {
        if (answer_) answer_(receiver, method, argument);
    }
    // The sink itself, for an answer given later by something that may outlive the layer.
    const AnswerSink& answerSink() const { return answer_; }

private:
    AnswerSink answer_;
};

} // namespace engine
