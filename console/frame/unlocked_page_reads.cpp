/*
 * Gives the read mark its constructor and destructor: under ThreadSanitizer they open and close an
 * ignore-reads span for the object's lifetime, elsewhere they do nothing.
 */
#include "console/frame/unlocked_page_reads.h"

#if defined(__SANITIZE_THREAD__)
#define VORAN_THREAD_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
// Clang reports ThreadSanitizer through __has_feature, GCC through the macro above.
#define VORAN_THREAD_SANITIZER 1
#endif
#endif

#ifdef VORAN_THREAD_SANITIZER
// ThreadSanitizer's run-time annotations.
extern "C" void AnnotateIgnoreReadsBegin(const char* file, int line);
extern "C" void AnnotateIgnoreReadsEnd(const char* file, int line);
#endif

namespace voran {

#ifdef VORAN_THREAD_SANITIZER
UnlockedPageReads::UnlockedPageReads() { AnnotateIgnoreReadsBegin(__FILE__, __LINE__); }
UnlockedPageReads::~UnlockedPageReads() { AnnotateIgnoreReadsEnd(__FILE__, __LINE__); }
#else
UnlockedPageReads::UnlockedPageReads() = default;
UnlockedPageReads::~UnlockedPageReads() = default;
#endif

}  // namespace voran
