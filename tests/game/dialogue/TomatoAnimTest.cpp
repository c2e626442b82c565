/*
 * Launches the game, calls the tomato's face methods directly and reads back the sprites, shown
 * flags and animator states they leave.
 */
#include "../GameFixture.h"
#include "game/dialogue/TomatoAnim.h"

namespace {

using Faces = GameFixture;

TEST_F(Faces, FacesExcludeEachOtherAndTheEyesFollowTheMood) {
    Launch();
    UntilCanDrag();
    game::TomatoAnim& t = *DM().tAnim;
    auto eye = [&] { return t.Eye_Img->sprite; };
    t.NoFood();
    EXPECT_EQ(eye(), "tomato_eyes_nofood");
    EXPECT_TRUE(t.isAnimPlay());
    t.Smile();
    // Smile ends the state isAnimPlay reports but leaves NoFood's eyes alone; the plain eyes
    // return with Say.
    EXPECT_EQ(eye(), "tomato_eyes_nofood");
    EXPECT_FALSE(t.isAnimPlay());
    t.Say();
    EXPECT_EQ(eye(), "tomato_eyes");
    int shown = 0;
    for (auto& face : t.noEye_Child_Trans) shown += face->IsShownItself();
    EXPECT_EQ(shown, 1);
    EXPECT_TRUE(t.Image_Say->IsShownItself());
}

TEST_F(Faces, AngerDefRestsTheAngryEatingFaceOnTheTalkingFacesSprite) {
    Launch();
    UntilCanDrag();
    game::TomatoAnim& t = *DM().tAnim;
    t.AngerEat();
    EXPECT_FALSE(t.Eye_Img->object().IsShownItself());
    // Hidden by hand, so that the face can only be showing below because AngerDef showed it.
    t.angerEat->SetShown(false);
    t.AngerDef();
    EXPECT_TRUE(t.angerEat->IsShownItself());
    EXPECT_FALSE(t.angerEat->Get<eng::Animator>()->enabled());
    EXPECT_EQ(t.angerEat->Get<eng::Image>()->sprite, "tomato_angry_say");
}

TEST_F(Faces, DaoRestartsFromItsSetUpSprite) {
    Launch();
    UntilCanDrag();
    game::TomatoAnim& t = *DM().tAnim;
    t.Dao();
    t.DaoSay();
    // Plants a sprite other than the starting one, so the second Dao has something to undo.
    t.Image_Dao->Get<eng::Image>()->sprite = "tomato_dead";
    t.Dao();
    EXPECT_EQ(t.Image_Dao->Get<eng::Image>()->sprite, "tomato_knife");
    EXPECT_TRUE(t.Image_Dao->Get<eng::Animator>()->enabled());
}

}  // namespace
