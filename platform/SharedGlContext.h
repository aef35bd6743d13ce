#pragma once

namespace platform {

// Makes, once, the OpenGL context that the web engine shares its pages' pictures through with the
// program's windows. Call it before the engine's module is loaded.
void makeSharedGlContext();

}  // namespace platform
