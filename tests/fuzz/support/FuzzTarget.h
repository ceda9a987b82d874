#pragma once
// The fuzz targets: one body per input reader, built two ways. In the fuzz build
// (PEL_FUZZ_LIBFUZZER) each body is the libFuzzer entry of a program of its own
// (build/fuzz/fuzz_<name>); in the test build it registers under its name, and the replay test runs
// it over the seed corpus and every saved regression input of that name.
//
//   PEL_FUZZ_TARGET(fen) {
//       const std::string text = fuzz::asText(data, size);
//       ...
//       PEL_FUZZ_CHECK(again == first, "read back differs: " + again);
//   }
//
// A body checks what must hold for the input, not only that nothing crashes. A broken property
// reported with PEL_FUZZ_CHECK, and any exception a body lets escape, is a finding: libFuzzer saves
// the input as a crash, the replay test fails naming the input file.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace pelworth::tests::fuzz {

// One target's body: runs one input; returns normally when every property held.
using TargetBody = void (*)(const std::uint8_t* data, std::size_t size);

// Registers a body under a name (test build). Returns true, for use in a static initialiser.
bool registerTarget(std::string_view name, TargetBody body);
// The body registered under name; null when none is.
TargetBody findTarget(std::string_view name);

// The thrown form of a broken property in the test build.
struct FuzzFailure {
    std::string text;
};

// Reports a broken property: in the fuzz build prints the text and aborts (libFuzzer keeps the
// input); in the test build throws FuzzFailure.
[[noreturn]] void fail(const std::string& text);

// Once per process, before the first input: a temporary home folder (HOME points into it; the fuzz
// build removes it at exit, the test build uses the test main's) and logging off, so a target
// touches no real file and spends no time on log text. Any thread; idempotent.
void prepareProcess();

// The input as text, byte for byte.
inline std::string asText(const std::uint8_t* data, std::size_t size) {
    return std::string(reinterpret_cast<const char*>(data), size);
}

// Text for a message: printable ASCII as it is, every other byte as \xNN; cut after limit bytes.
std::string printable(std::string_view text, std::size_t limit = 400);

} // namespace pelworth::tests::fuzz

#define PEL_FUZZ_CHECK(condition, text)                                                                      \
    do {                                                                                                     \
        if (!(condition)) {                                                                                  \
            ::pelworth::tests::fuzz::fail(std::string(__FILE__) + ":" + std::to_string(__LINE__) + ": " +    \
                                          std::string(#condition) + ": " + (text));                          \
        }                                                                                                    \
    } while (false)

#ifdef PEL_FUZZ_LIBFUZZER
#define PEL_FUZZ_ENTRY(name)                                                                                 \
    extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {                      \
        ::pelworth::tests::fuzz::prepareProcess();                                                           \
        pelFuzzBody_##name(data, size);                                                                      \
        return 0;                                                                                            \
    }
#else
#define PEL_FUZZ_ENTRY(name)                                                                                 \
    namespace {                                                                                              \
    const bool pelFuzzRegistered_##name =                                                                    \
        ::pelworth::tests::fuzz::registerTarget(#name, &pelFuzzBody_##name);                                 \
    }
#endif

#define PEL_FUZZ_TARGET(name)                                                                                \
    static void pelFuzzBody_##name(const std::uint8_t* data, std::size_t size);                              \
    PEL_FUZZ_ENTRY(name)                                                                                     \
    static void pelFuzzBody_##name(const std::uint8_t* data, std::size_t size)
