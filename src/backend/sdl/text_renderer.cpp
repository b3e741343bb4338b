#include "backend/sdl/text_renderer.h"

#ifndef __EMSCRIPTEN__
#include <fontconfig/fontconfig.h>
#endif

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string_view>

#include "engine/log.h"

namespace backend::sdl {
namespace {

constexpr std::size_t kMaxTexts = 256;
constexpr int kMaxPixelSize = 1000;

// Length in bytes of the UTF-8 sequence starting at s[i] (at least 1, never past the end).
std::size_t NextChar(std::string_view s, std::size_t i) {
  std::size_t j = i + 1;
  while (j < s.size() && (static_cast<unsigned char>(s[j]) & 0xC0) == 0x80) ++j;
  return j;
}

// Greedy lines of a paragraph; *cutWord tells whether a word had to be cut between characters.
std::vector<std::string> GreedyLines(std::string_view para, int wrapWidth,
                                     const std::function<int(std::string_view)>& measure,
                                     bool* cutWord) {
  std::vector<std::string> out;
  std::size_t start = 0;
  while (start < para.size()) {
    std::string_view rest = para.substr(start);
    if (measure(rest) <= wrapWidth) {
      out.emplace_back(rest);
      return out;
    }
    // The longest run of whole words that fits.
    std::size_t cut = std::string_view::npos;
    for (std::size_t sp = rest.find(' '); sp != std::string_view::npos;
         sp = rest.find(' ', sp + 1)) {
      // A space at the very start has no word before it; breaking there would give an empty line.
      if (sp == 0) continue;
      // Prefixes only get wider as words are added, so the first one that is too wide ends the
      // search and cut keeps the last that fitted.
      if (measure(rest.substr(0, sp)) > wrapWidth) break;
      cut = sp;
    }
    if (cut != std::string_view::npos) {
      // Spaces before the break would push a centred or right-aligned line off its place.
      std::string_view line = rest.substr(0, cut);
      while (!line.empty() && line.back() == ' ') line.remove_suffix(1);
      out.emplace_back(line);
      start += cut;
      while (start < para.size() && para[start] == ' ') ++start;
      continue;
    }
    // The first word alone is too wide: cut it between characters, at least one per line.
    std::size_t end = NextChar(rest, 0);
    // With one pixel per character and a width of 3, "abcdef" grows end from 1 to 3, stops because
    // four characters are too wide, and gives "abc" and then "def". The first character is taken
    // without measuring, so the outer loop advances even when nothing fits.
    for (std::size_t next = NextChar(rest, end);
         end < rest.size() && measure(rest.substr(0, next)) <= wrapWidth;
         next = NextChar(rest, next))
      end = next;
    if (cutWord) *cutWord = true;
    out.emplace_back(rest.substr(0, end));
    start += end;
    while (start < para.size() && para[start] == ' ') ++start;
  }
  return out;
}

void WrapParagraph(std::string_view para, int wrapWidth,
                   const std::function<int(std::string_view)>& measure,
                   std::vector<std::string>& out) {
  // An empty paragraph still adds an empty line, which keeps blank lines in the text. A width of 0
  // or less means no wrapping.
  if (wrapWidth <= 0 || para.empty() || measure(para) <= wrapWidth) {
    out.emplace_back(para);
    return;
  }
  bool cut = false;
  std::vector<std::string> lines = GreedyLines(para, wrapWidth, measure, &cut);
  // Balanced: the narrowest width that still takes no more lines, so that a wrapped paragraph
  // does not leave a word or two alone on its last line.
  if (lines.size() > 1 && !cut) {
    // Binary search in which hi is always a width that works: wrapWidth itself does, since no word
    // was cut there. With one pixel per character, "aa bb cc dd" at width 8 first gives "aa bb cc"
    // and "dd". Width 4 needs four lines, so lo becomes 5; widths 6 and 5 need two, so hi ends at
    // 5 and the lines become "aa bb" and "cc dd".
    int lo = 1, hi = wrapWidth;
    while (lo < hi) {
      const int mid = lo + (hi - lo) / 2;
      bool midCut = false;
      const std::size_t count = GreedyLines(para, mid, measure, &midCut).size();
      // A width that cuts a word is refused even if the line count still fits, so balancing never
      // splits a word that fitted whole.
      if (!midCut && count <= lines.size())
        hi = mid;
      else
        lo = mid + 1;
    }
    if (hi < wrapWidth) lines = GreedyLines(para, hi, measure, nullptr);
  }
  for (auto& l : lines) out.push_back(std::move(l));
}

// An empty file counts as a failure, so the caller's search goes on to the next folder.
bool ReadFile(const std::string& path, std::vector<std::uint8_t>& data) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  data.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !data.empty();
}

// Horizontal and vertical alignment, 0 = start, 1 = middle, 2 = end.
int HAlign(engine::TextAlign a) { return static_cast<int>(a) % 3; }
// The enum is read as rows of three: value 5 gives 5 % 3 = 2, the horizontal end, and 5 / 3 = 1,
// the vertical middle.
int VAlign(engine::TextAlign a) { return static_cast<int>(a) / 3; }

// Takes the brighter coverage of src (a TTF ARGB8888 surface) into the alpha mask at (x, y).
void MaxAlpha(SDL_Surface* src, std::vector<std::uint8_t>& mask, int maskW, int maskH, int x,
              int y) {
  SDL_Surface* s = src;
  if (src->format->format != SDL_PIXELFORMAT_ARGB8888)
    s = SDL_ConvertSurfaceFormat(src, SDL_PIXELFORMAT_ARGB8888, 0);
  if (!s) return;
  SDL_LockSurface(s);
  for (int row = 0; row < s->h; ++row) {
    const int my = y + row;
    // Glyph pixels that fall outside the mask are skipped, so a surface larger than the measured
    // block, or one placed at a negative offset, cannot write out of bounds.
    if (my < 0 || my >= maskH) continue;
    const auto* p = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) +
                                                    std::ptrdiff_t(row) * s->pitch);
    for (int col = 0; col < s->w; ++col) {
      const int mx = x + col;
      if (mx < 0 || mx >= maskW) continue;
      const auto a = static_cast<std::uint8_t>(p[col] >> 24);
      auto& m = mask[static_cast<std::size_t>(my) * maskW + mx];
      // The larger value is kept instead of adding or overwriting, so where lines overlap, or the
      // outline meets the fill, neither erases the other's coverage.
      m = std::max(m, a);
    }
  }
  SDL_UnlockSurface(s);
  if (s != src) SDL_FreeSurface(s);
}

