package org.tomatotable.engine;

import android.app.Activity;
import android.os.Bundle;
import android.util.Log;

/**
 * The publisher's activity around the game: every request the game makes, by
 * the name it calls. The bodies only log; a publisher fills them in with its
 * ads, its exit dialog and its service values.
 *
 * The game calls these methods on its own thread and goes on as soon as they
 * return: show anything on the UI thread (runOnUiThread) and return at once.
 * An exception thrown here is dropped by the game.
 */
public class TomatoHostActivity extends Activity {
    private static final String TAG = "TomatoHost";

    @Override
    protected void onCreate(Bundle savedInstanceState) {
        super.onCreate(savedInstanceState);
        // The game's native library; its JNI_OnLoad wires TomatoPlayer.sendMessage.
        System.loadLibrary("tomatotable");
        TomatoPlayer.currentActivity = this;
    }

    @Override
    protected void onDestroy() {
        if (TomatoPlayer.currentActivity == this) TomatoPlayer.currentActivity = null;
        super.onDestroy();
    }

    /** The shop was opened. */
    public void ShowShopAD() { Log.i(TAG, "ShowShopAD"); }

    /**
     * The rewarded ad for a prop. Once the player has watched it to the end:
     * {@code TomatoPlayer.sendMessage("ADSS", "AddProp_CallBack", "");}
     */
    public void ShowPropAD() { Log.i(TAG, "ShowPropAD"); }

    /** A level was passed. */
    public void ShowPassAD() { Log.i(TAG, "ShowPassAD"); }

    /** Ending 1 is shown. */
    public void ShowAngerEndAD() { Log.i(TAG, "ShowAngerEndAD"); }

    /** Ending 2 is shown. */
    public void ShowKnifeEndAD() { Log.i(TAG, "ShowKnifeEndAD"); }

    /** Ending 3 is shown. */
    public void ShowBossWinEndAD() { Log.i(TAG, "ShowBossWinEndAD"); }

    /** Ending 4 is shown. */
    public void ShowBossDieEndAD() { Log.i(TAG, "ShowBossDieEndAD"); }

    /** Ending 5 is shown. */
    public void ShowZeroAngerEndAD() { Log.i(TAG, "ShowZeroAngerEndAD"); }

    /** Ending 6 is shown. */
    public void ShowNoFoodEatEndAD() { Log.i(TAG, "ShowNoFoodEatEndAD"); }

    /** The player pressed the exit button; the game does not quit by itself. */
    public void GameExit() { Log.i(TAG, "GameExit"); }

    /** The more-games button was pressed. */
    public void MoreGame() { Log.i(TAG, "MoreGame"); }

    /** The privacy-policy button was pressed. */
    public void Policy() { Log.i(TAG, "Policy"); }

    /**
     * The customer-service mail label came into view. Answer with
     * {@code TomatoPlayer.sendMessage(object, method, account)}: "-1" hides the
     * label, anything else is the mail account it shows.
     */
    public void SetEmail(String object, String method, String value) {
        Log.i(TAG, "SetEmail " + object + " " + method + " " + value);
    }

    /** The more-games button came into view; answer "-1" to hide it. */
    public void SetMoreGame(String object, String method, String value) {
        Log.i(TAG, "SetMoreGame " + object + " " + method + " " + value);
    }

    /** The privacy-policy button came into view; answer "-1" to hide it. */
    public void SetPolicy(String object, String method, String value) {
        Log.i(TAG, "SetPolicy " + object + " " + method + " " + value);
    }
}
