/*
 * Turns picture names into pixels ready for a texture, on one worker thread. A name passes through
 * `queue_`, the worker's hand and `done_`, all guarded by `mu_`, while `pending_` belongs to the
 * calling thread and covers all three stages until TakeDone or Cancel removes the name. Making and
 * preparing run with the lock released, so asking or taking does not wait for the picture in hand.
 */
#include "backend/sdl/picture_maker.h"

#include <algorithm>
#include <cstdint>
#include <utility>

namespace backend::sdl {

// In place: only transparent pixels change, and only their colour, so what a pixel reads of its
// neighbours (a visible one's colour) is never written.
void BleedEdges(art::Image& img) {
  for (int y = 0; y < img.height; ++y)
    for (int x = 0; x < img.width; ++x) {
      std::uint8_t* p = &img.rgba[(std::size_t(y) * img.width + x) * 4];
      if (p[3] != 0) continue;
      int sum[3] = {0, 0, 0}, n = 0;
      for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
          const int nx = x + dx, ny = y + dy;
          if (nx < 0 || ny < 0 || nx >= img.width || ny >= img.height) continue;
          const std::uint8_t* q = &img.rgba[(std::size_t(ny) * img.width + nx) * 4];
          if (q[3] == 0) continue;
          for (int k = 0; k < 3; ++k) sum[k] += q[k];
          ++n;
        }
      // The mean is a whole number, rounded down: reds of 200 and 101 give 150. A pixel with no
      // visible neighbour keeps its colour, as linear filtering cannot mix it with a visible one.
      if (n > 0)
        for (int k = 0; k < 3; ++k) p[k] = static_cast<std::uint8_t>(sum[k] / n);
    }
}

MadePicture PreparePicture(art::Image image, bool opaqueAsArgb) {
  MadePicture out;
  const std::size_t bytes = std::size_t(std::max(image.width, 0)) * std::max(image.height, 0) * 4;
  // BleedEdges indexes the pixels without checking their size, so an image with no area or too few
  // bytes skips it and passes through unchanged, marked neither opaque nor argb.
  if (image.width > 0 && image.height > 0 && image.rgba.size() >= bytes) {
    BleedEdges(image);
    out.opaque = true;
    for (std::size_t i = 3; i < bytes && out.opaque; i += 4) out.opaque = image.rgba[i] == 255;
    out.argb = out.opaque && opaqueAsArgb;
    if (out.argb)
      for (std::size_t i = 0; i < bytes; i += 4) std::swap(image.rgba[i], image.rgba[i + 2]);
  }
  out.image = std::move(image);
  return out;
}

PictureMaker::PictureMaker() : worker_([this] { Work(); }) {}

PictureMaker::~PictureMaker() {
  {
    std::lock_guard lock(mu_);
    // Set under the lock so that the worker cannot miss the wake-up between testing its condition
    // and going to sleep.
    stop_ = true;
  }
  wake_.notify_all();
  worker_.join();
}

void PictureMaker::Request(const std::string& name) {
  if (!pending_.insert(name).second) return;
  {
    std::lock_guard lock(mu_);
    queue_.push_back(name);
  }
  wake_.notify_one();
}

void PictureMaker::Cancel(const std::string& name) {
  if (pending_.erase(name) == 0) return;
  std::optional<MadePicture> unwanted;  // freed outside the lock
  std::lock_guard lock(mu_);
  if (auto q = std::find(queue_.begin(), queue_.end(), name); q != queue_.end()) {
    queue_.erase(q);
    doneCv_.notify_all();  // WaitAll may be waiting for it
    return;
  }
  if (auto d =
          std::find_if(done_.begin(), done_.end(), [&](const auto& e) { return e.first == name; });
      d != done_.end()) {
    if (d->second) ++dropped_;
    unwanted = std::move(d->second);
    done_.erase(d);
    return;
  }
  // inHand_ keeps its last name after that picture is finished, so the count has to confirm that
  // it is current.
  if (inHandCount_ > 0 && inHand_ == name) dropInHand_ = true;
}

void PictureMaker::SetOpaqueAsArgb(bool argb) {
  std::lock_guard lock(mu_);
  opaqueAsArgb_ = argb;
}

std::vector<std::pair<std::string, std::optional<MadePicture>>> PictureMaker::TakeDone() {
  std::vector<std::pair<std::string, std::optional<MadePicture>>> out;
  {
    std::lock_guard lock(mu_);
    out.swap(done_);
  }
  // From here a name can be requested again, including one that gave no picture.
  for (const auto& [name, image] : out) pending_.erase(name);
  return out;
}

void PictureMaker::WaitAll() {
  std::unique_lock lock(mu_);
  doneCv_.wait(lock, [this] { return queue_.empty() && inHandCount_ == 0; });
}

long PictureMaker::Made() const {
  std::lock_guard lock(mu_);
  return made_;
}

long PictureMaker::Dropped() const {
  std::lock_guard lock(mu_);
  return dropped_;
}

void PictureMaker::Work() {
  std::unique_lock lock(mu_);
  for (;;) {
    wake_.wait(lock, [this] { return stop_ || !queue_.empty(); });
    if (stop_) return;
    inHand_ = std::move(queue_.front());
    queue_.pop_front();
    // Counted under the same lock as the pop, so WaitAll cannot see an empty queue and an idle
    // worker while this picture is still to be made.
    ++inHandCount_;
    dropInHand_ = false;
    const std::string name = inHand_;
    const bool argb = opaqueAsArgb_;
    lock.unlock();
    std::optional<MadePicture> image;
    if (std::optional<art::Image> made = art::MakePicture(name))
      image = PreparePicture(std::move(*made), argb);
    lock.lock();
    --inHandCount_;
    if (image) ++made_;
    if (dropInHand_) {
      if (image) ++dropped_;
      lock.unlock();
      image.reset();  // its pixels go before the next picture is begun
      lock.lock();
    } else {
      done_.emplace_back(name, std::move(image));
    }
    doneCv_.notify_all();
  }
}

}  // namespace backend::sdl
