/*
 * Defines the atomic words shared by the main, program and timer threads, with their start values.
 * Every word starts at 0 except the two presentation words below.
 */
#include "console/runtime/shared_words.h"

namespace voran {

std::atomic<std::uint8_t> stop_request{0};
std::atomic<std::uint8_t> stop_flag{0};
std::atomic<std::int32_t> event_flag{0};
std::atomic<std::uint32_t> finished_threads{0};
std::atomic<std::uint8_t> pause_bits{0};
std::atomic<std::int32_t> main_loop_pause{0};
std::atomic<std::int32_t> timer_pause{0};
std::atomic<std::int32_t> child_program_wait{0};
std::atomic<std::int32_t> main_loop_running{0};
std::atomic<std::int32_t> key_repeat_on{0};
std::atomic<std::int32_t> exit_watch{0};
std::atomic<std::uint32_t> exit_request{0};
std::atomic<std::int32_t> key_pressed{0};

// Presentation starts automatic (1), and no full-screen change is requested (-1) until the script
// asks for one.
std::atomic<std::int32_t> automatic_presentation{1};
std::atomic<std::int32_t> fullscreen_request{-1};
std::atomic<std::int32_t> fullscreen_toggle_count{0};
std::atomic<std::int32_t> pointer_managed{0};
std::atomic<std::int32_t> previous_frame_mark{0};
std::atomic<std::int32_t> fullscreen_state{0};

}  // namespace voran