SDL_Texture* MaskTexture(SDL_Renderer* renderer, const std::vector<std::uint8_t>& mask, int w,
                         int h) {
  std::vector<Uint32> pixels(mask.size());
  // Colour stays white even where coverage is 0, so linear filtering at glyph edges blends only
  // alpha and draws no dark fringe. Coverage 128 becomes 0x80FFFFFF.
  for (std::size_t i = 0; i < mask.size(); ++i) pixels[i] = (Uint32{mask[i]} << 24) | 0x00FFFFFFu;
  SDL_Texture* t =
      SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, w, h);
  if (!t) return nullptr;
  SDL_UpdateTexture(t, nullptr, pixels.data(), w * 4);
  SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
  return t;
}

}  // namespace

std::vector<std::string> BreakLines(std::string_view text, int wrapWidth,
                                    const std::function<int(std::string_view)>& measure) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  // Runs once more after the last newline, so "a\n" gives "a" and an empty line, and empty text
  // gives one empty line. Thus the result has at least one entry.
  while (true) {
    const std::size_t nl = text.find('\n', start);
    std::string_view para =
        text.substr(start, nl == std::string_view::npos ? std::string_view::npos : nl - start);
    // Drops the carriage return of a CRLF line end, which would otherwise be measured and drawn as
    // a character.
    if (!para.empty() && para.back() == '\r') para.remove_suffix(1);
    WrapParagraph(para, wrapWidth, measure, lines);
    if (nl == std::string_view::npos) break;
    start = nl + 1;
  }
  return lines;
}

