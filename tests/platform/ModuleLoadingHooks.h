#pragma once

// What the held-loading engine module calls in the test that loads it: the test executable exports
// these, so that the module reaches them while the dynamic loader still holds it.
extern "C" {
// From the module's constructor, inside its loading: returns when the test lets the loading end.
void lumopad_test_module_loading();
// From the making of its engine, where the real one loads its sound font: returns when the test
// lets it.
void lumopad_test_sound_font_loading();
}
