// The native methods of the Java SDK class: its answers to rewarded videos and to
// availability, login and share requests. Java calls them on the engine thread; they
// hand the result to SDKUtil at once (the second int is accepted and not used).
#include <jni.h>

#include "Classes/block/sdk/SDKUtil.h"

extern "C" JNIEXPORT void JNICALL Java_com_marrowickgame_MarrowickGameSdk_VideoCallBack(
    JNIEnv* /*env*/, jobject /*classOrObject*/, jint result, jint second) {
    SDKUtil::OnGetVideoResponse(result, second);
}

extern "C" JNIEXPORT void JNICALL Java_com_marrowickgame_MarrowickGameSdk_HasCallBack(
    JNIEnv* /*env*/, jobject /*classOrObject*/, jint result, jint second) {
    SDKUtil::OnGetHasResponse(result, second);
}