TextBlock LayOutText(TTF_Font* font, std::string_view text, int wrapWidth) {
  const auto measure = [font](std::string_view s) {
    if (s.empty()) return 0;
    int w = 0, h = 0;
    // The view is copied into a string because SDL_ttf needs a terminating zero, which a slice of
    // a longer text does not have.
    TTF_SizeUTF8(font, std::string(s).c_str(), &w, &h);
    return w;
  };
  TextBlock b;
  b.lines = BreakLines(text, wrapWidth, measure);
  for (const auto& l : b.lines) b.widths.push_back(measure(l));
  b.width = b.widths.empty() ? 0 : *std::max_element(b.widths.begin(), b.widths.end());
  // Line skip separates the tops of neighbouring lines, and the last line adds its full font
  // height: three lines with skip 20 and height 19 give 2 * 20 + 19 = 59. Build places its lines
  // with the same skip.
  b.height = (static_cast<int>(b.lines.size()) - 1) * TTF_FontLineSkip(font) + TTF_FontHeight(font);
  return b;
}

int TextPixelSize(const engine::DrawCommand& c) {
  // Rounded and then held between 1 and 1000, so a size of 0.3 becomes 1 and not 0.
  return std::min(kMaxPixelSize, std::max(1, static_cast<int>(std::lround(c.style.size))));
}

int TextWrapWidth(const engine::DrawCommand& c) {
  // 0 tells the layout not to wrap. A box narrower than one pixel also gives 0, as no useful line
  // would fit in it.
  return c.style.wrap && c.boxW >= 1 ? static_cast<int>(std::lround(c.boxW)) : 0;
}

std::unique_ptr<TextMeasure> TextMeasure::Open(std::string* error) {
  std::unique_ptr<TextMeasure> m(new TextMeasure());
  if (!LoadFontFiles(FontSearchDirs(), m->regularData_, m->boldData_, error)) return nullptr;
  if (TTF_Init() != 0) {
    if (error) *error = std::string("cannot start SDL_ttf: ") + TTF_GetError();
    return nullptr;
  }
  // Set only after TTF_Init succeeds, so that the destructor's TTF_Quit matches a start that
  // really happened.
  m->ttf_ = true;
  return m;
}

TextMeasure::~TextMeasure() {
  for (auto& [key, f] : fonts_) TTF_CloseFont(f);
  if (ttf_) TTF_Quit();
}

TextBlock TextMeasure::Measure(const engine::DrawCommand& c) {
  const int size = TextPixelSize(c);
  const int key = size * 2 + (c.style.bold ? 1 : 0);
  TTF_Font*& font = fonts_[key];
  if (!font) {
    const auto& data = c.style.bold ? boldData_ : regularData_;
    font = TTF_OpenFontRW(SDL_RWFromConstMem(data.data(), static_cast<int>(data.size())), 1, size);
  }
  if (!font) return {};
  return LayOutText(font, c.text, TextWrapWidth(c));
}

#ifndef __EMSCRIPTEN__
namespace {
// The folder of the file fontconfig picks for this pattern, if it is DejaVu Sans itself and not
// a stand-in (fontconfig always answers with some font).
std::string FontconfigFolder(FcConfig* config, const char* pattern) {
  FcPattern* want = FcNameParse(reinterpret_cast<const FcChar8*>(pattern));
  if (!config || !want) {
    if (want) FcPatternDestroy(want);
    return "";
  }
  FcConfigSubstitute(config, want, FcMatchPattern);
  FcDefaultSubstitute(want);
  FcResult result = FcResultNoMatch;
  FcPattern* got = FcFontMatch(config, want, &result);
  FcPatternDestroy(want);
  std::string folder;
  FcChar8* family = nullptr;
  FcChar8* file = nullptr;
  if (got && FcPatternGetString(got, FC_FAMILY, 0, &family) == FcResultMatch &&
      FcPatternGetString(got, FC_FILE, 0, &file) == FcResultMatch &&
      std::string_view(reinterpret_cast<const char*>(family)) == "DejaVu Sans") {
    const std::string path = reinterpret_cast<const char*>(file);
    folder = path.substr(0, path.find_last_of('/'));
  }
  if (got) FcPatternDestroy(got);
  return folder;
}
}  // namespace

#endif

