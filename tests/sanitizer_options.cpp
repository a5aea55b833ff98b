// Sanitizer settings of every test executable (stenwald_add_test compiles this file into each).
// The leak checker of this toolchain (GCC 12 on glibc 2.36) can crash at exit while it walks
// the dynamic thread-local storage of Qt's threads (network, picture decoding): "Tracer caught
// signal 11" after every test passed. The crash came and went with unrelated changes of a
// binary's layout, first in the Qt tests, later in the app's. Without intercepting
// __tls_get_addr the checker still scans the globals, every stack and the static TLS of every
// thread for leaks.
extern "C" const char* __asan_default_options() { return "intercept_tls_get_addr=0"; }
