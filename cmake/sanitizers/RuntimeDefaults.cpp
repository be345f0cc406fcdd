// What every program of a sanitizer build carries: the sanitizers' run-time options, read before
// main (ASAN_OPTIONS, LSAN_OPTIONS, UBSAN_OPTIONS and TSAN_OPTIONS given by the caller still
// override them), and libraries that stay loaded to the end. Leaks are reported at exit and races
// as they happen; the only ones let through are those inside the system libraries that the
// suppression files name.

extern "C" {

// intercept_tls_get_addr=0: this compiler's runtime takes a thread-local block that happens to
// start at a certain page offset for one with the header of a glibc older than 2.25, and the
// leak check's tracer then reads a bogus address and dies now and then at exit.
const char* __asan_default_options() {
    return "detect_leaks=1:strict_string_checks=1:detect_stack_use_after_return=1:"
           "check_initialization_order=1:intercept_tls_get_addr=0";
}

const char* __lsan_default_options() {
    return "suppressions=" VANTOR_LEAK_SUPPRESSIONS ":print_suppressions=0";
}

const char* __ubsan_default_options() {
    return "halt_on_error=1:print_stacktrace=1";
}

const char* __tsan_default_options() {
    return "suppressions=" VANTOR_RACE_SUPPRESSIONS ":second_deadlock_stack=1";
}

// Closing a window terminates its EGL display, and Mesa then unloads its driver, whose globals
// were all that pointed at the memory it keeps: the leak check at exit would report that memory
// with no library to name, past any suppression. Unloaded libraries are rare and small here, so
// in this build they simply stay loaded (taking this definition before the C library's).
int dlclose(void*) {
    return 0;
}

}
