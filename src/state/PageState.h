#pragma once
// Small enumerations of the menu pages' navigation state, kept in the registry so any page can
// say where the next one should return to.
enum class ShopPreviousPage : int { Menu, Upgrade, Achievement };
enum class ShopCategory : int { Coins, Keys, FreeStuff, Items, Upgrades };
enum class NextPageOpenMysteryBox : int { ShowMenu, ShowAchievement, ShowShop };
enum class AddingReward : int { Coins, Diamonds };
enum class MysteryBox : int { PreRegularChestBox, PreEventChestBox };
enum class NotEnough : int { Coins, Diamonds };
