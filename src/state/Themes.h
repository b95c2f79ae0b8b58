#pragma once
// Track themes; the current one follows from the first segment code of the sequence.
enum class Themes : int { BeachExhibition, WaterOnRoad, Beach, Village, City, Snow };
