// The JVM test's side of the Java test class com.marrowickgame.MarrowickGameSdk: the VM
// that main() started (with the library loaded through System.load, so its JNI_OnLoad ran
// and Java finds the native callbacks in it), and plain-JNI calls to the class's test
// controls. These calls use raw JNI, not the bridge under test, and fail the test when
// something is missing.
#pragma once

#include <jni.h>

#include <string>

namespace jvmtest {

JavaVM* vm();
JNIEnv* env();

// Test controls of the full test class.
void javaReset();
void javaAnswer(const char* what, int value);
void javaThrowFrom(const char* method);
// The recorded calls since the last take, one per line (only ASCII is expected here).
std::string javaTakeCalls();
// The same records, not taken, with non-ASCII as "\uXXXX" escapes made by Java.
std::string javaCallsEscaped();
// The records as a Java string, taken (for the bridge's own conversion); a local ref.
jstring javaTakeCallsRaw();
void javaFireVideo(int result, int second);
void javaFireHas(int result, int second);
// VideoCallBack(videoResult) then HasCallBack(hasResult) from a new java.lang.Thread, joined.
void javaFireFromThread(int videoResult, int hasResult);

}  // namespace jvmtest
