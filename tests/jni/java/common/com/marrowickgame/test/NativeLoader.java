package com.marrowickgame.test;

/**
 * Loads the game library the way the application does, from the application's class
 * loader, so that the JVM runs its JNI_OnLoad and finds the SDK class's native methods in
 * it. The native test driver calls load() once, right after it has started the JVM.
 */
public final class NativeLoader {
    private NativeLoader() {}

    public static void load(String absolutePath) {
        System.load(absolutePath);
    }
}
