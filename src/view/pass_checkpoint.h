#pragma once

namespace pelta {

// Asked between layers, between holes and every so many map triangles whether a pass
// goes on. A pass drawn on another thread is stopped by it, and may wait in it while
// its input is changed.
class PassCheckpoint {
 public:
  virtual ~PassCheckpoint() = default;
  // False to stop the pass there.
  virtual bool proceed() = 0;
};

// Whether a pass with this checkpoint, or none, goes on here.
inline bool goesOn(PassCheckpoint* checkpoint) {
  return checkpoint == nullptr || checkpoint->proceed();
}

}  // namespace pelta
