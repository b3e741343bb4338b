#pragma once
// A picture going up to its texture in pieces over frames: making the texture (the renderer
// clears its memory, about as dear as filling it), then a band of rows at a time, so that a
// large picture costs no frame more than a piece of it. Internal to the SDL backend.
#include <cstddef>
#include <string>

#include "backend/sdl/picture_maker.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace backend::sdl {

class PartUpload {
 public:
  static constexpr std::size_t kBandBytes = std::size_t(1) << 20;

  PartUpload(std::string name, MadePicture picture, std::size_t bandBytes = kBandBytes);
  ~PartUpload();  // a texture not taken goes with it
  PartUpload(const PartUpload&) = delete;
  PartUpload& operator=(const PartUpload&) = delete;

  const std::string& name() const { return name_; }
  const MadePicture& picture() const { return picture_; }
  std::size_t Bytes() const;  // of the whole picture
  // The bytes the next piece touches (0 once done or failed).
  std::size_t NextPieceBytes() const;
  // Makes the texture or fills the next band; false when the texture cannot be made.
  bool DoPiece(SDL_Renderer* renderer);
  bool Done() const { return texture_ && rows_ == picture_.image.height; }
  int RowsFilled() const { return rows_; }
  SDL_Texture* texture() const { return texture_; }  // null before the first piece
  // Once Done: the texture is the caller's; the picture's pixels are freed.
  SDL_Texture* Take();
  // The renderer lost its textures: the picture starts again from the first piece.
  void Lost();

 private:
  int BandRows() const;

  std::string name_;
  MadePicture picture_;
  std::size_t bandBytes_;
  SDL_Texture* texture_ = nullptr;
  int rows_ = 0;
};

}  // namespace backend::sdl
