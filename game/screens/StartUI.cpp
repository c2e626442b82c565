#include "game/screens/StartUI.h"

#include "engine/app/App.h"
#include "engine/assets/Fields.h"
#include "engine/audio/Audio.h"
#include "engine/base/Input.h"
#include "engine/store/KeyValueStore.h"
#include "game/effects/Caption.h"
#include "game/host/ADSS.h"
#include "game/state/Global.h"
#include "game/state/NextLevel.h"
#include "game/state/StoredValues.h"
#include "game/table/GameOver.h"

namespace game {

using eng::App;
using eng::Button;
using eng::Object;
using eng::Ref;

void StartUI::Setup() {
    InitGameOver();
    // "下一关" asked for this screen: it is drawn before Start, so it shows
    // the loading panel from its first picture, not the main panel for a frame.
    goStraightOn_ = NextLevel::Take();
    if (goStraightOn_) {
        object().FindOrThrow("Panel_Main").SetShown(false);
        object().FindOrThrow("Panel/tomato").SetShown(false);
        object().FindOrThrow("Panel_Loading").SetShown(true);
    }
}

void StartUI::Start() {
    Instance = this;
    eng::Audio::Music("music_light");
    InitGlobal();
    InitUI();
    ReStart();
    ShopInit();
    // "下一关" on the level-passed panel: on to the table as 开始游戏 goes
    // there (whichever way it is wired now), loading screen and all.
    if (goStraightOn_) enter_Button->onClick.Fire();
}

void StartUI::Update() {
    shop.FollowPointer();
    // Escape (a phone's back key) on the main panel asks to quit, as EXIT does.
    if (eng::Input::KeyPressed(eng::Key::Escape) && ADSS::Instance) {
        const Object* main = object().FindChild("Panel_Main");
        if (main && main->IsShown()) ADSS::Instance->GameExit();
    }
}

void StartUI::OnDestroy() {
    // Clears only its own entry: if another StartUI has taken Instance meanwhile, this one's end
    // must not wipe it.
    if (Instance == this) Instance = nullptr;
}

// Both objects are kept across scenes, so each is looked for first; a second visit to the start
// screen would otherwise make a second pair.
void StartUI::InitGameOver() {
    App& app = App::Current();
    if (!app.FindFirst<GameOver>(true)) {
        Object* o = app.CreateObject("GameOver");
        o->Add<GameOver>();
        App::KeepAcrossScenes(o);
    }
    if (!app.FindFirst<ADSS>(true)) {
        Object* o = app.CreateObject("ADSS");
        o->Add<ADSS>();
        App::KeepAcrossScenes(o);
    }
}

void StartUI::InitGlobal() {
    App& app = App::Current();
    // A Global from an earlier visit is used again with the values it has in memory. Only a newly
    // made one reads the store, in its Setup.
    global = app.FindFirst<Global>(true);
    if (!global) {
        Object* o = app.CreateObject("Global");
        global = o->Add<Global>();
        App::KeepAcrossScenes(o);
    }
}

void StartUI::InitUI() {
    panel = &object().FindOrThrow("Panel");
    Ref<Object> main = &object().FindOrThrow("Panel_Main");
    main->SetShown(true);
    Panel_Shop = &object().FindOrThrow("Panel_Shop");
    Panel_Shop->SetShown(false);
    Ref<Object> shopPanel = Panel_Shop;

    // The shop's card stands in front of the title and the tomato ("Panel"),
    // all but the top of the title, which would show cut in half above it: the
    // panel goes while the shop shows.
    Ref<Object> header = panel;
    object().FindOrThrow("Panel_Main/Shop").Get<Button>()->onClick.AddHandler([main, shopPanel, header] {
        ADSS::Instance->ShowShopAD();
        main->SetShown(false);
        header->SetShown(false);
        shopPanel->SetShown(true);
    });
    Ref<Object> top = &object().FindOrThrow("Panel_Top");
    object().FindOrThrow("Panel_Shop/Button_Return").Get<Button>()->onClick.AddHandler([main, shopPanel, top, header] {
        top->GetChild(0)->SetShown(false);
        shopPanel->SetShown(false);
        header->SetShown(true);
        main->SetShown(true);
    });
    object().FindOrThrow("Panel_Main/EXIT").Get<Button>()->onClick.AddHandler([] { ADSS::Instance->GameExit(); });

    Object* root = &object();
    while (root->Parent()) root = root->Parent();
    shop.tip = root->FindOrThrow("Panel_Top").GetChild(0);
    shop.refusal = root->FindOrThrow("Panel_Top/Caption").Get<Caption>();
    shop.reward = root->FindOrThrow("Panel_Top/Reward").Get<Caption>();

    enter_Button = object().FindOrThrow("Panel_Main/Enter").Get<Button>();
    Ref<Object> tomato = &object().FindOrThrow("Panel/tomato");
    Ref<Object> loading = &object().FindOrThrow("Panel_Loading");
    enter_Button->onClick.AddHandler([this, main, tomato, loading] {
        main->SetShown(false);
        tomato->SetShown(false);
        loading->SetShown(true);
        StartSequence(Load(1));
    });
}

eng::Sequence StartUI::Load(int num) {
    co_await eng::Wait(2.0f);
    eng::Scenes::LoadScene(num);
}

void StartUI::ReStart() {
    if (ReadStored("ending") == 0) return;
    Object::Destroy(&object().FindOrThrow("Panel/tomato"));
    // The tomato is gone to its ending: its seat shows its plate and note, not a hole.
    object().FindOrThrow("Panel/tomato_away").SetShown(true);
    enter_Button->onClick.ClearHandlers();
    enter_Button->onClick.AddHandler([this] {
        object().FindOrThrow("Panel_Main").SetShown(false);
        if (Object* tomato = object().Find("Panel/tomato")) tomato->SetShown(false);
        object().FindOrThrow("Panel_Loading").SetShown(true);
        StartSequence(Load(2));
    });
}

void StartUI::ShopInit() { shop.ShopInit(*Panel_Shop, {prop_bgs, props, prop, video}); }

void StartUI::Register(eng::Fields<StartUI>& f) {
    f.Add("prop_bgs", &StartUI::prop_bgs)
        .Add("props", &StartUI::props)
        .Add("prop", &StartUI::prop)
        .Add("video", &StartUI::video);
}

}  // namespace game
