package jnitest;

import java.util.ArrayList;
import java.util.List;

// What the test activities received, as "NAME" or "NAME(a,b,c)".
public final class Calls {
    private static final List<String> calls = new ArrayList<>();
    private static String last = "";

    static synchronized void record(String call) {
        calls.add(call);
        last = call;
    }

    // Every call since the last drain, joined by newlines.
    public static synchronized String drain() {
        String all = String.join("\n", calls);
        calls.clear();
        return all;
    }

    // The code points of the last call, in hex, as Java sees them ("53 28 ..."),
    // so a test can check the text without converting it back itself.
    public static synchronized String lastCodePoints() {
        StringBuilder sb = new StringBuilder();
        last.codePoints().forEach(cp -> sb.append(sb.length() == 0 ? "" : " ").append(Integer.toHexString(cp)));
        return sb.toString();
    }
}
