/*
 * Checks how scene text becomes objects: which values each kind of field takes, how references and
 * templates are found, and what a failed load tells the reader. The fixture registers a component
 * with many kinds of field before booting an app, and small helpers splice field text into a scene
 * around it. Good scenes are spawned and their fields read back; bad ones are written to a file
 * whose load must throw a SceneError with the right names in its text. The last test loads one
 * path again and again and compares each result with a direct parse.
 */
#include <string>
#include <vector>

#include "engine/assets/Fields.h"
#include "engine/assets/SceneLoader.h"
#include "engine/base/SceneError.h"
#include "tests/engine/core/EngineFixture.h"

using namespace eng;
using enginetest::EngineTest;

namespace {
// Carries one field of each kind the tests need. The defaults of count, speed, open, label and
// spot differ from the values loaded below, so a field the loader skipped would be noticed.
class Dish : public Component {
public:
    int count = 3;
    float speed = 1.5f;
    bool open = true;
    std::string label = "dish";
    Vec2 spot{1, 2};
    Color tint;
    Ref<Object> target;
    Ref<Image> picture;
    std::vector<int> slots;
    Template food;
    static void Register(Fields<Dish>& f) {
        // The order of these calls is the order of TypeInfo::fields: the dump test reads count at
        // index 0 and label at index 3, and expects ten in all. Adding or moving a field means
        // changing that test too.
        f.Add("count", &Dish::count)
            .Add("speed", &Dish::speed)
            .Add("open", &Dish::open)
            .Add("label", &Dish::label)
            .Add("spot", &Dish::spot)
            .Add("tint", &Dish::tint)
            .Add("target", &Dish::target)
            .Add("picture", &Dish::picture)
            .Add("slots", &Dish::slots)
            .Add("food", &Dish::food);
    }
};

class SceneLoaderTest : public EngineTest {
protected:
    void SetUp() override {
        // Registered under the name the scene text uses as its "type", so it must come before a
        // scene with a dish is loaded.
        Registry::Register<Dish>("TestDish");
        Boot();
    }
};

// The text is pasted straight after the dish's type, so it must start with a comma, as in `,
// "count": 7`; an empty string gives a dish with its defaults. Canvas holds Pic, which has an
// Image, and Plate, which has the dish, and the paths in the tests rely on those names.
std::string Doc(const std::string& dishFields) {
    return R"({"templates": {"Food": {"name": "Food"}}, "objects": [{"name": "Canvas", "children": [
      {"name": "Pic", "components": [{"type": "Image"}]},
      {"name": "Plate", "components": [{"type": "TestDish")" + dishFields + "}]}]}]}";
}
}  // namespace

