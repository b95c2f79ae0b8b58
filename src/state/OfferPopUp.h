#pragma once
// The menu's offer popups. Only the two free offers are pages of their own; the numbers are
// those the remote configuration enables in Modules::mListPopupsData.
enum class OfferPopUp : int { Get1000CoinsFree = 5, Get1DiamondFree = 6, None = 10 };
