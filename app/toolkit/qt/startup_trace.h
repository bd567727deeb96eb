#pragma once

// Prints how long each stage of start-up took, and of answering a click or
// a key with a message box, when the program is built with
// IONVALE_STARTUP_TRACE (the trace preset). Release builds leave it out
// entirely: then these calls compile to nothing.

#ifdef IONVALE_STARTUP_TRACE
#include <chrono>
#include <cstdio>
#endif

namespace ionvale {

#ifdef IONVALE_STARTUP_TRACE
inline void traceStartup(const char* stage)
{
    using Clock = std::chrono::steady_clock;
    static const Clock::time_point start = Clock::now();  // the first stage: main() entered
    const std::chrono::duration<double, std::milli> elapsed = Clock::now() - start;
    std::fprintf(stderr, "startup %8.2f ms  %s\n", elapsed.count(), stage);
}

// Stages that happen once but inside code that runs often, such as painting.
inline void traceStartupOnce(bool& done, const char* stage)
{
    if (!done) {
        done = true;
        traceStartup(stage);
    }
}

// The time of the last press of a mouse button or key that reached a window:
// the stages of answering it (a message box opening) are timed from there.
inline std::chrono::steady_clock::time_point& lastInput()
{
    static std::chrono::steady_clock::time_point pressed;
    return pressed;
}

inline void traceInput(const char* what)
{
    lastInput() = std::chrono::steady_clock::now();
    std::fprintf(stderr, "answer  %8.2f ms  %s\n", 0.0, what);
}

inline void traceAnswer(const char* stage)
{
    const std::chrono::duration<double, std::milli> elapsed = std::chrono::steady_clock::now() - lastInput();
    std::fprintf(stderr, "answer  %8.2f ms  %s\n", elapsed.count(), stage);
}
#else
inline void traceStartup(const char*) {}
inline void traceStartupOnce(bool&, const char*) {}
inline void traceInput(const char*) {}
inline void traceAnswer(const char*) {}
#endif

} // namespace ionvale