TEST_F(SceneLoaderTest, LoadsEveryFieldKindAndResolvesReferences) {
    // The two references are written differently on purpose: target uses the path from the root,
    // picture only the name, and both lead to Pic. Where the field is a component Ref, the loader
    // goes on from the object to its Image.
    Object* canvas = Spawn(Doc(R"(, "count": 7, "speed": 2, "open": false, "label": "x", "spot": [5, 6],
        "tint": "#ff000080", "target": "Canvas/Pic", "picture": "Pic", "slots": [1, 2], "food": "Food")"));
    Dish* d = canvas->Find("Plate")->Get<Dish>();
    EXPECT_EQ(d->count, 7);
    // A whole number is taken for a float field, while the list of bad documents below shows that
    // 1.5 is refused for an int.
    EXPECT_EQ(d->speed, 2.0f);
    EXPECT_FALSE(d->open);
    EXPECT_EQ(d->label, "x");
    EXPECT_EQ(d->spot, (Vec2{5, 6}));
    // The last two digits of the colour are its alpha: hex 80 is 128, so the value is 128 / 255,
    // about 0.502.
    EXPECT_NEAR(d->tint.a, 128 / 255.0f, 1e-6);
    EXPECT_EQ(d->tint.g, 0.0f);
    EXPECT_EQ(d->target.get(), canvas->Find("Pic"));
    EXPECT_EQ(d->picture.get(), canvas->Find("Pic")->Get<Image>());
    EXPECT_EQ(d->slots, (std::vector<int>{1, 2}));
    EXPECT_TRUE(d->food);
}

TEST_F(SceneLoaderTest, RegistryDumpGivesEveryRegisteredField) {
    Object* canvas = Spawn(Doc(R"(, "target": "Pic")"));
    Dish* d = canvas->Find("Plate")->Get<Dish>();
    const Json dump = Registry::DumpFields(*d);
    const TypeInfo* info = Registry::Find("TestDish");
    ASSERT_NE(info, nullptr);
    ASSERT_EQ(info->fields.size(), 10u);
    for (auto& f : info->fields) EXPECT_TRUE(dump.contains(f.name)) << f.name;
    // Every field is known to be in the dump by now, so equal sizes mean it holds nothing else.
    EXPECT_EQ(dump.size(), info->fields.size());
    EXPECT_EQ(dump["count"], 3);
    // The scene gave just "Pic"; the dump writes the path from the root. The picture, which was
    // not set, comes out as null instead of being left out.
    EXPECT_EQ(dump["target"], "Canvas/Pic");
    EXPECT_EQ(dump["picture"], nullptr);
    // Defaults come from a fresh component.
    EXPECT_EQ(info->fields[0].defaultValue, 3);
    EXPECT_EQ(info->fields[3].defaultValue, "dish");
    // Engine widgets too.
    const TypeInfo* image = Registry::Find("Image");
    ASSERT_NE(image, nullptr);
    const Json imageDump = Registry::DumpFields(*canvas->Find("Pic")->Get<Image>());
    // These are looked up by name and not counted, so the Image may gain fields without breaking
    // this test.
    for (const char* f : {"sprite", "color", "takesHits", "keepAspect", "fill", "slice"})
        EXPECT_TRUE(imageDump.contains(f)) << f;
}

// A scene with one object "A" whose animator has `controller`.
std::string Anim(const std::string& controller) {
    // The controller text is pasted in unquoted, so it must be a complete JSON value.
    return R"({"objects": [{"name": "A", "components": [{"type": "Animator", "controller": )" + controller + "}]}]}";
}

// Objects nested `levels` deep, each the only child of the one above.
std::string Nested(int levels) {
    // The first loop opens an object and its child list per level, the second closes them.
    // Nested(2) gives one N inside another, the inner one with an empty child list; the final "]}"
    // closes the scene itself.
    std::string doc = R"({"objects": [)";
    for (int i = 0; i < levels; ++i) doc += R"({"name": "N", "children": [)";
    for (int i = 0; i < levels; ++i) doc += "]}";
    return doc + "]}";
}

TEST_F(SceneLoaderTest, BadDocumentsNameFileObjectAndField) {
    struct Case {
        const char* what;
        std::string doc;
        // Each of these must appear somewhere in the message; their order does not matter.
        std::vector<std::string> mentions;
    };
    // A message gives the file, then the object's path or templates/T, then Type.field, with an
    // index for a list element as in TestDish.slots[1]. An object without a name is called
    // "(object)". The numbers sit beyond different limits: 1e309 is more than a double can hold,
    // 99999999999 fits 64 bits but not an int, and 18446744073709551615 is the largest unsigned
    // 64-bit value. The object nesting is one level above the limit, while the 10000 brackets are
    // deep inside a single field's value.
    const std::vector<Case> cases{
        {"unknown type", R"({"objects": [{"name": "Canvas", "children": [{"name": "P", "components": [{"type": "Nope"}]}]}]})",
         {"scene.json", "Canvas/P", "components", "Nope"}},
        {"unknown field", Doc(R"(, "colour": 1)"), {"scene.json", "Canvas/Plate", "TestDish.colour"}},
        {"wrong value type", Doc(R"(, "count": "three")"), {"scene.json", "Canvas/Plate", "TestDish.count"}},
        {"float for an int", Doc(R"(, "count": 1.5)"), {"Canvas/Plate", "TestDish.count"}},
        {"bad list element", Doc(R"(, "slots": [1, "x"])"), {"Canvas/Plate", "TestDish.slots[1]"}},
        {"bad ref path", Doc(R"(, "target": "Canvas/Nobody")"), {"scene.json", "Canvas/Plate", "TestDish.target", "Canvas/Nobody"}},
        {"ref without the component", Doc(R"(, "picture": "Plate")"), {"Canvas/Plate", "TestDish.picture"}},
        {"missing template", Doc(R"(, "food": "Soup")"), {"scene.json", "Canvas/Plate", "TestDish.food", "Soup"}},
        {"bad colour", Doc(R"(, "tint": "#12")"), {"Canvas/Plate", "TestDish.tint"}},
        {"bad rect", R"({"objects": [{"name": "A", "rect": {"pos": [1]}}]})", {"scene.json", "A", "rect.pos"}},
        {"unknown object field", R"({"objects": [{"name": "A", "colour": 1}]})", {"scene.json", "A", "colour"}},
        {"nameless object", R"({"objects": [{"shown": true}]})", {"scene.json", "(object)", "name"}},
        {"no objects", R"({"templates": {}})", {"scene.json", "objects"}},
        {"bad template body", R"({"templates": {"T": {"name": "T", "components": [{"type": "Nope"}]}}, "objects": []})",
         {"scene.json", "templates/T", "Nope"}},
        {"invalid JSON", R"({"objects": [)", {"scene.json", "JSON"}},
        {"number too big for a double", Doc(R"(, "count": 1e309)"), {"scene.json", "JSON", "overflow", "1e309"}},
        {"int too big for its field", Doc(R"(, "count": 99999999999)"), {"Canvas/Plate", "TestDish.count", "out of range"}},
        {"unsigned too big for its field", Doc(R"(, "count": 18446744073709551615)"), {"TestDish.count", "out of range"}},
        {"objects nested too deep", Nested(SceneLoader::kMaxObjectDepth + 1), {"scene.json", "nested deeper than 64"}},
        {"values nested too deep", Doc(", \"slots\": " + std::string(10000, '[') + std::string(10000, ']')),
         {"scene.json", "nested deeper"}},
        {"template with a bad ref", R"({"templates": {"T": {"name": "T", "components": [{"type": "TestDish", "target": "T/Nobody"}]}}, "objects": []})",
         {"scene.json", "templates/T", "TestDish.target", "T/Nobody"}},
        {"animator clip with a bad length", Anim(R"({"states": {"Idle": {"clip": {"length": "x"}}}})"),
         {"scene.json", "A", "Animator.controller", "length"}},
        {"animator key that is no [time, value]", Anim(R"({"states": {"S": {"clip": {"tracks": [{"property": "alpha", "keys": [[0]]}]}}}})"),
         {"A", "Animator.controller", "alpha"}},
        {"animator position that is no [x, y]", Anim(R"({"states": {"S": {"clip": {"tracks": [{"property": "position", "keys": [[0, 5]]}]}}}})"),
         {"A", "Animator.controller", "position"}},
        {"animator track of an unknown property", Anim(R"({"states": {"S": {"clip": {"tracks": [{"property": "colour", "keys": []}]}}}})"),
         {"A", "Animator.controller", "colour"}},
        {"animator transition without a target", Anim(R"({"transitions": [{"trigger": "go"}]})"), {"A", "Animator.controller", "to"}},
        {"animator default that is no state", Anim(R"({"default": "Idel", "states": {"Idle": {}}})"),
         {"scene.json", "A", "Animator.controller", "default", "Idel"}},
        {"animator next that is no state", Anim(R"({"states": {"Eat": {"next": "Idel"}, "Idle": {}}})"),
         {"A", "Animator.controller", "Eat", "next", "Idel"}},
        {"animator transition to no state", Anim(R"({"states": {"Idle": {}}, "transitions": [{"to": "Eat", "trigger": "eat"}]})"),
         {"A", "Animator.controller", "to", "Eat"}},
        {"animator transition from no state",
         Anim(R"({"states": {"Idle": {}}, "transitions": [{"from": "Sleep", "to": "Idle", "trigger": "wake"}]})"),
         {"A", "Animator.controller", "from", "Sleep"}},
        {"animator track moving no object below it",
         R"({"objects": [{"name": "A", "children": [{"name": "Crumbs"}], "components": [{"type": "Animator", "controller":
           {"states": {"Eat": {"clip": {"tracks": [{"target": "Crumb", "property": "alpha", "keys": [[0, 1]]}]}}}}}]}]})",
         {"scene.json", "A", "Animator.controller", "Eat", "Crumb"}},
        {"template's animator track moving no object below it",
         R"({"templates": {"T": {"name": "T", "components": [{"type": "Animator", "controller":
           {"states": {"Spin": {"clip": {"tracks": [{"target": "Wheel", "property": "rotation", "keys": [[0, 1]]}]}}}}}]}},
           "objects": []})",
         {"scene.json", "templates/T", "Animator.controller", "Spin", "Wheel"}},
    };
    for (const Case& c : cases) {
        // Every case overwrites the same file, so each load must also notice that the text has
        // changed since the case before.
        Write("scene.json", c.doc);
        try {
            SceneLoader::LoadFile((dir / "scene.json").string());
            // Records the failure without leaving the test, so the remaining cases still run. An
            // exception of another type is not caught here and fails the test.
            ADD_FAILURE() << c.what << ": loaded";
        } catch (const SceneError& e) {
            const std::string msg = e.what();
            for (auto& m : c.mentions) EXPECT_NE(msg.find(m), std::string::npos) << c.what << ": " << msg << " lacks " << m;
        }
    }
}

