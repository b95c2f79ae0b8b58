#pragma once
// The page shown after the mystery-box page.
enum class NextPageOpenMysteryBox : int { ShowMenu, ShowAchievement, ShowShop };
