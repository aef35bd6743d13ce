#pragma once

namespace webview {

// Makes, once, the GL context that the engine shares its pages' pictures through with the program's
// windows. Call it before the engine starts, that is before the first page view is made.
void makeSharedGlContext();

}  // namespace webview