TEST_F(SceneLoaderTest, ObjectsNestedToTheLimitLoad) {
    // Exactly the limit, one level less than the document refused above, so the two tests together
    // fix the boundary.
    Write("scene.json", Nested(SceneLoader::kMaxObjectDepth));
    auto roots = SceneLoader::LoadFile((dir / "scene.json").string());
    int depth = 0;
    // Follows the first child down and counts each object, the root included; the innermost has no
    // children, which ends the loop.
    for (Object* o = roots.at(0).get(); o; o = o->ChildCount() ? o->GetChild(0) : nullptr) ++depth;
    EXPECT_EQ(depth, SceneLoader::kMaxObjectDepth);
}

TEST_F(SceneLoaderTest, MissingFileIsASceneError) {
    try {
        SceneLoader::LoadFile((dir / "nowhere.json").string());
        // Unlike ADD_FAILURE, this leaves the test at once, which is fine as there is nothing more
        // to try.
        FAIL() << "loaded";
    } catch (const SceneError& e) {
        EXPECT_NE(std::string(e.what()).find("nowhere.json"), std::string::npos) << e.what();
    }
}

TEST_F(SceneLoaderTest, BrokenSceneLeavesTheCurrentOneInPlace) {
    // Scene 0 is made one that cannot load, because its component type is unknown. "Here" must
    // outlive the failed attempt, so the old scene may not be torn down before the new one has
    // been built.
    Write("scenes/s0.json", R"({"objects": [{"name": "Broken", "components": [{"type": "Nope"}]}]})");
    Spawn(R"({"objects": [{"name": "Here"}]})");
    app->LoadScene(0);
    EXPECT_THROW(Step(), SceneError);
    EXPECT_NE(app->FindByName("Here"), nullptr);
}

