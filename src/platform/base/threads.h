#pragma once

namespace stage {

// False in a browser build made without shared memory (a page that cannot be
// cross-origin isolated): there the work of other threads runs on the main
// thread, in small slices between frames.
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
inline constexpr bool kHaveThreads = false;
#else
inline constexpr bool kHaveThreads = true;
#endif

}  // namespace stage
