// Fontconfig keeps its configuration and caches until FcFini, which a
// plug-in must never call (the host may use fontconfig too); the editor's
// text drawing (cairo) loads them. The leak checker of the sanitizer build
// leaves them out of its report for these tests.
extern "C" const char* __lsan_default_suppressions ();
extern "C" __attribute__ ((visibility ("default"), used)) const char* __lsan_default_suppressions ()
{
	return "leak:libfontconfig.so\n";
}
