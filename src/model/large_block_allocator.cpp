/*
 * Hands out large blocks and takes them back. On Linux, blocks of at least 4 MiB are mapped
 * anonymously, aligned to a 2 MiB boundary and advised for huge pages. Smaller blocks, and all
 * blocks elsewhere, come from operator new. freeLargeBlock must get the byte count the block was
 * allocated with, because that count alone chooses munmap or operator delete. reserveLargeText
 * grows a string and advises huge pages only for the whole 2 MiB pages inside its buffer.
 */
#include "model/large_block_allocator.h"

#include <cstdint>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace pelta {

namespace {
constexpr std::size_t kHugePage = std::size_t{2} << 20;
constexpr std::size_t kMappedFrom = std::size_t{4} << 20;

std::size_t roundUpToHugePage(std::size_t bytes) {
  return (bytes + kHugePage - 1) / kHugePage * kHugePage;
}
}  // namespace

void* allocateLargeBlock(std::size_t bytes) {
#if defined(__linux__)
  // The upper bound keeps the rounding and the extra huge page from overflowing size_t.
  if (bytes >= kMappedFrom && bytes <= std::numeric_limits<std::size_t>::max() - 2 * kHugePage) {
    const std::size_t size = roundUpToHugePage(bytes);
    // Map one huge page more than needed and trim it to a huge-page boundary.
    void* mapped =
        mmap(nullptr, size + kHugePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED) throw std::bad_alloc();
    const auto start = reinterpret_cast<std::uintptr_t>(mapped);
    // For a mapping that starts 1 MiB past a boundary, `aligned` is the next boundary: the 1 MiB
    // head and the 1 MiB tail left past `aligned + size` are unmapped.
    const std::uintptr_t aligned = (start + kHugePage - 1) / kHugePage * kHugePage;
    if (aligned > start) munmap(mapped, aligned - start);
    const std::uintptr_t tail = aligned + size;
    const std::uintptr_t mappedEnd = start + size + kHugePage;
    if (mappedEnd > tail) munmap(reinterpret_cast<void*>(tail), mappedEnd - tail);
    madvise(reinterpret_cast<void*>(aligned), size, MADV_HUGEPAGE);
    return reinterpret_cast<void*>(aligned);
  }
#endif
  return ::operator new(bytes);
}

void freeLargeBlock(void* block, std::size_t bytes) noexcept {
  if (block == nullptr) return;
#if defined(__linux__)
  if (bytes >= kMappedFrom && bytes <= std::numeric_limits<std::size_t>::max() - 2 * kHugePage) {
    // Unmaps exactly the rounded span that allocateLargeBlock kept, starting at the aligned
    // address it returned.
    munmap(block, roundUpToHugePage(bytes));
    return;
  }
#endif
  ::operator delete(block);
}

void reserveLargeText(std::string& text, std::size_t bytes) {
  if (bytes <= text.capacity()) return;
  text.reserve(bytes);
#if defined(__linux__)
  if (text.capacity() < kMappedFrom) return;
  // Only whole huge pages inside the buffer can be backed by huge pages.
  const auto start = reinterpret_cast<std::uintptr_t>(text.data());
  const std::uintptr_t first = (start + kHugePage - 1) / kHugePage * kHugePage;
  // Rounds down, so a partial huge page at the end is left out.
  const std::uintptr_t last = (start + text.capacity()) / kHugePage * kHugePage;
  if (last > first) madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
#endif
}

}  // namespace pelta
