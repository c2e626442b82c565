package org.tomatotable.engine;

import android.app.Activity;

/**
 * Both ends of the game's host bridge on the Java side.
 *
 * The game reads {@link #currentActivity} for every host request and calls
 * the request's method on it by name. The activity answers through
 * {@link #sendMessage}, from whatever thread it likes.
 */
public final class TomatoPlayer {
    /** The host activity that takes the game's requests; null while there is none. */
    public static Activity currentActivity;

    private TomatoPlayer() {}

    /**
     * Calls the host-callable method {@code method} of the game's scene object
     * {@code object} with {@code value}, at the start of the game's next frame.
     * Safe from any thread; returns at once. A name the game does not know is
     * dropped there, with a line in the game's log.
     */
    public static native void sendMessage(String object, String method, String value);
}
