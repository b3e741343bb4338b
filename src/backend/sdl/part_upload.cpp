/*
 * Moves a picture's pixels into a texture over repeated DoPiece calls: the first creates the
 * texture, and each later one copies a band of rows until none are left. `texture_` and `rows_`
 * are the whole progress, so NextPieceBytes can tell a piece's cost beforehand and Lost can begin
 * again by resetting both. Take hands the texture over only when the last row is in.
 */
#include "backend/sdl/part_upload.h"

#include <SDL.h>

#include <algorithm>
#include <utility>

namespace backend::sdl {

PartUpload::PartUpload(std::string name, MadePicture picture, std::size_t bandBytes)
    : name_(std::move(name)),
      picture_(std::move(picture)),
      bandBytes_(std::max<std::size_t>(bandBytes, 1)) {}

PartUpload::~PartUpload() {
  if (texture_) SDL_DestroyTexture(texture_);
}

std::size_t PartUpload::Bytes() const {
  return std::size_t(picture_.image.width) * std::size_t(picture_.image.height) * 4;
}

int PartUpload::BandRows() const {
  const std::size_t row = std::size_t(std::max(picture_.image.width, 1)) * 4;
  // At least one row, so that a picture whose row exceeds the band still advances; 1 MiB bands at
  // 1024 pixels wide give 256 rows.
  return static_cast<int>(std::clamp<std::size_t>(bandBytes_ / row, 1, std::size_t(1) << 20));
}

std::size_t PartUpload::NextPieceBytes() const {
  if (!texture_) return Bytes();
  const int rows = std::min(BandRows(), picture_.image.height - rows_);
  return std::size_t(std::max(rows, 0)) * std::size_t(picture_.image.width) * 4;
}

bool PartUpload::DoPiece(SDL_Renderer* renderer) {
  const art::Image& img = picture_.image;
  if (!texture_) {
    if (img.width <= 0 || img.height <= 0 || img.rgba.size() < Bytes()) return false;
    texture_ = SDL_CreateTexture(renderer,
                                 picture_.argb ? SDL_PIXELFORMAT_ARGB8888 : SDL_PIXELFORMAT_RGBA32,
                                 SDL_TEXTUREACCESS_STATIC, img.width, img.height);
    if (!texture_) return false;
    SDL_SetTextureScaleMode(texture_, SDL_ScaleModeLinear);
    rows_ = 0;
    return true;
  }
  if (rows_ >= img.height) return true;
  const int rows = std::min(BandRows(), img.height - rows_);
  const SDL_Rect band{0, rows_, img.width, rows};
  const int pitch = img.width * 4;
  SDL_UpdateTexture(texture_, &band, img.rgba.data() + std::size_t(rows_) * std::size_t(pitch),
                    pitch);
  rows_ += rows;
  return true;
}

SDL_Texture* PartUpload::Take() {
  if (!Done()) return nullptr;
  // With the pixels gone, a further DoPiece fails its size check instead of making a second
  // texture.
  picture_.image.rgba = {};
  return std::exchange(texture_, nullptr);
}

void PartUpload::Lost() {
  if (texture_) SDL_DestroyTexture(texture_);
  texture_ = nullptr;
  rows_ = 0;
}

}  // namespace backend::sdl
