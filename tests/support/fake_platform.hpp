#pragma once
// A small platform for unit tests of the platform layer and the controls: a real event loop,
// stage and screen manager, fake graphics with deterministic metrics and a console that keeps
// its lines. The constructor installs it with setPlatform(), the destructor uninstalls it.
//
// FakeGraphics: a text line is 0.5 x fontSize wide per character (UTF-8 code point) and
// 1.2 x fontSize high; newlines break lines; with a wrap width the width is the wrap width
// and lines break at spaces to fit (a word longer than the width takes a line of its own);
// with a box height the height is the box height. Picture sizes come from `images` (by path,
// either folder); a path that is not there is a missing picture (0 x 0).

#include <map>
#include <string>
#include <vector>

#include "platform/platform.hpp"

namespace sw::test {

class FakeGraphics : public Graphics {
public:
    std::map<std::string, Size> images;
    int measureCalls = 0;

    Size imageSize(Folder folder, const std::string& path) override;
    Size measureText(const std::string& text, const std::string& font, double fontSize, double wrapWidth,
                     double boxHeight) override;
};

class FakeConsole : public Console {
public:
    std::vector<std::string> lines;
    void print(const std::string& line) override { lines.push_back(line); }
    bool contains(const std::string& line) const;
};

class FakePlatform {
public:
    explicit FakePlatform(double width = 720, double height = 1280);
    ~FakePlatform();
    FakePlatform(const FakePlatform&) = delete;
    FakePlatform& operator=(const FakePlatform&) = delete;

    EventLoop loop;
    Stage stage;
    ScreenManager screens;
    FakeGraphics graphics;
    FakeConsole console;
    Config config;
    std::unique_ptr<Random> random;
    Platform platform;
    std::vector<std::string> errors;  // what the loop's guard caught ("Error: ...")

    // Advances virtual time.
    void advance(Millis ms) { loop.advanceBy(ms); }
    // One finger touch at a point (id 0), phase by phase.
    void touch(TouchPhase phase, double x, double y, int id = 0) { stage.touch(id, phase, x, y); }
    // A tap as a finger makes it: began, 50 ms, ended at the same point.
    void tap(double x, double y);
};

}  // namespace sw::test
