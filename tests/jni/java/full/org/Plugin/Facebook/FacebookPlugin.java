package org.Plugin.Facebook;

import java.util.ArrayList;
import java.util.List;

/**
 * The Facebook plug-in class as the game expects it, written for the JVM test: every
 * static method the native bridge calls, with its exact signature. Each call is recorded
 * as "name(arg,...)" (texts in double quotes, a null text as null); the test reads the
 * records back, chooses the login state, makes a method throw, and answers through the
 * native callback.
 */
public final class FacebookPlugin {
    private FacebookPlugin() {}

    // ---- The native side's answer entry point ----
    public static native void nativeCallback(int id, String text);

    // ---- What the test controls ----
    private static final List<String> calls = new ArrayList<>();
    private static boolean loggedIn;
    /** When set, login() logs in and answers at once with its request id. */
    private static boolean loginAnswersAtOnce;
    /** The method that throws instead of answering ("" for none). */
    private static String throwFrom = "";

    public static void reset() {
        calls.clear();
        loggedIn = false;
        loginAnswersAtOnce = false;
        throwFrom = "";
    }

    public static void setLoggedIn(boolean value) {
        loggedIn = value;
    }

    public static void setLoginAnswersAtOnce(boolean value) {
        loginAnswersAtOnce = value;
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

    /** Answers as the plug-in does, on the calling (engine) thread. */
    public static void fire(int id, String text) {
        nativeCallback(id, text);
    }

    /** The answer from a new Java thread, as a plug-in answering off the engine thread. */
    public static void fireFromThread(int id, String text) throws InterruptedException {
        Thread t = new Thread(() -> nativeCallback(id, text), "facebook-answer");
        t.start();
        t.join();
    }

    /** An own-user answer whose name is beyond ASCII: German, Chinese, an emoji. */
    public static void fireWideName(int id) {
        nativeCallback(id, "{\"id\":\"42\",\"name\":\"Gr\u00fc\u00dfe \u6f22\u5b57 \ud83d\ude00\"}");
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

    // ---- The plug-in's methods ----
    public static void request(int id, String path, String params) { record("request", id, path, params); }

    public static void login(int id, String permissions) {
        record("login", id, permissions);
        if (loginAnswersAtOnce) {
            loggedIn = true;
            nativeCallback(id, "{}");
        }
    }

    public static void logout(int id) {
        record("logout", id);
        loggedIn = false;
    }

    public static boolean isLogin() {
        record("isLogin");
        return loggedIn;
    }

    public static void postStatus(int id, String name, String caption, String desc, String link, String picture) {
        record("postStatus", id, name, caption, desc, link, picture);
    }

    public static void gameRequests(int id) { record("gameRequests", id); }
    public static void inviteFriends(String a, String b) { record("inviteFriends", a, b); }
    public static void gameFriend(int id) { record("gameFriend", id); }
}
