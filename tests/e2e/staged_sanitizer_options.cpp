// The staged programs run set-group-ID: LeakSanitizer cannot stop such a process to look for
// leaks (it may not be traced), and the process cannot read ASAN_OPTIONS from its own
// /proc/self/environ, so the sanitizer build turns the leak check off here; the other checks
// stay. Unused without the sanitizers.
extern "C" const char* __asan_default_options() {
    return "detect_leaks=0";
}
