#pragma once
// A counter label for one of the five stocks. While shown it listens to the registry's change
// event and rewrites its text with the stock's total as a plain decimal number; the page's text
// widget reads `text` or binds `onTextChanged`.
#include <functional>
#include <string>

#include "platform/core/Component.h"
#include "state/SavingDataType.h"

class UpdateTextData : public engine::Component {
public:
    SavingDataType mSavingDataType = SavingDataType::Coins;
    std::string text;
    std::function<void(const std::string&)> onTextChanged;

    void OnEnable() override;
    void OnDisable() override;

    void UpdateCoins();
    void UpdateKeys();
    void UpdateHeadStart();
    void UpdateSkis();
    void UpdateScoreBooster();

private:
    void Show(int total);
    int listenerId_ = 0;
};
