/*
 * A function-local static holds the cat picture: catmac fills it from the resources folder while
 * it is empty, and forgetCatPictureForTesting empties it.
 */
#include "accessories/CatPicture.h"

#include "platform/FolderItem.h"

namespace {
platform::PicturePtr& cache()
{
    static platform::PicturePtr picture;
    return picture;
}
}  // namespace

platform::PicturePtr catmac()
{
    if (cache())
        return cache();
    const std::optional<platform::FolderItem> resources = platform::resourcesFolder();
    if (!resources)
        return nullptr;
    cache() = resources->child(QStringLiteral("catmac.JPG")).openAsPicture();
    return cache();
}

void forgetCatPictureForTesting()
{
    cache().reset();
}