std::vector<std::string> FontSearchDirs() {
  std::vector<std::string> dirs;
  if (const char* env = std::getenv("ORBELIA_FONT_DIR"); env && *env) dirs.emplace_back(env);
#ifdef __EMSCRIPTEN__
  dirs.emplace_back("/fonts");  // packed with the page
#else
  // A configuration of our own, let go once the folders are known: fontconfig keeps nothing
  // for the rest of the run.
  FcConfig* config = FcInitLoadConfigAndFonts();
  for (const char* pattern : {"DejaVu Sans:style=Book", "DejaVu Sans:style=Bold"})
    if (std::string d = FontconfigFolder(config, pattern);
        !d.empty() && std::find(dirs.begin(), dirs.end(), d) == dirs.end())
      dirs.push_back(std::move(d));
  if (config) FcConfigDestroy(config);
  FcFini();
#endif
  return dirs;
}

bool LoadFontFiles(const std::vector<std::string>& dirs, std::vector<std::uint8_t>& regular,
                   std::vector<std::uint8_t>& bold, std::string* error) {
  const auto find = [&dirs](const char* file, std::vector<std::uint8_t>& data) {
    for (const auto& d : dirs)
      if (ReadFile(d + "/" + file, data)) return true;
    data.clear();
    return false;
  };
  // Both files are looked for before either result is tested, so the message can name every
  // missing one. They may come from different folders.
  const bool haveRegular = find("DejaVuSans.ttf", regular);
  const bool haveBold = find("DejaVuSans-Bold.ttf", bold);
  if (haveRegular && haveBold) return true;
  if (error)
    *error = std::string("font DejaVu Sans (") +
             (haveRegular ? "DejaVuSans-Bold.ttf"
              : haveBold  ? "DejaVuSans.ttf"
                          : "DejaVuSans.ttf, DejaVuSans-Bold.ttf") +
             ") not found; install fonts-dejavu-core or set ORBELIA_FONT_DIR to the folder that "
             "holds it";
  return false;
}

std::unique_ptr<TextRenderer> TextRenderer::Create(SDL_Renderer* renderer, std::string* error) {
  std::unique_ptr<TextRenderer> t(new TextRenderer());
  if (!LoadFontFiles(FontSearchDirs(), t->regularData_, t->boldData_, error)) return nullptr;
  if (TTF_Init() != 0) {
    if (error) *error = std::string("cannot start SDL_ttf: ") + TTF_GetError();
    return nullptr;
  }
  // The destructor takes a set renderer_ as the sign that SDL_ttf was started, so this must come
  // after TTF_Init: the earlier returns leave it null and skip TTF_Quit.
  t->renderer_ = renderer;
  SDL_RendererInfo info;
  if (SDL_GetRendererInfo(renderer, &info) == 0) {
    t->maxTextureW_ = info.max_texture_width;
    t->maxTextureH_ = info.max_texture_height;
  }
  // A font that does not parse fails here rather than at the first label.
  if (!t->Font(16, false, 0) || !t->Font(16, true, 0)) {
    if (error) *error = std::string("cannot open DejaVu Sans: ") + TTF_GetError();
    return nullptr;  // the destructor closes what opened and quits SDL_ttf
  }
  return t;
}

TextRenderer::~TextRenderer() {
  // The body frees textures and closes fonts before the members go, so the font bytes are still
  // there when TTF_CloseFont runs, and TTF_Quit comes after the last font is closed.
  DropTextures();
  for (auto& [key, f] : fonts_) TTF_CloseFont(f.font);
  fonts_.clear();
  if (renderer_) TTF_Quit();
}

void TextRenderer::DropTextures() {
  for (auto& [key, e] : texts_) {
    if (e.fill) SDL_DestroyTexture(e.fill);
    if (e.outline) SDL_DestroyTexture(e.outline);
  }
  texts_.clear();
  textBytes_ = 0;
}

// Compares whole messages, so a problem met every frame is logged once, while the same problem
// with other numbers in its text is logged again.
void TextRenderer::LogOnce(const std::string& what) {
  if (std::find(logged_.begin(), logged_.end(), what) != logged_.end()) return;
  logged_.push_back(what);
  engine::Log(what);
}

