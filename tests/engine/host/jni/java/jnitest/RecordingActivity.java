package jnitest;

import android.app.Activity;

// A host activity that writes every request down, plus two that throw.
public class RecordingActivity extends Activity {
    public void ShowShopAD() { Calls.record("ShowShopAD"); }
    public void ShowPropAD() { Calls.record("ShowPropAD"); }
    public void ShowPassAD() { Calls.record("ShowPassAD"); }
    public void ShowAngerEndAD() { Calls.record("ShowAngerEndAD"); }
    public void ShowKnifeEndAD() { Calls.record("ShowKnifeEndAD"); }
    public void ShowBossWinEndAD() { Calls.record("ShowBossWinEndAD"); }
    public void ShowBossDieEndAD() { Calls.record("ShowBossDieEndAD"); }
    public void ShowZeroAngerEndAD() { Calls.record("ShowZeroAngerEndAD"); }
    public void ShowNoFoodEatEndAD() { Calls.record("ShowNoFoodEatEndAD"); }
    public void GameExit() { Calls.record("GameExit"); }
    public void MoreGame() { Calls.record("MoreGame"); }
    public void Policy() { Calls.record("Policy"); }

    public void SetEmail(String a, String b, String c) { Calls.record("SetEmail(" + a + "," + b + "," + c + ")"); }
    public void SetMoreGame(String a, String b, String c) { Calls.record("SetMoreGame(" + a + "," + b + "," + c + ")"); }
    public void SetPolicy(String a, String b, String c) { Calls.record("SetPolicy(" + a + "," + b + "," + c + ")"); }

    // Named like a request, but takes the wrong arguments.
    public void Report(int code) { Calls.record("Report"); }

    public void Explode() { throw new IllegalStateException("no ads today"); }
    public void ExplodeWith(String a, String b, String c) { throw new IllegalStateException(a); }
}
