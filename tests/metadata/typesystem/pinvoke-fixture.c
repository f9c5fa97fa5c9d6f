/* The native side of the platform-invoke fixture. */
int pinvoke_fixture_answer(void) { return 42; }