namespace {
// What a loaded tree holds, as text: names, the dish's fields and where its
// references point (by the object they reach, within `roots`).
std::string Describe(Object* o, Object* root) {
    // Marks only an object that is hidden itself; one that is out of sight because of its parent
    // gets no mark.
    std::string s = o->name + (o->IsShownItself() ? "" : "(hidden)");
    if (Dish* d = o->Get<Dish>()) {
        s += "{" + std::to_string(d->count) + "," + d->label + "," + std::to_string(d->slots.size());
        // The root is passed down unchanged, so the dish's target is compared with the Pic of its
        // own tree. A target that is unset or points into another load's tree reads as
        // "elsewhere".
        s += d->target.get() == root->Find("Pic") ? ",target=own Pic" : ",target=elsewhere";
        s += d->food ? ",food=" + d->food.name : ",no food";
        s += "}";
    }
    // For the first document the whole text is "Canvas [Pic] [Plate{7,x,2,target=own
    // Pic,food=Food}]".
    for (int i = 0; i < o->ChildCount(); ++i) s += " [" + Describe(o->GetChild(i), root) + "]";
    return s;
}
std::string Describe(const std::vector<std::unique_ptr<Object>>& roots) {
    std::string s;
    // Each tree serves as its own root, so a reference that crosses from one root to another would
    // not count as its own.
    for (auto& r : roots) s += Describe(r.get(), r.get()) + ";";
    return s;
}
}  // namespace

