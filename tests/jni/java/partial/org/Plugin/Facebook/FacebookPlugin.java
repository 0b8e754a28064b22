package org.Plugin.Facebook;

import java.util.ArrayList;
import java.util.List;

/**
 * An older plug-in class: "isLogin" answers an int, "login" takes a third argument,
 * "postStatus" and "gameFriend" are missing, "logout" is an instance method. Only
 * "request" and "gameRequests" match what the game calls.
 */
public final class FacebookPlugin {
    private FacebookPlugin() {}

    private static final List<String> calls = new ArrayList<>();

    public static void reset() {
        calls.clear();
    }

    public static String takeCalls() {
        String s = String.join("\n", calls);
        calls.clear();
        return s;
    }

    public static void request(int id, String path, String params) {
        calls.add("request(" + id + ",\"" + path + "\",\"" + params + "\")");
    }

    public static int isLogin() {
        calls.add("isLogin()");
        return 1;
    }

    public static void login(int id, String permissions, boolean publish) {
        calls.add("login(" + id + ")");
    }

    public void logout(int id) {
        calls.add("logout(" + id + ")");
    }

    public static void gameRequests(int id) {
        calls.add("gameRequests(" + id + ")");
    }

    public static void inviteFriends(String a) {
        calls.add("inviteFriends(\"" + a + "\")");
    }
}
