/*
 * Builds the program's five file types, each with a name, extensions and Mac type and creator
 * codes. It registers each with the platform registry and keeps them in FileTypes' static pointers
 * for use in filters.
 */
#include "shell/FileTypes.h"

std::shared_ptr<platform::FileType> FileTypes::pAcceptAll;
std::shared_ptr<platform::FileType> FileTypes::pText;
std::shared_ptr<platform::FileType> FileTypes::pVideoQuicktime;
std::shared_ptr<platform::FileType> FileTypes::pApplicationRtf;
std::shared_ptr<platform::FileType> FileTypes::pAudioMp3;

namespace {

std::shared_ptr<platform::FileType> makeType(const char* name, const char* extensions, const char* macType,
                                             const char* macCreator)
{
    auto type = std::make_shared<platform::FileType>();
    type->Name = QString::fromUtf8(name);
    type->Extensions = QString::fromUtf8(extensions);
    type->MacType = QString::fromUtf8(macType);
    type->MacCreator = QString::fromUtf8(macCreator);
    platform::FileTypeRegistry::instance().add(type);
    return type;
}

}  // namespace

void FileTypes::_Initialize()
{
    // Emptied first, so a repeated call leaves the registry with these five rather than adding
    // them again.
    platform::FileTypeRegistry::instance().clear();
    pAcceptAll = makeType("accept/all", "", "????", "????");
    pText = makeType("text", ".txt", "TEXT", "LmpA");
    pVideoQuicktime = makeType("video/quicktime", ".moov;.mov;.qt;.qt;.mov;.movie", "MooV", "TVOD");
    pApplicationRtf = makeType("application/rtf", ".rtf", "TEXT", "MSWD");
    pAudioMp3 = makeType("audio/mp3", ".mp3", "", "");
}

void _InitFileTypes()
{
    FileTypes::_Initialize();
}