// A scene loaded again builds from the kept document: the same objects as a
// fresh parse, each load its own (references inside it, templates usable),
// and a file changed on disk, even to a text of the same length, is read anew.
TEST_F(SceneLoaderTest, LoadingAgainGivesWhatAFreshParseGivesAndSeesAChangedFile) {
    const std::string path = (dir / "scene.json").string();
    const std::string first = Doc(R"(, "count": 7, "label": "x", "slots": [1, 2], "target": "Canvas/Pic", "food": "Food")");
    Write("scene.json", first);
    // Parsed from the string and not through LoadFile, so nothing kept from an earlier load can
    // affect it; this is what the file loads are measured against.
    const auto fresh = SceneLoader::LoadJson(SceneLoader::ParseJson(first, path), path);
    const auto once = SceneLoader::LoadFile(path);
    // Nothing is written between these two calls, so the second one can be served from the kept
    // document.
    const auto again = SceneLoader::LoadFile(path);
    EXPECT_EQ(Describe(once), Describe(fresh));
    EXPECT_EQ(Describe(again), Describe(fresh));
    // Equal descriptions alone would also come out if all three loads had a wrong target, so the
    // right one is asked for by name.
    EXPECT_NE(Describe(again).find("target=own Pic"), std::string::npos) << Describe(again);
    // Two loads share no object.
    EXPECT_NE(again.at(0)->Find("Plate")->Get<Dish>()->target.get(), once.at(0)->Find("Pic"));
    // Shows that the template handle of a repeated load can still be cloned, not just that it
    // carries the right name.
    EXPECT_EQ(Clone(again.at(0)->Find("Plate")->Get<Dish>()->food, again.at(0).get())->name, "Food(Clone)");

    struct Change {
        const char* what;
        std::string doc;
        std::string expect;
    };
    // The first change swaps 7 for 8 and x for y, so the file's size stays as it was and cannot
    // give the change away. The last one returns to the first text after two others, so what was
    // kept from the load just before must be dropped again.
    const std::vector<Change> changes = {
        {"same length", Doc(R"(, "count": 8, "label": "y", "slots": [1, 2], "target": "Canvas/Pic", "food": "Food")"),
         "{8,y,2,target=own Pic,food=Food}"},
        {"longer", Doc(R"(, "count": 9, "label": "longer", "slots": [1, 2, 3], "target": "Canvas/Pic")"),
         "{9,longer,3,target=own Pic,no food}"},
        {"back to the first", first, "{7,x,2,target=own Pic,food=Food}"},
    };
    for (const Change& c : changes) {
        Write("scene.json", c.doc);
        const std::string got = Describe(SceneLoader::LoadFile(path));
        // The literal text catches a mistake that LoadFile and the direct parse would share; the
        // comparison after it covers the rest of the tree.
        EXPECT_NE(got.find(c.expect), std::string::npos) << c.what << ": " << got;
        EXPECT_EQ(got, Describe(SceneLoader::LoadJson(SceneLoader::ParseJson(c.doc, path), path))) << c.what;
    }
    // A file turned bad after it loaded fails as a bad file does, not from what was kept.
    Write("scene.json", R"({"objects": [{"name": "Broken", "components": [{"type": "Nope"}]}]})");
    EXPECT_THROW(SceneLoader::LoadFile(path), SceneError);
}
