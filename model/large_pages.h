// An allocator for the robot table, which every cycle walks record by record (10001 records of
// 7.5 KB). Blocks of 2 MB or more are asked, where the system allows it, to be backed by pages of
// 2 MB: the eyes, shots and ties read the records of many robots, and with small pages nearly every
// such read also missed in the processor's address translation. Smaller blocks, and systems
// without the request, get ordinary memory; what is stored is the same either way.
#pragma once

#include <cstddef>

namespace model {

void* AllocateLarge(std::size_t bytes);
void FreeLarge(void* p, std::size_t bytes) noexcept;

template <class T>
struct LargePageAllocator {
  using value_type = T;
  LargePageAllocator() noexcept = default;
  template <class U>
  explicit LargePageAllocator(const LargePageAllocator<U>&) noexcept {}
  T* allocate(std::size_t n) { return static_cast<T*>(AllocateLarge(n * sizeof(T))); }
  void deallocate(T* p, std::size_t n) noexcept { FreeLarge(p, n * sizeof(T)); }
  friend bool operator==(const LargePageAllocator&, const LargePageAllocator&) noexcept { return true; }
};

}  // namespace model
