// Leaks that are not ours, for sanitizer builds: fontconfig keeps its configuration
// for the life of the process once Qt has loaded its fonts, and D-Bus (the xcb
// platform's accessibility and theme queries) its connection buffers.
extern "C" const char* __lsan_default_suppressions();

extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\nleak:libdbus-1.so\n"; }
