/*
 * Picks between the general heap and 2 MB aligned blocks by the byte count alone, so a block must
 * be freed with the same size it was requested with.
 */
#include "model/large_pages.h"

#include <cstdlib>
#include <new>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace model {

namespace {
constexpr std::size_t kLargePage = std::size_t{2} << 20;
}  // namespace

void* AllocateLarge(std::size_t bytes) {
  if (bytes < kLargePage) return ::operator new(bytes);
  // Rounded up to whole large pages, as aligned_alloc wants: 3 MB becomes 4 MB.
  const std::size_t rounded = (bytes + kLargePage - 1) / kLargePage * kLargePage;
  void* p = std::aligned_alloc(kLargePage, rounded);
  if (p == nullptr) throw std::bad_alloc();
#if defined(__linux__) && defined(MADV_HUGEPAGE)
  // Only a request: refused, the block keeps ordinary pages.
  (void)madvise(p, rounded, MADV_HUGEPAGE);
#endif
  return p;
}

void FreeLarge(void* p, std::size_t bytes) noexcept {
  if (bytes < kLargePage) ::operator delete(p);
  else std::free(p);
}

}  // namespace model
