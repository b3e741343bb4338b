#include "backend/sdl/picture_maker.h"

namespace backend::sdl {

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
  doneCv_.wait(lock, [this] { return queue_.empty() && inHand_ == 0; });
}

void PictureMaker::Work() {
  std::unique_lock lock(mu_);
  for (;;) {
    wake_.wait(lock, [this] { return stop_ || !queue_.empty(); });
    if (stop_) return;
    const std::string name = std::move(queue_.front());
    queue_.pop_front();
    ++inHand_;
    lock.unlock();
    std::optional<art::Image> image = art::MakePicture(name);
    lock.lock();
    --inHand_;
    done_.emplace_back(name, std::move(image));
    doneCv_.notify_all();
  }
}

}  // namespace backend::sdl
