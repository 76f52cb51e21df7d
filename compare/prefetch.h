// A hint that memory will be read soon, so that a loop can ask for the
// data of a later step while it works on this one.
#ifndef BRAX_PREFETCH_H_
#define BRAX_PREFETCH_H_

namespace brax {

#if defined(__GNUC__) || defined(__clang__)
// The empty statement after the hint stands for an effect: without one,
// GCC's interprocedural analysis takes a function that does nothing but
// prefetch (and every function that only calls such) for one that does
// nothing, and drops its calls.
inline void PrefetchLine(const void* at) {
  __builtin_prefetch(at);
  __asm__ __volatile__("" : : "r"(at));
}
#else
inline void PrefetchLine(const void*) {}
#endif

}  // namespace brax

#endif  // BRAX_PREFETCH_H_
