package jnitest;

import org.tomatotable.engine.TomatoPlayer;

// Callbacks sent the way a host activity sends them: from a thread of its own.
public final class Senders {
    public static void sendFromThread(String object, String method, String value) throws InterruptedException {
        Thread t = new Thread(() -> TomatoPlayer.sendMessage(object, method, value));
        t.start();
        t.join();
    }

    // Chinese text and a character beyond U+FFFF, written here in Java.
    public static void sendChineseFromThread() throws InterruptedException {
        sendFromThread("Text_Email", "setEmail", "客服\uD83D\uDE00邮箱");
    }
}
