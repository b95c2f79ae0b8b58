#pragma once
// Programmer mistakes (a timed call with no owner, a routine started on a hidden object, a
// second body on one object): LD_ASSERT(condition, message) logs the message with the file and
// line, then aborts, in builds with assertions (debug builds, or LANEDASH_ASSERTS defined). In
// release builds it compiles to nothing, the condition is not evaluated, and the code after it
// keeps its release behaviour (usually: ignore the call). Bad input from outside is never an
// assertion: it is logged and handled with a sane default.
#if defined(NDEBUG) && !defined(LANEDASH_ASSERTS)
#define LD_ASSERT(condition, message) ((void)0)
#else
#define LD_ASSERT(condition, message) \
    ((condition) ? (void)0 : ::engine::AssertFailed(#condition, message, __FILE__, __LINE__))
#endif

namespace engine {

// Logs "file:line: message (condition)" as an error and aborts.
[[noreturn]] void AssertFailed(const char* condition, const char* message, const char* file, int line);
// Whether the engine was built with its assertions on (tests of release behaviour ask).
bool AssertsEnabled();

} // namespace engine
