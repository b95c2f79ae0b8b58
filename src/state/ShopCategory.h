#pragma once
// The tab the shop opens on.
enum class ShopCategory : int { Coins, Keys, FreeStuff, Items, Upgrades };
