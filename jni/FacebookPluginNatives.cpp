// The native method of the Java Facebook plug-in: every answer to a numbered request.
// The text (null when Java passed none) is copied as UTF-8 on the calling thread and
// handed to FacebookMgr on the engine thread (queued for the next frame when the plug-in
// calls from another thread); nothing may unwind back into Java.
#include <jni.h>

#include <exception>
#include <optional>
#include <string>

#include "Classes/block/sdk/FacebookMgr.h"
#include "Classes/block/sdk/JniHelper.h"
#include "engine/base/Log.h"
#include "jni/EngineAnswer.h"

extern "C" JNIEXPORT void JNICALL Java_org_Plugin_Facebook_FacebookPlugin_nativeCallback(
    JNIEnv* env, jobject /*classOrObject*/, jint id, jstring text) {
    try {
        std::optional<std::string> utf8;
        if (text) utf8 = JniHelper::toStdString(env, text);
        jnianswer::deliver("Facebook answer", [id, utf8 = std::move(utf8)] {
            FacebookMgr::GetInstance()->OnGetResponse(id, utf8 ? utf8->c_str() : nullptr);
        });
    } catch (const std::exception& e) {
        qv::logError(std::string("Facebook answer dropped: ") + e.what());
    } catch (...) {
        qv::logError("Facebook answer dropped");
    }
}
