#include <string>
#include <vector>

#include "engine/render/DrawList.h"
#include "engine/ui/Widgets.h"
#include "tests/engine/core/EngineFixture.h"

using namespace eng;
using enginetest::EngineTest;

namespace {
const char* kScene = R"({"objects": [{"name": "Canvas", "rect": {"pos": [540, 960], "size": [1080, 1920]}, "children": [
  {"name": "Back", "components": [{"type": "Image", "sprite": "table"}]},
  {"name": "Panel", "rect": {"pos": [100, 0], "scale": [2, 2]}, "children": [
    {"name": "Food", "rect": {"pos": [10, 0], "size": [50, 40]}, "components": [{"type": "Image", "sprite": "apple"}]},
    {"name": "Hidden", "active": false, "components": [{"type": "Image", "sprite": "ghost"}]},
    {"name": "Label", "components": [{"type": "Text", "text": "hi", "fontSize": 20}]}]},
  {"name": "Front", "components": [{"type": "Image", "sprite": "cover", "enabled": false}, {"type": "Image", "sprite": "top"}]}]}]})";

class DrawListTest : public EngineTest {
protected:
    void SetUp() override {
        Boot({kScene});
        Step();
    }
    std::vector<std::string> Names() const {
        std::vector<std::string> out;
        for (auto& d : app->LastDrawList().items) out.push_back(d.kind == DrawItem::Kind::Text ? "text:" + d.text : d.sprite);
        return out;
    }
};
}  // namespace

TEST_F(DrawListTest, HierarchyOrderWithoutInactiveOrDisabled) {
    EXPECT_EQ(Names(), (std::vector<std::string>{"table", "apple", "text:hi", "top"}));
    const DrawItem& food = app->LastDrawList().items[1];
    EXPECT_EQ(food.center, (Vec2{540 + 100 + 20, 960}));
    EXPECT_EQ(food.size, (Vec2{100, 80}));
    EXPECT_EQ(app->LastDrawList().items[2].fontSize, 40);
}

TEST_F(DrawListTest, ChangedOnlyWhenSomethingShownChanged) {
    Step();
    EXPECT_FALSE(app->DrawListChanged());
    app->FindPath("Panel/Food")->Get<Image>()->color.a = 0.5f;
    Step();
    EXPECT_TRUE(app->DrawListChanged());
    Step();
    EXPECT_FALSE(app->DrawListChanged());
    app->FindPath("Panel/Hidden")->SetActive(true);
    Step();
    EXPECT_TRUE(app->DrawListChanged());
    EXPECT_EQ(Names(), (std::vector<std::string>{"table", "apple", "ghost", "text:hi", "top"}));
    app->FindPath("Panel/Label")->Get<Text>()->text = "bye";
    Step();
    EXPECT_TRUE(app->DrawListChanged());
    Object::Destroy(app->FindByName("Back"));
    Step();
    EXPECT_TRUE(app->DrawListChanged());
    EXPECT_EQ(Names().front(), "apple");
}
