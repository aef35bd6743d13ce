#pragma once

#include "platform/FileTypes.h"

#include <memory>

// The program's five file types. The rest of the program names them in filters only.
struct FileTypes {
    static std::shared_ptr<platform::FileType> pAcceptAll;
    static std::shared_ptr<platform::FileType> pText;
    static std::shared_ptr<platform::FileType> pVideoQuicktime;
    static std::shared_ptr<platform::FileType> pApplicationRtf;
    static std::shared_ptr<platform::FileType> pAudioMp3;

    // Builds the five members, in this order, and registers them with the platform.
    static void _Initialize();
};

void _InitFileTypes();
