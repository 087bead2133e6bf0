#pragma once

#include <QImage>
#include <QObject>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

#include "app/plan_scene.h"
#include "render/plan_image.h"
#include "render/qpainter_canvas.h"
#include "view/render_pass.h"

namespace pelta {

// A finished drawing of the plan and what it was drawn from.
struct PlanFrame {
  QImage image;
  ViewState view;                // the view it shows
  std::uint64_t generation = 0;  // the plan's generation it shows (the window counts redraws)
};

// Draws the plan into an image on a thread of its own, so that the window's thread
// never waits for a whole render pass.
//
// The scene of a pass refers to the controller's state (the holes, drawings, maps and
// tie sources), which only the window's thread changes. Rather than copying that
// state for every pass, the window keeps the pass from reading it while it changes:
// it holds the pass around every entry into the controller (`hold`/`release`), which
// parks the pass at its next checkpoint, between two holes or layers; when the entry
// changed the plan it cancels the pass (`cancel`), which also waits only until that
// checkpoint. A pass therefore reads a state that no one writes.
class RenderWorker : public QObject {
  Q_OBJECT

 public:
  explicit RenderWorker(QObject* parent = nullptr);
  ~RenderWorker() override;

  // Cancels any pass and starts drawing `scene` at `ratio` device pixels per pixel.
  // The state the scene refers to must stay unchanged until the pass ends, save
  // between `hold` and `release`.
  void start(std::unique_ptr<PlanScene> scene, qreal ratio, std::uint64_t generation);
  // Stops the pass in progress, if any, and waits until it no longer reads the scene.
  void cancel();
  // Parks the pass in progress at its next checkpoint until as many `release` calls
  // have come; returns once it is parked (or when there is none).
  void hold();
  void release();
  // Whether a pass is waiting or drawing.
  bool busy() const;

 signals:
  // A pass finished, delivered on the window's thread.
  void finished(const pelta::PlanFrame& frame);
  // The worker's thread put a frame in `ready_` (queued to the window's thread).
  void frameReady(QPrivateSignal);

 private:
  struct Job {
    std::unique_ptr<PlanScene> scene;
    qreal ratio = 1;
    std::uint64_t generation = 0;
  };
  class Checkpoint;

  void run();
  bool proceed();  // the pass's checkpoint
  void deliver();  // on the window's thread: hands the oldest ready frame on

  mutable std::mutex mutex_;
  std::condition_variable changed_;
  std::optional<Job> job_;  // waiting to be drawn
  bool running_ = false;    // a pass is drawing (or parked)
  bool parked_ = false;     // ...and waits at a checkpoint
  bool cancel_ = false;
  bool stop_ = false;
  int holds_ = 0;
  // Finished frames on their way to the window's thread. They cross under `mutex_`
  // rather than inside the queued call, so that the hand-over is one ThreadSanitizer
  // sees: Qt's event queue orders it too, but Qt is not built with ThreadSanitizer.
  std::deque<PlanFrame> ready_;
  std::atomic<bool> attention_{false};  // cancel_ or holds_: the checkpoint must look
  // Only the worker thread uses these.
  CircleStamps stamps_;
  LayerCache layers_;
  std::thread thread_;
};

// Whether the frame was drawn for `view`'s centre and scale.
bool showsView(const PlanFrame& frame, const ViewState& view);

// Paints a frame onto a plan view showing `view`: moved and scaled from the view the
// frame was drawn for, untouched where the views are the same.
void paintFrame(QPainter& painter, const PlanFrame& frame, const ViewState& view);

}  // namespace pelta
