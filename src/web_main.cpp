// The browser build's entry: the app's hooks handed to the web backend. The page
// (src/platform/web/site) starts the app once its fonts, files and documents are in.
#include "app/start.hpp"
#include "platform/entry.hpp"

int main() { return sw::runWebApp(stenwald::appHooks()); }
