#pragma once

namespace webview {

// Settles what the engine reads once, as it starts: call it before the first profile is made.
void prepareEngineStart();

}  // namespace webview
