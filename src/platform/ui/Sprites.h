#pragma once
// Pictures the menus draw with, generated in code: rounded panels and buttons that nine-slice,
// soft shadows, circles, gradients and a set of icons. They share one atlas texture so a page
// of panels and icons draws in few batches, and each is made once and then reused. Shapes are
// white unless they are naturally coloured (coin, diamond, star), so an Image's colour tints
// them. Everything is drawn at twice the reference resolution for sharp edges on big screens.
#include <string>

#include "platform/ui/Sprite.h"

namespace engine::Sprites {

// A white rounded rectangle that stretches without stretching its corners (radius in
// reference pixels).
SpritePtr RoundedRect(float radius = 16);
// Only the rim of a rounded rectangle, `thickness` reference pixels wide.
SpritePtr RoundedRectOutline(float radius = 16, float thickness = 3);
// A rounded rectangle with a vertical gradient (top to bottom) and a light top edge: the
// look of a raised button or a header bar.
SpritePtr RoundedGradient(float radius, vec4 top, vec4 bottom);
// A soft shadow to put under a panel of the same radius (spread: blur width).
SpritePtr Shadow(float radius = 16, float spread = 12);
SpritePtr Circle();
SpritePtr Ring(float thicknessFraction = 0.12f);
SpritePtr VerticalGradient(vec4 top, vec4 bottom);

// Icons, 64 reference pixels natural size.
SpritePtr Coin();
SpritePtr Diamond();
SpritePtr Star();
SpritePtr Gear();
SpritePtr Pause();
SpritePtr Play();
SpritePtr Lock();
SpritePtr Check();
SpritePtr Close();
SpritePtr ArrowRight();
SpritePtr ArrowLeft();
SpritePtr Home();
SpritePtr Music();

// A white square: an Image with it is a plain colour that still batches with the atlas.
SpritePtr White();

// Looks a sprite up by the name the functions above give it ("coin", "gear" ...); nullptr when
// unknown.
SpritePtr ByName(const std::string& name);

} // namespace engine::Sprites
