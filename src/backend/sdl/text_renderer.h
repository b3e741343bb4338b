#pragma once
// Text commands of the draw list through SDL2_ttf with DejaVu Sans. Internal to the SDL backend.
#include <SDL.h>
#include <SDL_ttf.h>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/draw_list.h"

namespace backend::sdl {

// Greedy word wrap: "\n" always breaks; when wrapWidth > 0 a line breaks at the last space that
// keeps it within wrapWidth (the space is dropped), and a word wider than a line is cut between
// characters. measure gives a string's width in pixels.
std::vector<std::string> BreakLines(std::string_view text, int wrapWidth,
                                    const std::function<int(std::string_view)>& measure);

// A block of text as it is drawn: its lines, each line's width, and the block's size in pixels.
struct TextBlock {
  std::vector<std::string> lines;
  std::vector<int> widths;
  int width = 0, height = 0;
};
TextBlock LayOutText(TTF_Font* font, std::string_view text, int wrapWidth);

// The font size and wrap width in pixels that a text command is drawn with.
int TextPixelSize(const engine::DrawCommand& command);
int TextWrapWidth(const engine::DrawCommand& command);

// Where DejaVu Sans is looked for, in order: $ORBELIA_FONT_DIR, then the folders fontconfig
// names for its regular and bold faces.
std::vector<std::string> FontSearchDirs();
// Reads DejaVuSans.ttf and DejaVuSans-Bold.ttf, each from the first folder of dirs that has it.
// False with a one-line reason naming the font and ORBELIA_FONT_DIR when either is missing.
bool LoadFontFiles(const std::vector<std::string>& dirs, std::vector<std::uint8_t>& regular,
                   std::vector<std::uint8_t>& bold, std::string* error);

// Lays out text commands as TextRenderer draws them, with no renderer: for checks that texts fit
// their boxes.
class TextMeasure {
 public:
  static std::unique_ptr<TextMeasure> Open(std::string* error);
  ~TextMeasure();
  TextMeasure(const TextMeasure&) = delete;
  TextMeasure& operator=(const TextMeasure&) = delete;
  TextBlock Measure(const engine::DrawCommand& command);

 private:
  TextMeasure() = default;
  std::vector<std::uint8_t> regularData_, boldData_;
  std::unordered_map<int, TTF_Font*> fonts_;  // size * 2 + bold
  bool ttf_ = false;
};

class TextRenderer {
 public:
  // nullptr and a one-line reason when SDL_ttf or the fonts are missing.
  static std::unique_ptr<TextRenderer> Create(SDL_Renderer* renderer, std::string* error);
  ~TextRenderer();
  TextRenderer(const TextRenderer&) = delete;
  TextRenderer& operator=(const TextRenderer&) = delete;

  // Counts drawn frames; now and then drops the texts no frame has drawn for a while, so a label
  // that keeps changing (a score) holds only its recent looks and memory stays flat.
  // The view's size in pixels: a text wholly outside it makes no texture (0: not known).
  void BeginFrame(int viewW = 0, int viewH = 0);
  static constexpr std::uint64_t kStaleFrames = 120;
  void Draw(const engine::DrawCommand& command);
  // A new screen's texts are made a few a frame: once a frame has made kMadeBytesPerFrame of
  // text textures, the texts not made yet wait for the next frame (unless `whole`: a frame that
  // is read is drawn with every text). Deferred: the last frame left some.
  static constexpr std::size_t kMadeBytesPerFrame = std::size_t(1) << 20;
  void SetWhole(bool whole) { whole_ = whole; }
  bool Deferred() const { return deferred_; }
  // The pixels a text command covers (x0, y0, x1, y1, its outline, shadow and turn included),
  // laid out once, cheaply, when it is not made yet. False when there is nothing to draw.
  bool Extent(const engine::DrawCommand& command, std::array<float, 4>* out);
  void DropTextures();  // the renderer lost its textures; they are made again on use
  // Bytes of text textures held: making a new one first releases the least recently drawn until
  // it fits, but never one drawn in this frame or the one before, so a screen whose labels pass
  // the budget keeps them all rather than making them again every frame.
  void SetBudget(std::size_t bytes) { budget_ = bytes; }
  std::size_t Budget() const { return budget_; }
  std::size_t HeldBytes() const { return textBytes_; }
  std::size_t CachedTexts() const { return texts_.size(); }
  std::size_t MadeTexts() const { return made_; }               // since the start
  std::size_t LaidOutTexts() const { return laidOut_.size(); }  // out of view, sizes only
  std::size_t OpenFonts() const { return fonts_.size(); }
  // A font at one size is about 200 KB (its face, shaping tables and glyphs) and opens with its
  // first label in about 0.15 ms, against 0.01 ms for a label from an open font: a label growing a
  // pixel a frame, or a screen's first frame with a dozen sizes, would otherwise hold one per size.
  static constexpr std::size_t kMostFonts = 8;

