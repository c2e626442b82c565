package android.util;

import java.util.ArrayList;
import java.util.List;

// Stand-in for Android's log: keeps "TAG: message" lines for the tests to read.
public final class Log {
    private static final List<String> lines = new ArrayList<>();

    public static synchronized int i(String tag, String msg) {
        lines.add(tag + ": " + msg);
        return 0;
    }

    // Every line since the last call, joined by newlines.
    public static synchronized String drain() {
        String all = String.join("\n", lines);
        lines.clear();
        return all;
    }
}
