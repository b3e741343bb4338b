#pragma once
// World drawing: the orthographic camera and sprites.
#include <memory>
#include <string>

#include "engine/component.h"
#include "engine/draw_list.h"
#include "engine/math.h"

namespace engine {

class Camera final : public Component {
 public:
  float orthographicSize = 5;  // half the visible height, in world units
  Color backgroundColor = Color::Black();
  std::unique_ptr<Component> Clone() const override { return std::make_unique<Camera>(*this); }

  // Pixels per world unit for a screen of this many pixels' height.
  float PixelsPerUnit(int screenHeight) const { return screenHeight / (2.f * orthographicSize); }
  // World point to pixels (origin bottom-left, y up, as input reports them) and back.
  Vec2 WorldToScreen(Vec2 world, int screenWidth, int screenHeight) const;
  Vec2 ScreenToWorld(Vec2 screen, int screenWidth, int screenHeight) const;
};

class SpriteRenderer final : public Component {
 public:
  std::string picture;   // a picture name of the art library; empty draws a flat colour
  Color color;           // tint
  int sortingOrder = 0;  // higher draws later (on top)
  Vec2 size{1, 1};       // world units, before the object's scale
  bool flipX = false, flipY = false;
  BlendMode blend = BlendMode::Alpha;
  // The material's texture offset and tiling: the picture wraps, so a scrolling backdrop is an
  // offset that grows with time.
  Vec2 textureOffset;
  Vec2 textureScale{1, 1};

  std::unique_ptr<Component> Clone() const override {
    return std::make_unique<SpriteRenderer>(*this);
  }
};

}  // namespace engine
