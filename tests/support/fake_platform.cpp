/*
 * Stands in for the device: it measures text and pictures by plain arithmetic and wires one loop,
 * stage and screen manager into the installed platform. Text is cut at newlines, each paragraph is
 * wrapped word by word, and the line total gives the height unless a box height replaces it.
 * Errors reported by the loop and lines printed by the screen manager are routed into lists that a
 * test can inspect.
 */
#include "support/fake_platform.hpp"

#include <algorithm>

namespace sw::test {

namespace {

std::size_t codePoints(const std::string& s) {
    // UTF-8 continuation bytes have the top bits 10 and are skipped, so "Skała", six bytes long,
    // counts as 5.
    return static_cast<std::size_t>(std::count_if(s.begin(), s.end(), [](char c) {
        return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    }));
}

// Number of lines that one paragraph takes when wrapped at maxChars characters a line.
std::size_t wrappedLines(const std::string& paragraph, std::size_t maxChars) {
    if (maxChars == 0) maxChars = 1;
    std::size_t lines = 1, used = 0, pos = 0;
    // With <=, an empty paragraph or a trailing space still gets a pass with an empty word; pos
    // then moves past the size and ends the loop.
    while (pos <= paragraph.size()) {
        std::size_t end = paragraph.find(' ', pos);
        if (end == std::string::npos) end = paragraph.size();
        const std::size_t word = codePoints(paragraph.substr(pos, end - pos));
        if (used == 0) used = word;
        else if (used + 1 + word <= maxChars) used += 1 + word;
        else {
            ++lines;
            used = word;
        }
        pos = end + 1;
    }
    return lines;
}

}  // namespace

Size FakeGraphics::imageSize(Folder, const std::string& path) {
    auto it = images.find(path);
    return it == images.end() ? Size{} : it->second;
}

Size FakeGraphics::measureText(const std::string& text, const std::string&, double fontSize, double wrapWidth,
                               double boxHeight) {
    ++measureCalls;
    const double charWidth = 0.5 * fontSize, lineHeight = 1.2 * fontSize;
    std::vector<std::string> paragraphs;
    std::size_t start = 0;
    while (true) {
        const std::size_t nl = text.find('\n', start);
        paragraphs.push_back(text.substr(start, nl == std::string::npos ? std::string::npos : nl - start));
        if (nl == std::string::npos) break;
        start = nl + 1;
    }
    // Without wrapping, boxHeight is ignored: "ab\nabcd" at size 20 gives 40 x 48.
    if (wrapWidth <= 0) {
        std::size_t longest = 0;
        for (const auto& p : paragraphs) longest = std::max(longest, codePoints(p));
        return {charWidth * static_cast<double>(longest), lineHeight * static_cast<double>(paragraphs.size())};
    }
    // A font size of 0 draws nothing: every paragraph fits on one line.
    const auto maxChars = charWidth > 0 ? static_cast<std::size_t>(std::min(wrapWidth / charWidth, 1e9))
                                        : std::size_t(1'000'000'000);
    std::size_t lines = 0;
    for (const auto& p : paragraphs) lines += wrappedLines(p, maxChars);
    return {wrapWidth, boxHeight > 0 ? boxHeight : lineHeight * static_cast<double>(lines)};
}

bool FakeConsole::contains(const std::string& line) const {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

FakePlatform::FakePlatform(double width, double height)
    : stage(loop, width, height), screens(loop, stage), random(makeStandardRandom(1)) {
    loop.setErrorSink([this](const std::string& line) { errors.push_back(line); });
    screens.setConsole([this](const std::string& line) { console.print(line); });
    platform.loop = &loop;
    platform.stage = &stage;
    platform.screens = &screens;
    platform.graphics = &graphics;
    platform.console = &console;
    platform.config = &config;
    platform.random = random.get();
    setPlatform(&platform);
}

FakePlatform::~FakePlatform() {
    // Views and their objects go before the loop that animates them.
    stage.root().removeAll();
    // Uninstalls only its own platform, so one installed later by other code stays in place.
    if (hasPlatform() && &sw::platform() == &platform) setPlatform(nullptr);
}

void FakePlatform::tap(double x, double y) {
    touch(TouchPhase::Began, x, y);
    advance(50);
    touch(TouchPhase::Ended, x, y);
}

}  // namespace sw::test
