package android.os;

// Stand-in for Android's Bundle (only its name is used).
public final class Bundle {}
