package jnitest;

// A player class whose field has another type than the bridge reads.
public final class ObjectPlayer {
    public static Object currentActivity = new RecordingActivity();
}
