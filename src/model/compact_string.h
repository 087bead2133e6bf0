/*
 * Keeps a text in a 24-byte buffer: in place for up to 23 bytes, or as a heap pointer and length.
 * The last byte tells which. In place it holds 23 minus the size, so a full 23-byte text makes it
 * 0, which doubles as the terminator. On the heap it holds 0xFF, a value the in-place count never
 * reaches. Copies allocate anew; moves take the 24 bytes and leave the source empty; the
 * destructor frees heap storage.
 */
#pragma once

#include <compare>
#include <cstddef>
#include <cstring>
#include <functional>
#include <iosfwd>
#include <string>
#include <string_view>

namespace pelta {

// A UTF-8 text in 24 bytes that keeps up to 23 bytes in place. Hole records carry nine texts; with
// this, the usual ones (blast names, hole IDs, "Blast:::Hole" keys, time stamps) need no
// allocation, which keeps a 250,000-hole list quick to read and copy.
class CompactString {
 public:
  static constexpr std::size_t kInlineCapacity = 23;

  CompactString() noexcept { setInlineSize(0); }
  CompactString(std::string_view text) { init(text); }  // NOLINT: converts like a string
  CompactString(const char* text) : CompactString(std::string_view(text)) {}         // NOLINT
  CompactString(const std::string& text) : CompactString(std::string_view(text)) {}  // NOLINT
  CompactString(const CompactString& other) { init(other.view()); }
  // The bytes, heap pointer included, are taken over whole; setting the source to empty keeps its
  // destructor from freeing the same block.
  CompactString(CompactString&& other) noexcept {
    std::memcpy(raw_, other.raw_, sizeof raw_);
    other.setInlineSize(0);
  }
  CompactString& operator=(const CompactString& other) {
    // The copy is built into a temporary and then moved in, so a failed allocation leaves this
    // string unchanged.
    if (this != &other) *this = CompactString(other.view());
    return *this;
  }
  CompactString& operator=(CompactString&& other) noexcept {
    if (this != &other) {
      // Any current heap block is freed before the buffer is overwritten.
      release();
      std::memcpy(raw_, other.raw_, sizeof raw_);
      other.setInlineSize(0);
    }
    return *this;
  }
  CompactString& operator=(std::string_view text) { return *this = CompactString(text); }
  CompactString& operator=(const char* text) { return *this = CompactString(text); }
  CompactString& operator=(const std::string& text) { return *this = CompactString(text); }
  ~CompactString() { release(); }

  const char* data() const noexcept {
    return onHeap() ? heapPointer() : reinterpret_cast<const char*>(raw_);
  }
  const char* c_str() const noexcept { return data(); }
  std::size_t size() const noexcept {
    // Example in place: "abc" stores 23 − 3 = 20 in the last byte, and 23 − 20 gives back the size
    // 3.
    return onHeap() ? heapSize() : kInlineCapacity - raw_[kInlineCapacity];
  }
  bool empty() const noexcept { return size() == 0; }
  std::string_view view() const noexcept { return {data(), size()}; }
  operator std::string_view() const noexcept { return view(); }  // NOLINT: reads like a string
  std::string str() const { return std::string(view()); }

  friend bool operator==(const CompactString& a, const CompactString& b) noexcept {
    return a.view() == b.view();
  }
  friend bool operator==(const CompactString& a, std::string_view b) noexcept {
    return a.view() == b;
  }
  friend bool operator==(const CompactString& a, const char* b) noexcept { return a.view() == b; }
  friend bool operator==(const CompactString& a, const std::string& b) noexcept {
    return a.view() == b;
  }
  friend std::strong_ordering operator<=>(const CompactString& a, const CompactString& b) noexcept {
    return a.view() <=> b.view();
  }
  friend std::strong_ordering operator<=>(const CompactString& a, std::string_view b) noexcept {
    return a.view() <=> b;
  }

 private:
  static constexpr unsigned char kHeapFlag = 0xFF;

  bool onHeap() const noexcept { return raw_[kInlineCapacity] == kHeapFlag; }
  void setInlineSize(std::size_t size) noexcept {
    raw_[size] = 0;  // terminator; for 23 bytes the size byte itself is the 0
    raw_[kInlineCapacity] = static_cast<unsigned char>(kInlineCapacity - size);
  }
  const char* heapPointer() const noexcept {
    char* p;
    // memcpy reads the pointer out of the byte buffer; alignas(8) on raw_ keeps it at an aligned
    // offset 0.
    std::memcpy(&p, raw_, sizeof p);
    return p;
  }
  std::size_t heapSize() const noexcept {
    std::size_t n;
    // The size sits right after the pointer; both end below the flag byte at index 23.
    std::memcpy(&n, raw_ + sizeof(char*), sizeof n);
    return n;
  }
  void init(std::string_view text) {
    if (text.size() <= kInlineCapacity) {
      std::memcpy(raw_, text.data(), text.size());
      setInlineSize(text.size());
      return;
    }
    // Heap texts also get a terminator, so c_str works in both forms.
    char* p = new char[text.size() + 1];
    std::memcpy(p, text.data(), text.size());
    p[text.size()] = 0;
    const std::size_t n = text.size();
    std::memcpy(raw_, &p, sizeof p);
    std::memcpy(raw_ + sizeof p, &n, sizeof n);
    raw_[kInlineCapacity] = kHeapFlag;
  }
  void release() noexcept {
    if (onHeap()) delete[] heapPointer();
  }

  alignas(8) unsigned char raw_[kInlineCapacity + 1];
};

std::ostream& operator<<(std::ostream& out, const CompactString& text);

}  // namespace pelta

template <>
struct std::hash<pelta::CompactString> {
  std::size_t operator()(const pelta::CompactString& text) const noexcept {
    // Hashes the view, so equal texts hash alike whether kept in place or on the heap.
    return std::hash<std::string_view>{}(text.view());
  }
};
