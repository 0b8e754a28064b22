// The native methods of the Java SDK class: its answers to rewarded videos and to
// availability, login and share requests. Each reaches SDKUtil on the engine thread
// (queued for the next frame when Java calls from another thread); the second int is
// accepted and not used, and nothing unwinds back into Java.
#include <jni.h>

#include "Classes/block/sdk/SDKUtil.h"
#include "jni/EngineAnswer.h"

extern "C" JNIEXPORT void JNICALL Java_com_marrowickgame_MarrowickGameSdk_VideoCallBack(
    JNIEnv* /*env*/, jobject /*classOrObject*/, jint result, jint second) {
    jnianswer::deliver("SDK video answer", [result, second] { SDKUtil::OnGetVideoResponse(result, second); });
}

extern "C" JNIEXPORT void JNICALL Java_com_marrowickgame_MarrowickGameSdk_HasCallBack(
    JNIEnv* /*env*/, jobject /*classOrObject*/, jint result, jint second) {
    jnianswer::deliver("SDK answer", [result, second] { SDKUtil::OnGetHasResponse(result, second); });
}
