/*
 * Runs one worker thread that makes queued pictures one at a time. A name moves from the queue to
 * in hand to the done list under the mutex. The pending set needs no lock because the worker never
 * touches it; a name stays there until it is taken or cancelled.
 */
#include "backend/sdl/picture_maker.h"

#include <algorithm>

namespace backend::sdl {

// `worker_` is the last member declared, so the thread starts once the state it uses is
// initialised.
PictureMaker::PictureMaker() : worker_([this] { Work(); }) {}

PictureMaker::~PictureMaker() {
  {
    std::lock_guard lock(mu_);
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
  std::optional<art::Image> unwanted;  // freed outside the lock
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
  // Making cannot be interrupted, so the worker reads this flag when it has the lock again.
  if (inHandCount_ > 0 && inHand_ == name) dropInHand_ = true;
}

std::vector<std::pair<std::string, std::optional<art::Image>>> PictureMaker::TakeDone() {
  std::vector<std::pair<std::string, std::optional<art::Image>>> out;
  {
    std::lock_guard lock(mu_);
    out.swap(done_);
  }
  for (const auto& [name, image] : out) pending_.erase(name);
  return out;
}

void PictureMaker::WaitAll() {
  std::unique_lock lock(mu_);
  // An empty queue is not enough: the picture in hand has left it but is not in `done_` yet.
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
    // Tested before the queue is read, so names still queued at shutdown are not made.
    if (stop_) return;
    inHand_ = std::move(queue_.front());
    queue_.pop_front();
    ++inHandCount_;
    dropInHand_ = false;
    const std::string name = inHand_;
    lock.unlock();
    std::optional<art::Image> image = art::MakePicture(name);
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
