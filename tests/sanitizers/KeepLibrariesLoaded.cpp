// Linked into the test programs of the sanitizer build only. SDL loads the video and sound drivers it
// uses at run time (mesa's EGL and swrast for the offscreen driver) and unloads them when it quits, so
// by the time LeakSanitizer reports at exit their memory belongs to no module and no suppression can
// name it. Unloading nothing keeps them mapped; tests/sanitizers/lsan.supp then names their leaks.
extern "C" int dlclose(void*) { return 0; }
