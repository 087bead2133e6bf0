#pragma once

#include <cstddef>
#include <limits>
#include <new>
#include <string>

namespace pelta {

// Memory for large arrays (the hole list of a big blast runs to 100 MB). Blocks of
// several megabytes are mapped in huge pages where the system offers them, which
// spares hundreds of thousands of page faults when a list is read or copied; small
// blocks come from the usual heap.
void* allocateLargeBlock(std::size_t bytes);
void freeLargeBlock(void* block, std::size_t bytes) noexcept;

// Reserves room for at least `bytes` in a text that will grow large (a whole design
// written out or read back) and asks for huge pages for it where the system offers
// them, for the same reason.
void reserveLargeText(std::string& text, std::size_t bytes);

template <typename T>
struct LargeBlockAllocator {
  using value_type = T;

  LargeBlockAllocator() noexcept = default;
  template <typename U>
  LargeBlockAllocator(const LargeBlockAllocator<U>& /*other*/) noexcept {}  // NOLINT

  T* allocate(std::size_t count) {
    if (count > std::numeric_limits<std::size_t>::max() / sizeof(T))
      throw std::bad_array_new_length();
    return static_cast<T*>(allocateLargeBlock(count * sizeof(T)));
  }
  void deallocate(T* block, std::size_t count) noexcept {
    freeLargeBlock(block, count * sizeof(T));
  }

  template <typename U>
  bool operator==(const LargeBlockAllocator<U>& /*other*/) const noexcept {
    return true;
  }
};

}  // namespace pelta
