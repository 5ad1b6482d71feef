// The font catalog that the engine builds when it is loaded keeps fontconfig's
// configuration for the whole process.
extern "C" const char* __lsan_default_suppressions();
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }
