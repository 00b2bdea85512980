// internal_fault: the end of the process on a fault in the program itself (a
// broken rule of its own, not a user's or the system's error): the reason on
// standard error, then abort, so that the fault stops where it happened and
// leaves a core, in every build.
//
// Needs: POSIX (write).
#pragma once

namespace voran::platform {

[[noreturn]] void internal_fault(const char* what);

}  // namespace voran::platform