TTF_Font* TextRenderer::Font(int pixelSize, bool bold, int outline) {
  const std::uint64_t key = (static_cast<std::uint64_t>(pixelSize) << 32) |
                            (static_cast<std::uint64_t>(outline) << 1) | (bold ? 1u : 0u);
  if (auto it = fonts_.find(key); it != fonts_.end()) {
    it->second.lastUsed = frame_;
    it->second.lastUse = ++fontUses_;
    return it->second.font;
  }
  const auto& data = bold ? boldData_ : regularData_;
  // At SDL_ttf's 72 dpi a point is a pixel, so the size is the em height in pixels.
  TTF_Font* font =
      TTF_OpenFontRW(SDL_RWFromConstMem(data.data(), static_cast<int>(data.size())), 1, pixelSize);
  if (!font) return nullptr;
  if (outline > 0) TTF_SetFontOutline(font, outline);
  EvictFonts();
  fonts_[key] = {font, frame_, ++fontUses_};
  return font;
}

void TextRenderer::EvictFonts() {
  // The least recently used first, but never the one asked for last: Build holds it while it asks
  // for the outline's.
  while (fonts_.size() >= kMostFonts) {
    auto oldest = fonts_.end();
    for (auto it = fonts_.begin(); it != fonts_.end(); ++it)
      if (it->second.lastUse != fontUses_ &&
          (oldest == fonts_.end() || it->second.lastUse < oldest->second.lastUse))
        oldest = it;
    if (oldest == fonts_.end()) return;
    TTF_CloseFont(oldest->second.font);
    fonts_.erase(oldest);
  }
}

void TextRenderer::BeginFrame(int viewW, int viewH) {
  viewW_ = viewW;
  viewH_ = viewH;
  madeBytes_ = 0;
  deferred_ = false;
  ++frame_;
  if (frame_ % 30 == 0) DropStaleTexts();
  // A screen left while its texts passed the budget gives their room to the next one's.
  if (textBytes_ > budget_) EvictTexts(0);
}

void TextRenderer::DropStaleTexts() {
  // A font (its face, shaping tables and glyph cache: about 300 KB) is needed to make a text, not
  // to draw one made: those of a screen left go with its texts.
  for (auto it = fonts_.begin(); it != fonts_.end();) {
    if (it->second.lastUsed + kStaleFrames < frame_) {
      TTF_CloseFont(it->second.font);
      it = fonts_.erase(it);
    } else {
      ++it;
    }
  }
  std::erase_if(laidOut_,
                [this](const auto& l) { return l.second.lastUsed + kStaleFrames < frame_; });
  for (auto it = texts_.begin(); it != texts_.end();) {
    if (it->second.lastUsed + kStaleFrames < frame_) {
      if (it->second.fill) SDL_DestroyTexture(it->second.fill);
      if (it->second.outline) SDL_DestroyTexture(it->second.outline);
      textBytes_ -= it->second.bytes;
      it = texts_.erase(it);
    } else {
      ++it;
    }
  }
}

void TextRenderer::EvictTexts(std::size_t incoming) {
  const auto fits = [&] { return texts_.size() < kMaxTexts && textBytes_ + incoming <= budget_; };
  if (fits()) return;
  // The least recently drawn first, none drawn in this frame or the one before.
  std::vector<std::pair<std::uint64_t, const std::string*>> byAge;
  for (auto& [key, e] : texts_)
    if (e.lastUsed + 1 < frame_) byAge.emplace_back(e.lastUsed, &key);
  std::sort(byAge.begin(), byAge.end());
  for (auto& [age, key] : byAge) {
    if (fits()) break;
    auto it = texts_.find(*key);
    if (it->second.fill) SDL_DestroyTexture(it->second.fill);
    if (it->second.outline) SDL_DestroyTexture(it->second.outline);
    textBytes_ -= it->second.bytes;
    texts_.erase(it);
  }
}

