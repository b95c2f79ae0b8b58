#pragma once
// The animated "Loading" label: the current language's loading text followed by zero to three
// dots, one more every second (the first after a quarter second). The page's label reads
// `text` or binds `onTextChanged`.
#include <functional>
#include <string>

#include "platform/core/Component.h"

class TextLoading : public engine::Component {
public:
    std::string baseText = "Loading";
    int dotCount = 0;
    std::string text = "Loading";
    std::function<void(const std::string&)> onTextChanged;

    void Start() override;

private:
    void Advance();
};
