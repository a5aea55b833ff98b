#pragma once
// The browser backend: the app on a page, built with emscripten. The page (site/boot.js)
// loads the fonts, the site's list of files and picture sizes, the shipped text files and the
// documents folder, then calls sw_web_start(); from then on every animation frame calls
// sw_web_frame(), and pointer, key, resize and service events arrive through the other
// exported functions (web_exports.cpp). Everything runs on the page's one thread.
//
//   - Graphics: pictures decoded by the browser from the files beside the page (natural sizes
//     from the site list made at build time, documents' from their own header bytes); texts
//     measured and drawn on the 2D canvas with the shipped Roboto faces; the display graph
//     painted at the device's pixel ratio, with the same clipping as the desktop.
//   - Input: pointer events as touches (one touch id per pointer), Escape and the browser's
//     Back as the back key, the logical screen from the viewport's aspect.
//   - Services: an in-page alert box, <input>/<textarea> over the canvas, an <iframe> for the
//     pages, mailto: links, the Facebook feed dialog in a new tab, the Geolocation API, fetch,
//     navigator.onLine and a probe, documents in IndexedDB, the offline store (the service
//     worker's cache), navigator.languages and prefers-reduced-motion. No Bluetooth bridge.
//   - The page's lang follows the app's language.

#include <cstdint>
#include <map>
#include <memory>

#include "platform/app_hooks.hpp"
#include "platform/platform.hpp"

namespace sw {

class WebGraphics : public Graphics {
public:
    Size imageSize(Folder folder, const std::string& path) override;
    Size measureText(const std::string& text, const std::string& font, double fontSize, double wrapWidth,
                     double boxHeight) override;
    // A digest of everything a paint of the stage would draw now: equal digests, equal
    // pictures (but for pictures decoded since, which the page reports itself).
    std::uint64_t digest(const Stage& stage);
    // Paints the stage into the page's canvas, which keeps the logical screen's aspect. False
    // when a picture was not decoded yet (the page asks for another frame once it is).
    bool paint(const Stage& stage);

private:
    std::map<std::string, Size> sizes_;  // resources only: documents change
};

class WebFiles : public Files {
public:
    std::optional<std::string> read(Folder folder, const std::string& path) const override;
    bool exists(Folder folder, const std::string& path) const override;
    bool write(const std::string& documentPath, const std::string& content) override;
    bool remove(const std::string& documentPath) override;
    // The browser has no file paths: the path as the page serves it ("assets/..." or
    // "documents/...").
    std::string absolutePath(Folder folder, const std::string& path) const override;
    std::string folderPath(Folder folder) const override;
};

// The app on the page. One per page, made by sw_web_start().
class WebApp {
public:
    WebApp(AppHooks hooks, double cssWidth, double cssHeight);
    ~WebApp();
    WebApp(const WebApp&) = delete;
    WebApp& operator=(const WebApp&) = delete;

    void start();
    // One animation frame at page time nowMs: the loop advanced, and painted when what it
    // would draw changed. Returns when the next frame is needed: 0 at the next animation
    // frame (something moves, or work is due within two frames), else in that many ms (a
    // timer), or -1 when nothing is due (the page asks for one on its next event).
    double frame(double nowMs);
    // A pointer's phase at a fraction of the canvas (0..1 on each axis).
    void pointer(int id, TouchPhase phase, double fx, double fy);
    void key(const std::string& name, bool down);
    void resize(double cssWidth, double cssHeight);
    Json dump() const;

    // Service replies from the page, run as units of work of the loop.
    void alertAnswer(int id, int button);
    void inputEvent(int id, int phase, const std::string& text);
    void httpReply(int id, bool isError, int status, std::string body, const std::string& error);
    void locationUpdate(const LocationEvent& event);
    void pageError(int id, const std::string& message);
    void probeResult(int id, bool connected);
    void offlineStatus(const OfflineStore::Status& status);

    static WebApp* instance();
    // The logical screen for a viewport: portrait 720 x 1280 unless wider than tall.
    static Size logicalSizeFor(double cssWidth, double cssHeight);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace sw
