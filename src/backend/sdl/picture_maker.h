#pragma once
// Makes the library's pictures on a worker thread, so that a frame never waits for art: the
// frame that first asks for a picture goes without it, and later ones upload it. The worker also
// readies the pixels for their texture, so that the main thread only copies them. Internal to
// the SDL backend; the main thread alone asks and takes.
#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <unordered_set>
#include <utility>
#include <vector>

#include "art/library.h"

namespace backend::sdl {

// A picture ready to go up as it is: its transparent pixels coloured like their neighbours, and
// its pixels in the byte order of the texture it goes to.
struct MadePicture {
  art::Image image;
  bool opaque = false;  // every pixel fully opaque: copied over, not blended, when untinted
  bool argb = false;    // in ARGB8888's order (B, G, R, A bytes); else RGBA32's (R, G, B, A)
};

// Straight alpha filtered linearly mixes in the colour of fully transparent pixels, which art
// leaves black: edges would darken. Those pixels take their visible neighbours' mean colour.
void BleedEdges(art::Image& img);
// What the worker hands over for a made picture. An opaque one goes to ARGB8888 when
// `opaqueAsArgb`: the software renderer's own order, which it copies and stretches without a
// conversion (a picture with see-through pixels keeps RGBA32, blended as it always was).
MadePicture PreparePicture(art::Image image, bool opaqueAsArgb);

class PictureMaker {
 public:
  PictureMaker();
  ~PictureMaker();  // finishes the picture in hand, drops the rest
  PictureMaker(const PictureMaker&) = delete;
  PictureMaker& operator=(const PictureMaker&) = delete;

  // Asks for the picture once; true while it is asked for and not yet taken.
  void Request(const std::string& name);
  bool Pending(const std::string& name) const { return pending_.contains(name); }
  bool AnyPending() const { return !pending_.empty(); }
  int PendingCount() const { return static_cast<int>(pending_.size()); }
  // No longer wanted: not made if it is not begun, and dropped once made if it is.
  void Cancel(const std::string& name);
  // The pictures made since the last call (nullopt: no picture of that name).
  std::vector<std::pair<std::string, std::optional<MadePicture>>> TakeDone();
  // See PreparePicture; for the pictures begun after the call.
  void SetOpaqueAsArgb(bool argb);
  // Blocks until every picture asked for is made (for a frame that is read).
  void WaitAll();

  // Pictures made so far, whether taken or not, and those of them dropped as unwanted.
  long Made() const;
  long Dropped() const;

 private:
  void Work();

  std::unordered_set<std::string> pending_;  // main thread only
  mutable std::mutex mu_;
  std::condition_variable wake_, doneCv_;
  std::deque<std::string> queue_;
  std::vector<std::pair<std::string, std::optional<MadePicture>>> done_;
  bool opaqueAsArgb_ = false;
  std::string inHand_;  // the name being made, when inHandCount_ is 1
  int inHandCount_ = 0;
  bool dropInHand_ = false;  // cancelled while it was being made
  long made_ = 0, dropped_ = 0;
  bool stop_ = false;
  std::thread worker_;
};

}  // namespace backend::sdl