 private:
  struct FontEntry {
    TTF_Font* font = nullptr;
    std::uint64_t lastUsed = 0;  // frame
    std::uint64_t lastUse = 0;   // of fontUses_
  };
  // One laid-out block of text: white glyphs with coverage in alpha, coloured when drawn.
  struct TextEntry {
    SDL_Texture* fill = nullptr;
    SDL_Texture* outline = nullptr;  // the outline ring united with the fill; null without outline
    int texW = 0, texH = 0;          // both textures; the text block plus pad on every side
    int blockW = 0, blockH = 0;      // the text block alone, as it is aligned in the box
    int pad = 0;                     // outline thickness
    std::size_t bytes = 0;
    std::uint64_t lastUsed = 0;
  };

  TextRenderer() = default;
  TTF_Font* Font(int pixelSize, bool bold, int outline);
  TextEntry* Entry(const std::string& text, int pixelSize, bool bold, int wrapWidth, int outline,
                   int hAlign);
  bool Build(TextEntry& entry, const std::string& text, int pixelSize, bool bold, int wrapWidth,
             int outline, int hAlign);
  static std::string TextKey(const std::string& text, int pixelSize, bool bold, int wrapWidth,
                             int outline, int hAlign);
  bool OutsideView(const engine::DrawCommand& c, int pixelSize, int wrapWidth, int outline,
                   int hAlign, int vAlign);
  // The size of the text's block and its outline; false without a font.
  bool BlockSize(const engine::DrawCommand& c, int pixelSize, int wrapWidth, int outline,
                 int hAlign, int* w, int* h, int* pad);
  static std::array<float, 4> PlacedBounds(const engine::DrawCommand& c, int w, int h, int pad,
                                           int pixelSize, int hAlign, int vAlign);
  void EvictTexts(std::size_t incoming);  // makes room for `incoming` bytes more
  void EvictFonts();
  void DropStaleTexts();
  void LogOnce(const std::string& what);

  SDL_Renderer* renderer_ = nullptr;
  std::vector<std::uint8_t> regularData_, boldData_;
  std::unordered_map<std::uint64_t, FontEntry> fonts_;
  std::uint64_t fontUses_ = 0;  // calls of Font, for the order of their last use
  std::unordered_map<std::string, TextEntry> texts_;
  // The sizes of texts out of view and not made, by the same key.
  struct LaidOut {
    int w = 0, h = 0;
    std::uint64_t lastUsed = 0;
  };
  std::unordered_map<std::string, LaidOut> laidOut_;
  std::size_t textBytes_ = 0;
  std::size_t madeBytes_ = 0;  // in this frame
  bool whole_ = false, deferred_ = false;
  std::size_t budget_ = std::size_t(1) << 20;
  std::size_t made_ = 0;
  std::uint64_t frame_ = 0;
  int viewW_ = 0, viewH_ = 0;
  int maxTextureW_ = 0, maxTextureH_ = 0;  // 0 = no limit
  std::vector<std::string> logged_;
};

}  // namespace backend::sdl
