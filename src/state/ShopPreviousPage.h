#pragma once
// The page the shop returns to when it closes.
enum class ShopPreviousPage : int { Menu, Upgrade, Achievement };
