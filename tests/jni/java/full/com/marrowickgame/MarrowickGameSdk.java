package com.marrowickgame;

import java.util.ArrayList;
import java.util.List;

/**
 * The application's SDK class as the game expects it, written for the JVM test: every
 * static method the native bridge calls, with its exact signature. Each call is recorded
 * as "name(arg,...)" (texts in double quotes); the test reads the records back, chooses
 * the answers, makes a method throw, and fires the two native callbacks.
 */
public final class MarrowickGameSdk {
    private MarrowickGameSdk() {}

    // ---- The native side's answers entry points ----
    public static native void VideoCallBack(int result, int second);
    public static native void HasCallBack(int result, int second);

    // ---- What the test controls ----
    private static final List<String> calls = new ArrayList<>();
    private static boolean hasNativeAnswer;
    private static boolean hasVideoAnswer;
    private static boolean hasIntersAnswer;
    private static boolean facebookLoginAnswer;
    private static int valueAnswer = -100;
    /** >= 0: showVideo answers at once through VideoCallBack(answer, 0). */
    private static int videoAnswerAtOnce = -1;
    /** >= 0: hasVideo / hasInters answer at once through HasCallBack(answer, 0). */
    private static int hasAnswerAtOnce = -1;
    /** The method that throws instead of answering ("" for none). */
    private static String throwFrom = "";

    public static void reset() {
        calls.clear();
        hasNativeAnswer = hasVideoAnswer = hasIntersAnswer = facebookLoginAnswer = false;
        valueAnswer = -100;
        videoAnswerAtOnce = -1;
        hasAnswerAtOnce = -1;
        throwFrom = "";
    }

    /** Sets one answer: "hasNative", "hasVideo", "hasInters", "isFacebookLogin" (0/1), "getValue", "videoAtOnce", "hasAtOnce". */
    public static void answer(String what, int value) {
        switch (what) {
            case "hasNative": hasNativeAnswer = value != 0; break;
            case "hasVideo": hasVideoAnswer = value != 0; break;
            case "hasInters": hasIntersAnswer = value != 0; break;
            case "isFacebookLogin": facebookLoginAnswer = value != 0; break;
            case "getValue": valueAnswer = value; break;
            case "videoAtOnce": videoAnswerAtOnce = value; break;
            case "hasAtOnce": hasAnswerAtOnce = value; break;
            default: throw new IllegalArgumentException("unknown answer " + what);
        }
    }

    public static void throwFrom(String method) {
        throwFrom = method;
    }

    /** The records since the last call, one per line. */
    public static String takeCalls() {
        String s = String.join("\n", calls);
        calls.clear();
        return s;
    }

    /** The records, without taking them, with every char outside ASCII as a UTF-16 escape. */
    public static String callsEscaped() {
        StringBuilder b = new StringBuilder();
        for (String c : calls) {
            if (b.length() > 0) b.append('\n');
            for (int i = 0; i < c.length(); ++i) {
                char ch = c.charAt(i);
                if (ch < 0x80) b.append(ch);
                else b.append(String.format("\\u%04x", (int) ch));
            }
        }
        return b.toString();
    }

    /** A text of Java's own, for the Java-to-native direction: German, Chinese, an emoji. */
    public static String sampleText() {
        return "Gr\u00fc\u00dfe \u6f22\u5b57 \ud83d\ude00!";
    }

    public static void fireVideo(int result, int second) {
        VideoCallBack(result, second);
    }

    public static void fireHas(int result, int second) {
        HasCallBack(result, second);
    }

    /** Both callbacks from a new Java thread, as an SDK answering off the engine thread. */
    public static void fireFromThread(int videoResult, int hasResult) throws InterruptedException {
        Thread t = new Thread(() -> {
            VideoCallBack(videoResult, 0);
            HasCallBack(hasResult, 0);
        }, "sdk-answer");
        t.start();
        t.join();
    }

    private static void record(String name, Object... args) {
        StringBuilder b = new StringBuilder(name).append('(');
        for (int i = 0; i < args.length; ++i) {
            if (i > 0) b.append(',');
            if (args[i] instanceof String) b.append('"').append(args[i]).append('"');
            else b.append(args[i]);
        }
        calls.add(b.append(')').toString());
        if (name.equals(throwFrom)) throw new IllegalStateException("the test made " + name + " fail");
    }

    // ---- The SDK's methods ----
    public static void showInters(int type) { record("showInters", type); }
    public static void loadInters(int type) { record("loadInters", type); }
    public static void showBanner(int type) { record("showBanner", type); }
    public static void hideBanner(int type) { record("hideBanner", type); }
    public static void showNative(int type) { record("showNative", type); }
    public static void hideNative(int type) { record("hideNative", type); }
    public static void loadNative(int type) { record("loadNative", type); }

    public static boolean hasNative(int type) {
        record("hasNative", type);
        return hasNativeAnswer;
    }

    public static void showVideo(int type) {
        record("showVideo", type);
        if (videoAnswerAtOnce >= 0) VideoCallBack(videoAnswerAtOnce, 0);
    }

    public static void loadVideo(int type) { record("loadVideo", type); }

    public static boolean hasVideo(int type) {
        record("hasVideo", type);
        if (hasAnswerAtOnce >= 0) HasCallBack(hasAnswerAtOnce, 0);
        return hasVideoAnswer;
    }

    public static boolean hasInters(int type) {
        record("hasInters", type);
        if (hasAnswerAtOnce >= 0) HasCallBack(hasAnswerAtOnce, 0);
        return hasIntersAnswer;
    }

    public static void UMStartLevel(String level) { record("UMStartLevel", level); }
    public static void UMFinishLevel(String level) { record("UMFinishLevel", level); }
    public static void UMFailLevel(String level) { record("UMFailLevel", level); }

    public static void UMUserAgent(String kind, String name, int first, int second) {
        record("UMUserAgent", kind, name, first, second);
    }

    public static void dataPoint(String event, String value, String extra) {
        record("dataPoint", event, value, extra);
    }

    public static int getValue(int key) {
        record("getValue", key);
        return valueAnswer;
    }

    public static boolean isFacebookLogin() {
        record("isFacebookLogin");
        return facebookLoginAnswer;
    }

    public static void facebookLogin() { record("facebookLogin"); }
    public static void facebookShare() { record("facebookShare"); }
    public static void facebookLoginOut() { record("facebookLoginOut"); }
    public static void toRate() { record("toRate"); }
}
