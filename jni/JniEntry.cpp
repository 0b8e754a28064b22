// The library's entry when the Java application loads it: keep the JavaVM for the SDK
// bridge and create the one application object, which lives as long as the process.
#include <jni.h>

#include "Classes/block/frame/AppDelegate.h"
#include "Classes/block/sdk/JniHelper.h"
#include "Classes/block/sdk/SDKInterface.h"

extern "C" JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void* /*reserved*/) {
    JniHelper::setJavaVM(vm);
    SDKInterface::useMode(SdkMode::Jni);
    if (!AppDelegate::getInstance()) new AppDelegate();  // never deleted: the process ends with it
    return JNI_VERSION_1_6;
}

extern "C" JNIEXPORT void JNICALL JNI_OnUnload(JavaVM* /*vm*/, void* /*reserved*/) {
    JniHelper::setJavaVM(nullptr);
}
