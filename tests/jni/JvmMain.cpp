// The JVM test's driver: starts a real JVM (Debian's OpenJDK, libjvm.so) with the class
// path given on the command line and -Xcheck:jni, loads the game library into it the
// way the application does (System.load from Java), then runs the tests.
//   qv_jvm_tests --classpath=A:B --library=/abs/libquorvane.so [gtest flags]
#include <gtest/gtest.h>
#include <jni.h>

#include <cstdio>
#include <string>
#include <string_view>

#include "tests/jni/JvmHarness.h"

namespace jvmtest {
namespace {
JavaVM* g_vm = nullptr;
}
JavaVM* vm() {
    return g_vm;
}
}  // namespace jvmtest

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    std::string classpath, library;
    for (int i = 1; i < argc; ++i) {
        std::string_view a = argv[i];
        if (a.starts_with("--classpath="))
            classpath = a.substr(12);
        else if (a.starts_with("--library="))
            library = a.substr(10);
    }
    if (classpath.empty() || library.empty()) {
        std::fprintf(stderr, "usage: %s --classpath=DIRS --library=PATH [gtest flags]\n", argv[0]);
        return 2;
    }

    std::string cp = "-Djava.class.path=" + classpath;
    JavaVMOption options[] = {{cp.data(), nullptr}, {const_cast<char*>("-Xcheck:jni"), nullptr}};
    JavaVMInitArgs args{};
    args.version = JNI_VERSION_10;
    args.nOptions = sizeof options / sizeof options[0];
    args.options = options;
    args.ignoreUnrecognized = JNI_FALSE;
    JNIEnv* env = nullptr;
    if (JNI_CreateJavaVM(&jvmtest::g_vm, reinterpret_cast<void**>(&env), &args) != JNI_OK) {
        std::fprintf(stderr, "cannot start the Java VM\n");
        return 1;
    }

    jclass loader = env->FindClass("com/marrowickgame/test/NativeLoader");
    jmethodID load = loader ? env->GetStaticMethodID(loader, "load", "(Ljava/lang/String;)V") : nullptr;
    if (!load) {
        env->ExceptionDescribe();
        std::fprintf(stderr, "NativeLoader missing from the class path %s\n", classpath.c_str());
        return 1;
    }
    jstring path = env->NewStringUTF(library.c_str());
    env->CallStaticVoidMethod(loader, load, path);
    if (env->ExceptionCheck()) {
        env->ExceptionDescribe();
        std::fprintf(stderr, "cannot load %s\n", library.c_str());
        return 1;
    }
    env->DeleteLocalRef(path);
    env->DeleteLocalRef(loader);

    const int rc = RUN_ALL_TESTS();
    jvmtest::g_vm->DestroyJavaVM();
    return rc;
}
