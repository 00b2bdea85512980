/*
 * Storage for the low-memory image, zero-filled and aligned to 64 bytes.
 */
#include "console/runtime/low_memory.h"

namespace voran {

alignas(64) std::uint8_t low_memory[low_memory_size] = {};

}  // namespace voran
