#include "shell/SettingsFile.h"

void SettingsFile::write()
{
}

void SettingsFile::read()
{
}
