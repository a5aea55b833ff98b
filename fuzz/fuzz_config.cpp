// config.json: the service settings, flattened into dotted keys.
#include "fuzz_support.hpp"
#include "platform/config.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    sw::Config config;
    (void)config.loadJson(fuzz::text(data, size));
    // The load's result is ignored, so whatever keys it left are read, each also through the int
    // and double conversions.
    for (const auto& key : config.keys()) {
        (void)config.get(key);
        (void)config.getInt(key, 0);
        (void)config.getDouble(key, 0);
    }
    return 0;
}
