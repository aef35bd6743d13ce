/*
 * Holds the program's file types in one process-wide registry and turns a ";"-joined list of type
 * names into a FileFilter. filter looks each name up with find, a linear scan that returns the
 * first type of that name. It merges the type's extensions into one lower-case list without
 * repeats and builds one dialog name filter per type. accepts then matches a path's lower-cased
 * suffix against that list.
 */
#include "platform/FileTypes.h"

#include <QFileInfo>

namespace platform {

QStringList FileType::extensionList() const
{
    QStringList out;
    // Entries are trimmed and empty pieces skipped, so ".mov; .moov;" gives ".mov" and ".moov".
    for (const QString& e : Extensions.split(u';', Qt::SkipEmptyParts))
        out << e.trimmed();
    return out;
}

bool FileType::acceptsEveryFile() const
{
    return extensionList().isEmpty() && MacType == QLatin1String("????");
}

bool FileFilter::accepts(const QString& path) const
{
    if (anyFile)
        return true;
    const QString suffix = QFileInfo(path).suffix().toLower();
    // A path with no suffix, such as "Makefile" or "a.", never passes a typed filter.
    if (suffix.isEmpty())
        return false;
    return extensions.contains(QLatin1Char('.') + suffix);
}

FileTypeRegistry& FileTypeRegistry::instance()
{
    static FileTypeRegistry registry;
    return registry;
}

void FileTypeRegistry::add(std::shared_ptr<FileType> type)
{
    m_types.push_back(std::move(type));
}

void FileTypeRegistry::clear()
{
    m_types.clear();
}

std::shared_ptr<FileType> FileTypeRegistry::find(const QString& name) const
{
    for (const auto& t : m_types) {
        if (t->Name == name)
            return t;
    }
    return nullptr;
}

FileFilter FileTypeRegistry::filter(const QString& names) const
{
    FileFilter out;
    if (names.isEmpty()) {
        out.anyFile = true;
        return out;
    }
    for (const QString& name : names.split(u';', Qt::SkipEmptyParts)) {
        const auto type = find(name);
        if (!type)
            continue;
        if (type->acceptsEveryFile()) {
            // Its name is ours, not the user's: a dialog offers every file in Qt's own words.
            out.anyFile = true;
            continue;
        }
        QStringList patterns;
        // The list entry is lower-cased but the dialog pattern keeps the case as given: ".MOV"
        // gives ".mov" and "*.MOV".
        for (const QString& ext : type->extensionList()) {
            const QString lower = ext.toLower();
            if (!out.extensions.contains(lower))
                out.extensions << lower;
            const QString pattern = QLatin1Char('*') + ext;
            if (!patterns.contains(pattern))
                patterns << pattern;
        }
        if (!patterns.isEmpty())
            out.dialogNameFilters << QStringLiteral("%1 (%2)").arg(type->Name, patterns.join(u' '));
    }
    return out;
}

}  // namespace platform