bool TextRenderer::Build(TextEntry& e, const std::string& text, int pixelSize, bool bold,
                         int wrapWidth, int outline, int hAlign) {
  // Both fonts are asked for in the same frame, so fetching the outlined one cannot evict the
  // plain one.
  TTF_Font* font = Font(pixelSize, bold, 0);
  TTF_Font* outlineFont = outline > 0 ? Font(pixelSize, bold, outline) : nullptr;
  if (!font || (outline > 0 && !outlineFont)) return false;

  const TextBlock block = LayOutText(font, text, wrapWidth);
  const std::vector<std::string>& lines = block.lines;
  const std::vector<int>& widths = block.widths;
  const int lineSkip = TTF_FontLineSkip(font);
  e.blockW = block.width;
  e.blockH = block.height;
  e.pad = outline;
  e.texW = e.blockW + 2 * e.pad;
  e.texH = e.blockH + 2 * e.pad;
  // Returning true lets Entry cache the empty result, so the text is not laid out again each
  // frame; Draw sees blockW of 0 and skips it.
  if (e.blockW <= 0) return true;  // nothing visible, e.g. only spaces
  if ((maxTextureW_ > 0 && e.texW > maxTextureW_) || (maxTextureH_ > 0 && e.texH > maxTextureH_)) {
    LogOnce("a text of " + std::to_string(e.texW) + "x" + std::to_string(e.texH) +
            " pixels is larger than the renderer allows; not drawn");
    // Marks the entry as nothing to draw, again cached as a success, so an oversized text is not
    // tried again on every frame.
    e.blockW = 0;
    return true;
  }

  const SDL_Color white{255, 255, 255, 255};
  std::vector<std::uint8_t> fillMask(static_cast<std::size_t>(e.texW) * e.texH, 0);
  std::vector<std::uint8_t> outlineMask;
  if (outlineFont) outlineMask.assign(fillMask.size(), 0);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    // A blank line is not rendered, but it keeps its row because y is computed from the line's
    // index.
    if (widths[i] == 0) continue;
    const int x = e.pad + (hAlign == 0   ? 0
                           : hAlign == 1 ? (e.blockW - widths[i]) / 2
                                         : e.blockW - widths[i]);
    const int y = e.pad + static_cast<int>(i) * lineSkip;
    if (SDL_Surface* s = TTF_RenderUTF8_Blended(font, lines[i].c_str(), white)) {
      MaxAlpha(s, fillMask, e.texW, e.texH, x, y);
      // The fill is merged into the outline mask too, so the outline texture is a solid silhouette
      // with no gap beneath the glyph edges.
      if (outlineFont) MaxAlpha(s, outlineMask, e.texW, e.texH, x, y);
      SDL_FreeSurface(s);
    }
    // SDL_ttf draws an outlined glyph grown by the outline on every side.
    if (outlineFont)
      if (SDL_Surface* s = TTF_RenderUTF8_Blended(outlineFont, lines[i].c_str(), white)) {
        MaxAlpha(s, outlineMask, e.texW, e.texH, x - outline, y - outline);
        SDL_FreeSurface(s);
      }
  }
  e.fill = MaskTexture(renderer_, fillMask, e.texW, e.texH);
  if (outlineFont) e.outline = MaskTexture(renderer_, outlineMask, e.texW, e.texH);
  // Textures made before a failure stay in e, and Entry destroys them.
  if (!e.fill || (outlineFont && !e.outline)) {
    LogOnce(std::string("cannot make a text texture (SDL: ") + SDL_GetError() + ")");
    return false;
  }
  e.bytes = fillMask.size() * 4 * (outlineFont ? 2 : 1);
  return true;
}

namespace {
// Where a block of w x h pixels (and its outline of `pad`) lands in the command's box.
SDL_FRect Placed(const engine::DrawCommand& c, int w, int h, int pad, int hAlign, int vAlign) {
  const float bx = c.boxX + (hAlign == 0   ? 0.f
                             : hAlign == 1 ? (c.boxW - float(w)) * 0.5f
                                           : c.boxW - float(w));
  const float by = c.boxY + (vAlign == 0   ? 0.f
                             : vAlign == 1 ? (c.boxH - float(h)) * 0.5f
                                           : c.boxH - float(h));
  SDL_FRect r{bx - float(pad), by - float(pad), float(w + 2 * pad), float(h + 2 * pad)};
  if (c.rotation == 0.f) {  // whole pixels keep unrotated glyphs sharp
    r.x = std::round(r.x);
    r.y = std::round(r.y);
  }
  return r;
}
}  // namespace

