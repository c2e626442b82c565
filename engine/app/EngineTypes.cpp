/*
 * Makes the engine's UI and animation components known to the Registry, so the scene loader can
 * create them by name and set their listed members. This has to run before a scene using them
 * loads, or the loader stops with "unknown component type".
 */
#include "engine/app/EngineTypes.h"

#include "engine/anim/Animator.h"
#include "engine/anim/Jolt.h"
#include "engine/assets/Fields.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Widgets.h"

namespace eng {

// A second call changes nothing, because Register returns early for a name it already holds.
void RegisterEngineTypes() {
    // The strings are the keys authored in scene files; a renamed key makes files that use the old
    // one fail.
    Registry::Register<Image>("Image", [](Fields<Image>& f) {
        f.Add("sprite", &Image::sprite)
            .Add("color", &Image::color)
            .Add("takesHits", &Image::takesHits)
            .Add("keepAspect", &Image::keepAspect)
            .Add("fill", &Image::fill)
            .Add("slice", &Image::slice);
    });
    Registry::Register<Text>("Text", [](Fields<Text>& f) {
        f.Add("text", &Text::text)
            .Add("key", &Text::key)
            .Add("fontSize", &Text::fontSize)
            .Add("color", &Text::color)
            .Add("alignment", &Text::alignment)
            .Add("padding", &Text::padding)
            .Add("shrinkToFit", &Text::shrinkToFit)
            .Add("minFontSize", &Text::minFontSize)
            .Add("takesHits", &Text::takesHits);
    });
    Registry::Register<Pressable>("Pressable", [](Fields<Pressable>& f) { f.Add("acceptsInput", &Pressable::acceptsInput); });
    Registry::Register<Button>("Button", [](Fields<Button>& f) { f.Add("acceptsInput", &Button::acceptsInput).Add("sound", &Button::sound); });
    Registry::Register<Slider>("Slider", [](Fields<Slider>& f) { f.Add("acceptsInput", &Slider::acceptsInput).Add("value", &Slider::value); });
    Registry::Register<Animator>("Animator");
    Registry::Register<Jolt>("Jolt");
}

}  // namespace eng
