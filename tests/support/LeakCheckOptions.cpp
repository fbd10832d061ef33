// LeakSanitizer's defaults for the programs of a sanitizer build (the test
// programs and the editor they start): leaks inside the toolkit, the GL
// driver, fontconfig and the audio library are listed in tests/lsan.supp and
// not reported; every other leak fails the run. LSAN_OPTIONS, when set,
// takes precedence.
#if defined(__SANITIZE_ADDRESS__)
#define HV_LEAK_CHECK 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define HV_LEAK_CHECK 1
#endif
#endif

#ifdef HV_LEAK_CHECK
extern "C" const char* __lsan_default_options()
{
    return "suppressions=" HV_LSAN_SUPPRESSIONS ":print_suppressions=0";
}

// Libraries loaded at run time (the GL driver, the audio library's backends)
// stay loaded: the leak report at exit can then name them, so the
// suppressions find them, where an unloaded library leaves only addresses.
extern "C" int dlclose(void*)
{
    return 0;
}
#endif
