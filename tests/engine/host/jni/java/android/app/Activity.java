package android.app;

import android.os.Bundle;

// Just enough of Android's Activity for the shipped Java to compile and run on a desktop JVM.
public class Activity {
    protected void onCreate(Bundle savedInstanceState) {}
    protected void onDestroy() {}
}
