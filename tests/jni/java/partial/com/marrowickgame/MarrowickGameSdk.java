package com.marrowickgame;

import java.util.ArrayList;
import java.util.List;

/**
 * An older SDK class, for the JVM test of the fallbacks: some methods are missing and
 * some have other signatures than the bridge asks for. Only showVideo and toRate match.
 */
public final class MarrowickGameSdk {
    private MarrowickGameSdk() {}

    private static final List<String> calls = new ArrayList<>();

    public static void reset() { calls.clear(); }

    public static String takeCalls() {
        String s = String.join("\n", calls);
        calls.clear();
        return s;
    }

    // Matches the bridge.
    public static void showVideo(int type) { calls.add("showVideo(" + type + ")"); }
    public static void toRate() { calls.add("toRate()"); }

    // Other signatures than the bridge's: never called.
    public static int hasVideo(int type) { calls.add("hasVideo:int"); return 1; }
    public static boolean hasNative(long type) { calls.add("hasNative:long"); return true; }
    public static void dataPoint(String event, String value) { calls.add("dataPoint:2"); }
    public static long getValue(int key) { calls.add("getValue:long"); return 7; }
    public void showInters(int type) { calls.add("showInters:instance"); }
    // hasInters, isFacebookLogin, the UM* methods and the rest are missing.
}
