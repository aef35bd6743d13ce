#pragma once

// How long a test waits for what should come at once: only against a hang, far above what a
// busy machine takes.
namespace testwait { constexpr int kHangMs = 120000; }
