package jnitest;

import android.app.Activity;

// A player class whose activity writes every request down.
public final class RecordingPlayer {
    public static Activity currentActivity = new RecordingActivity();
}
