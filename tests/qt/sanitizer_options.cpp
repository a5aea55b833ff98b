// Sanitizer settings of the Qt tests. The leak checker of this toolchain (GCC 12 on glibc
// 2.36) can crash at exit while it walks the dynamic thread-local storage of the Qt network
// threads ("Tracer caught signal 11" after every test passed): the crash came and went with
// unrelated changes of this binary's layout. Without intercepting __tls_get_addr the checker
// still scans the globals, every stack and the static TLS of every thread for leaks.
extern "C" const char* __asan_default_options() { return "intercept_tls_get_addr=0"; }