// A text not made yet is laid out (cheap) before it is drawn into a texture (not): a page of
// labels beside the one shown costs no pixels. A cached one is drawn; the renderer clips it.
bool TextRenderer::OutsideView(const engine::DrawCommand& c, int pixelSize, int wrapWidth,
                               int outline, int hAlign, int vAlign) {
  if (viewW_ <= 0 || viewH_ <= 0) return false;
  if (texts_.contains(TextKey(c.text, pixelSize, c.style.bold, wrapWidth, outline, hAlign)))
    return false;
  int w = 0, h = 0, pad = 0;
  if (!BlockSize(c, pixelSize, wrapWidth, outline, hAlign, &w, &h, &pad)) return false;
  const auto [x0, y0, x1, y1] = PlacedBounds(c, w, h, pad, pixelSize, hAlign, vAlign);
  return x1 <= 0 || y1 <= 0 || x0 >= float(viewW_) || y0 >= float(viewH_);
}

bool TextRenderer::BlockSize(const engine::DrawCommand& c, int pixelSize, int wrapWidth,
                             int outline, int hAlign, int* w, int* h, int* pad) {
  std::string key = TextKey(c.text, pixelSize, c.style.bold, wrapWidth, outline, hAlign);
  if (auto made = texts_.find(key); made != texts_.end()) {
    *w = made->second.blockW;
    *h = made->second.blockH;
    *pad = made->second.pad;
    return true;
  }
  // Laid out once, not every frame it stays out of view: a shop's other pages are a hundred
  // and more labels, each a string shaped several times to wrap it.
  auto laid = laidOut_.find(key);
  if (laid == laidOut_.end()) {
    TTF_Font* font = Font(pixelSize, c.style.bold, 0);
    if (!font) return false;
    const TextBlock block = LayOutText(font, c.text, wrapWidth);
    laid = laidOut_.emplace(std::move(key), LaidOut{block.width, block.height, 0}).first;
  }
  laid->second.lastUsed = frame_;
  *w = laid->second.w;
  *h = laid->second.h;
  *pad = outline;
  return true;
}

std::array<float, 4> TextRenderer::PlacedBounds(const engine::DrawCommand& c, int w, int h, int pad,
                                                int pixelSize, int hAlign, int vAlign) {
  const SDL_FRect r = Placed(c, w, h, pad, hAlign, vAlign);
  const float shadow = c.style.shadow ? std::max(1.f, std::round(pixelSize * 0.05f)) : 0.f;
  float x0 = r.x, y0 = r.y, x1 = r.x + r.w + shadow, y1 = r.y + r.h + shadow;
  if (c.rotation != 0.f) {  // turned about the box's centre: the corners' bounds
    const float cx = c.boxX + c.boxW * 0.5f, cy = c.boxY + c.boxH * 0.5f;
    const double a = -double(c.rotation) * 3.14159265358979 / 180.0;
    const float cs = float(std::cos(a)), sn = float(std::sin(a));
    const float xs[2] = {x0 - cx, x1 - cx}, ys[2] = {y0 - cy, y1 - cy};
    x0 = y0 = 1e30f;
    x1 = y1 = -1e30f;
    for (float dx : xs)
      for (float dy : ys) {
        const float x = cx + dx * cs - dy * sn, y = cy + dx * sn + dy * cs;
        x0 = std::min(x0, x);
        x1 = std::max(x1, x);
        y0 = std::min(y0, y);
        y1 = std::max(y1, y);
      }
  }
  return {x0, y0, x1, y1};
}

bool TextRenderer::Extent(const engine::DrawCommand& c, std::array<float, 4>* out) {
  if (c.text.empty() || !(c.style.size > 0)) return false;
  const int pixelSize = TextPixelSize(c);
  const int outline =
      c.style.outline > 0 ? std::max(1, static_cast<int>(std::lround(c.style.outline))) : 0;
  const int hAlign = HAlign(c.style.align);
  int w = 0, h = 0, pad = 0;
  if (!BlockSize(c, pixelSize, TextWrapWidth(c), outline, hAlign, &w, &h, &pad)) return false;
  *out = PlacedBounds(c, w, h, pad, pixelSize, hAlign, VAlign(c.style.align));
  return true;
}

