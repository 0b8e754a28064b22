// The native method of the Java Facebook plug-in: every answer to a numbered request.
// The plug-in calls it on the engine thread; the text (null when Java passed none) is
// handed to FacebookMgr as UTF-8 and nothing may unwind back into Java.
#include <jni.h>

#include <exception>
#include <optional>
#include <string>

#include "Classes/block/sdk/FacebookMgr.h"
#include "Classes/block/sdk/JniHelper.h"
#include "engine/base/Log.h"

extern "C" JNIEXPORT void JNICALL Java_org_Plugin_Facebook_FacebookPlugin_nativeCallback(
    JNIEnv* env, jobject /*classOrObject*/, jint id, jstring text) {
    try {
        std::optional<std::string> utf8;
        if (text) utf8 = JniHelper::toStdString(env, text);
        FacebookMgr::GetInstance()->OnGetResponse(id, utf8 ? utf8->c_str() : nullptr);
    } catch (const std::exception& e) {
        qv::logError(std::string("Facebook answer dropped: ") + e.what());
    } catch (...) {
        qv::logError("Facebook answer dropped");
    }
}
