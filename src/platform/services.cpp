/*
 * Helpers behind the service interfaces: a purely textual check of relative paths, counting and
 * cutting UTF-8 by code point, query stripping, and a seedable random source.
 */
#include "platform/services.hpp"

#include <random>

namespace sw {

bool isSafeRelativePath(const std::string& path) {
    if (path.empty() || path.front() == '/' || path.front() == '\\') return false;
    // C file calls stop at a NUL, so they would see a shorter path than the one checked.
    if (path.find('\0') != std::string::npos) return false;
    // A drive letter ("C:") makes a path absolute on Windows.
    if (path.size() >= 2 && path[1] == ':') return false;
    std::size_t start = 0;
    while (start <= path.size()) {
        std::size_t end = path.find_first_of("/\\", start);
        if (end == std::string::npos) end = path.size();
        // Only a whole part counts: "a/../b" fails at start 2, while "a..b" passes.
        if (path.compare(start, end - start, "..") == 0 && end - start == 2) return false;
        start = end + 1;
    }
    return true;
}

namespace {

// A byte that continues a UTF-8 sequence (10xxxxxx) rather than beginning a character.
bool continues(char byte) { return (static_cast<unsigned char>(byte) & 0xC0) == 0x80; }

}  // namespace

std::size_t characterCount(std::string_view text) {
    std::size_t n = 0;
    for (std::size_t i = 0; i < text.size(); ++i)
        if (!continues(text[i]) || i == 0) ++n;
    return n;
}

std::string firstCharacters(std::string_view text, std::size_t maxCharacters) {
    std::size_t seen = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (i > 0 && continues(text[i])) continue;
        // Tested before counting, so the cut falls where the next character begins: "aéb" with 2
        // gives 3 bytes.
        if (seen == maxCharacters) return std::string(text.substr(0, i));
        ++seen;
    }
    return std::string(text);
}

// With neither mark found, npos makes substr keep everything.
std::string urlWithoutQuery(const std::string& url) { return url.substr(0, url.find_first_of("?#")); }

namespace {

class StandardRandom : public Random {
public:
    explicit StandardRandom(std::uint64_t seed) : engine_(seed) {}
    void seed(std::uint64_t seed) override { engine_.seed(seed); }
    int uniform(int low, int high) override {
        // The distribution requires low <= high; reversed bounds would be undefined behaviour.
        if (high < low) std::swap(low, high);
        return std::uniform_int_distribution<int>(low, high)(engine_);
    }
    // Distributions are built per draw, leaving the engine as the only state to reseed.
    double uniform01() override { return std::uniform_real_distribution<double>(0.0, 1.0)(engine_); }

private:
    std::mt19937_64 engine_;
};

}  // namespace

std::unique_ptr<Random> makeStandardRandom(std::uint64_t seed) {
    return std::make_unique<StandardRandom>(seed);
}

}  // namespace sw
