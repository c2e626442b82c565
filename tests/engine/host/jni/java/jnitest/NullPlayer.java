package jnitest;

import android.app.Activity;

// A player class before its activity was created.
public final class NullPlayer {
    public static Activity currentActivity;
}
