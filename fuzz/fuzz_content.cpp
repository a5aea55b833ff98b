// A content file read through pobierzPlik, by the screen that shows it: the input replaces
// FUZZ_FILE among the resources and FUZZ_SCREEN is opened with FUZZ_PARAMS in FUZZ_LANGUAGE.
// One target per content file (fuzz/CMakeLists.txt, STENWALD_FUZZ_CONTENT).
#include "fuzz_support.hpp"

// The app starts before the first input, so that its start-up is not taken for the input's work.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::app(FUZZ_FILE);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::app(FUZZ_FILE);
    fuzz::writeResource(FUZZ_FILE, fuzz::text(data, size));
    fuzz::visit(FUZZ_SCREEN, FUZZ_PARAMS, FUZZ_LANGUAGE);
    return 0;
}
