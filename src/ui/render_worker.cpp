/*
 * Runs render passes on a thread of their own, fed one waiting job at a time. The window's thread
 * hands in jobs with start, parks the pass with hold and release, or stops it with cancel, all
 * coordinated through one mutex and condition variable. The pass polls proceed at each checkpoint.
 * Finished frames wait in a queue until a queued signal moves them to the window's thread, where
 * paintFrame draws them, shifted and scaled when the view has moved.
 */
#include "ui/render_worker.h"

#include <QPainter>
#include <cmath>

namespace pelta {

class RenderWorker::Checkpoint : public PassCheckpoint {
 public:
  explicit Checkpoint(RenderWorker& worker) : worker_(worker) {}
  bool proceed() override { return worker_.proceed(); }

 private:
  RenderWorker& worker_;
};

// thread_ is the last member declared, so every other member is built before run starts on the new
// thread.
RenderWorker::RenderWorker(QObject* parent) : QObject(parent), thread_([this] { run(); }) {
  connect(this, &RenderWorker::frameReady, this, &RenderWorker::deliver, Qt::QueuedConnection);
}

RenderWorker::~RenderWorker() {
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
    cancel_ = true;
    attention_ = true;
  }
  changed_.notify_all();
  thread_.join();
}

void RenderWorker::start(std::unique_ptr<PlanScene> scene, qreal ratio, std::uint64_t generation) {
  cancel();
  {
    std::lock_guard lock(mutex_);
    job_ = Job{std::move(scene), ratio, generation};
  }
  changed_.notify_all();
}

void RenderWorker::cancel() {
  std::unique_lock lock(mutex_);
  job_.reset();
  // With no pass running, dropping the waiting job is all that is needed.
  if (!running_) return;
  cancel_ = true;
  attention_ = true;
  changed_.notify_all();
  changed_.wait(lock, [this] { return !running_; });
  cancel_ = false;
  // Once cancel_ is cleared, attention stays set only while a hold is still open, so the
  // checkpoint keeps looking.
  attention_ = holds_ > 0;
}

void RenderWorker::hold() {
  std::unique_lock lock(mutex_);
  // Only the first of nested holds waits; later ones just count.
  if (holds_++ > 0) return;
  attention_ = true;
  changed_.wait(lock, [this] { return !running_ || parked_; });
}

void RenderWorker::release() {
  {
    std::lock_guard lock(mutex_);
    if (--holds_ > 0) return;
    attention_ = cancel_;
  }
  changed_.notify_all();
}

bool RenderWorker::busy() const {
  std::lock_guard lock(mutex_);
  return running_ || job_.has_value();
}

bool RenderWorker::proceed() {
  // The atomic flag lets the pass skip the mutex at every checkpoint when nothing is pending.
  if (!attention_.load(std::memory_order_acquire)) return true;
  std::unique_lock lock(mutex_);
  parked_ = true;
  changed_.notify_all();
  changed_.wait(lock, [this] { return cancel_ || holds_ == 0; });
  parked_ = false;
  return !cancel_;
}

void RenderWorker::run() {
  Checkpoint checkpoint(*this);
  std::unique_lock lock(mutex_);
  for (;;) {
    // A job waits while any hold is open, so a pass never starts while the state is changing.
    changed_.wait(lock, [this] { return stop_ || (job_ && holds_ == 0); });
    if (stop_) return;
    Job job = std::move(*job_);
    job_.reset();
    running_ = true;
    lock.unlock();

    PlanFrame frame;
    frame.view = job.scene->scene().view;
    frame.generation = job.generation;
    const DrawResult drawn =
        drawPlanFrame(frame.image, job.scene->scene(), job.ratio, &stamps_, &layers_, &checkpoint);
    job.scene.reset();

    lock.lock();
    // A frame is dropped rather than queued if it was cancelled at a checkpoint, cancelled after
    // its last one, or came out with no image.
    const bool done = !drawn.cancelled && !cancel_ && !frame.image.isNull();
    running_ = false;
    changed_.notify_all();
    if (done) {
      ready_.push_back(std::move(frame));
      emit frameReady(QPrivateSignal());
    }
  }
}

void RenderWorker::deliver() {
  PlanFrame frame;
  {
    std::lock_guard lock(mutex_);
    if (ready_.empty()) return;
    frame = std::move(ready_.front());
    ready_.pop_front();
  }
  emit finished(frame);
}

bool showsView(const PlanFrame& frame, const ViewState& view) {
  return frame.view.centroidX == view.centroidX && frame.view.centroidY == view.centroidY &&
         frame.view.currentScale == view.currentScale;
}

void paintFrame(QPainter& painter, const PlanFrame& frame, const ViewState& view) {
  if (showsView(frame, view)) {
    // A frame is opaque: copied rather than blended, which a playback paints often.
    const QPainter::CompositionMode mode = painter.compositionMode();
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(0, 0, frame.image);
    painter.setCompositionMode(mode);
    return;
  }
  const ViewState& from = frame.view;
  // A world point at pixel p of the frame lies at k * p + d in the current view.
  const double k = view.currentScale / from.currentScale;
  const double dx = view.surfaceWidth / 2 - k * from.surfaceWidth / 2 +
                    (from.centroidX - view.centroidX) * view.currentScale;
  const double dy = view.surfaceHeight / 2 - k * from.surfaceHeight / 2 +
                    (view.centroidY - from.centroidY) * view.currentScale;
  if (!std::isfinite(k) || !std::isfinite(dx) || !std::isfinite(dy)) return;
  painter.save();
  painter.setTransform(QTransform(k, 0, 0, k, dx, dy), true);
  painter.drawImage(0, 0, frame.image);
  painter.restore();
}

}  // namespace pelta