std::string TextRenderer::TextKey(const std::string& text, int pixelSize, bool bold, int wrapWidth,
                                  int outline, int hAlign) {
  std::string key = text;
  key.push_back('\0');
  for (int v : {pixelSize, bold ? 1 : 0, wrapWidth, outline, hAlign})
    key += std::to_string(v) + ",";
  return key;
}

TextRenderer::TextEntry* TextRenderer::Entry(const std::string& text, int pixelSize, bool bold,
                                             int wrapWidth, int outline, int hAlign) {
  std::string key = TextKey(text, pixelSize, bold, wrapWidth, outline, hAlign);
  if (auto it = texts_.find(key); it != texts_.end()) {
    it->second.lastUsed = frame_;
    return &it->second;
  }
  if (!whole_ && madeBytes_ >= kMadeBytesPerFrame) {
    deferred_ = true;
    return nullptr;
  }
  TextEntry e;
  e.lastUsed = frame_;
  if (!Build(e, text, pixelSize, bold, wrapWidth, outline, hAlign)) {
    if (e.fill) SDL_DestroyTexture(e.fill);
    if (e.outline) SDL_DestroyTexture(e.outline);
    return nullptr;
  }
  ++made_;
  EvictTexts(e.bytes);  // before the insertion, so that the new entry is never the one evicted
  textBytes_ += e.bytes;
  madeBytes_ += e.bytes;
  return &texts_.emplace(std::move(key), e).first->second;
}

void TextRenderer::Draw(const engine::DrawCommand& c) {
  if (c.text.empty()) return;
  const engine::TextStyle& st = c.style;
  if (!(st.size > 0)) return;
  const int pixelSize = TextPixelSize(c);
  const int outline = st.outline > 0 ? std::max(1, static_cast<int>(std::lround(st.outline))) : 0;
  const int wrapWidth = TextWrapWidth(c);
  const int hAlign = HAlign(st.align), vAlign = VAlign(st.align);
  if (OutsideView(c, pixelSize, wrapWidth, outline, hAlign, vAlign)) return;
  TextEntry* e = Entry(c.text, pixelSize, st.bold, wrapWidth, outline, hAlign);
  if (!e || e->blockW <= 0) return;

  const SDL_FRect dst = Placed(c, e->blockW, e->blockH, e->pad, hAlign, vAlign);
  const bool rotated = c.rotation != 0.f;
  const SDL_FPoint centre{c.boxX + c.boxW * 0.5f - dst.x, c.boxY + c.boxH * 0.5f - dst.y};
  // Positive rotation turns counter-clockwise on screen, as the world's rotation about z does;
  // SDL turns clockwise in its y-down frame.
  const double angle = -static_cast<double>(c.rotation);
  const SDL_BlendMode blend =
      c.blend == engine::BlendMode::Additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND;

  const auto put = [&](SDL_Texture* t, engine::Color col, float dx, float dy) {
    if (col.a <= 0.f) return;
    SDL_SetTextureBlendMode(t, blend);
    SDL_SetTextureColorMod(t, col.R8(), col.G8(), col.B8());
    SDL_SetTextureAlphaMod(t, col.A8());
    SDL_FRect r{dst.x + dx, dst.y + dy, dst.w, dst.h};
    if (rotated)
      SDL_RenderCopyExF(renderer_, t, nullptr, &r, angle, &centre, SDL_FLIP_NONE);
    else
      SDL_RenderCopyF(renderer_, t, nullptr, &r);
  };
  // The outline and shadow fade with the text.
  const float alpha = engine::Clamp01(st.color.a);
  if (st.shadow) {
    const float d = std::max(1.f, std::round(pixelSize * 0.05f));
    put(e->outline ? e->outline : e->fill, engine::Color(0, 0, 0, 0.5f * alpha), d, d);
  }
  if (e->outline)
    put(e->outline, st.outlineColor.WithAlpha(engine::Clamp01(st.outlineColor.a) * alpha), 0, 0);
  put(e->fill, st.color, 0, 0);
}

}  // namespace backend::sdl
