/*
 * Keeps a label in step with one registry total while enabled. OnEnable maps the stock type to the
 * method that shows its total, registers that on the change event and runs it once; OnDisable
 * drops the registration.
 */
#include "state/UpdateTextData.h"

#include "state/Modules.h"

void UpdateTextData::OnEnable() {
    void (UpdateTextData::*refresh)() = nullptr;
    switch (mSavingDataType) {
    case SavingDataType::Coins: refresh = &UpdateTextData::UpdateCoins; break;
    case SavingDataType::Keys: refresh = &UpdateTextData::UpdateKeys; break;
    case SavingDataType::HeadStart: refresh = &UpdateTextData::UpdateHeadStart; break;
    case SavingDataType::Skis: refresh = &UpdateTextData::UpdateSkis; break;
    case SavingDataType::ScoreBooster: refresh = &UpdateTextData::UpdateScoreBooster; break;
    }
    if (!refresh) return;
    // The method is fixed here, so a later change of mSavingDataType takes effect at the next
    // OnEnable.
    listenerId_ = Modules::updateTextData.Add([this, refresh] { (this->*refresh)(); });
    (this->*refresh)();
}

void UpdateTextData::OnDisable() {
    // Zero means no listener, so a repeated OnDisable removes nothing.
    if (listenerId_) Modules::updateTextData.Remove(listenerId_);
    listenerId_ = 0;
}

void UpdateTextData::UpdateCoins() { Show(Modules::totalCoin); }
void UpdateTextData::UpdateKeys() { Show(Modules::totalKey); }
void UpdateTextData::UpdateHeadStart() { Show(Modules::totalHeadStart); }
void UpdateTextData::UpdateSkis() { Show(Modules::totalSkis); }
void UpdateTextData::UpdateScoreBooster() { Show(Modules::totalScoreBooster); }

void UpdateTextData::Show(int total) {
    text = std::to_string(total);
    if (onTextChanged) onTextChanged(text);
}
