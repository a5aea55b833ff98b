#pragma once
// The platform a run of the app stands on: the loop, the stage, the screen manager, the
// graphics and every service. A backend (desktop or headless) assembles one and installs it
// with setPlatform() before the app starts; the app and the controls reach it through
// platform(). One platform is installed at a time (one app per process at a time).

#include "platform/config.hpp"
#include "platform/controls.hpp"
#include "platform/display.hpp"
#include "platform/event_loop.hpp"
#include "platform/graphics.hpp"
#include "platform/screen_manager.hpp"
#include "platform/services.hpp"
#include "platform/stage.hpp"

namespace sw {

struct Platform {
    EventLoop* loop = nullptr;
    Stage* stage = nullptr;
    ScreenManager* screens = nullptr;
    Graphics* graphics = nullptr;
    Alerts* alerts = nullptr;
    TextInputs* textInputs = nullptr;
    WebView* webView = nullptr;
    MailComposer* mail = nullptr;
    Facebook* facebook = nullptr;
    Location* location = nullptr;
    BluetoothBridge* bluetooth = nullptr;
    Http* http = nullptr;
    Connectivity* connectivity = nullptr;
    Files* files = nullptr;
    Clock* clock = nullptr;
    Random* random = nullptr;
    System* system = nullptr;
    Console* console = nullptr;
    Config* config = nullptr;
    OfflineStore* offline = nullptr;  // null where the content is on the device anyway
};

// The installed platform. platform() throws std::logic_error when none is installed.
Platform& platform();
bool hasPlatform();
void setPlatform(Platform* p);  // null uninstalls

}  // namespace sw
