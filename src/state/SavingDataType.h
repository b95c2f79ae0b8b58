#pragma once
// The five counted stocks whose saves raise Modules::updateTextData.
enum class SavingDataType : int { Coins, Keys, HeadStart, Skis, ScoreBooster };
