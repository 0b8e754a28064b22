// Linked into every test program: a write to the settings store before it was opened is a
// host fault, and fails the test that made it (the store calls this hook, and refuses the
// value, with an error line). Programs without the store never call it.
#include <gtest/gtest.h>

extern "C" void qv_store_written_before_open(const char* key) {
    ADD_FAILURE() << "the settings store was written before it was opened (key \"" << key
                  << "\"): open it first (KeyValueStore::open, or the host / GameHarness)";
}
