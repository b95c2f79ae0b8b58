#pragma once
// The kind of box a run collects: the regular one or the event one.
enum class MysteryBox : int { PreRegularChestBox, PreEventChestBox };
