#pragma once

namespace eng {

// Registers the engine's own component types (Image, Text, Button,
// Pressable, Animator, Jolt) with their fields.
void RegisterEngineTypes();

}  // namespace eng
