#pragma once

#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

namespace platform {

// A kind of file, named so that dialogs and drop targets can be given a filter of names.
struct FileType {
    QString Name;
    QString Extensions;  // ".moov;.mov;..." (may repeat entries)
    QString MacType;     // inert: kept as given
    QString MacCreator;  // inert: kept as given

    QStringList extensionList() const;
    // A type without extensions whose Mac type is "????" stands for every file.
    bool acceptsEveryFile() const;
};

// What a filter (file-type names joined by ";") lets through.
struct FileFilter {
    bool anyFile = false;
    QStringList extensions;  // lower case, with the leading dot, no repeats
    QStringList dialogNameFilters;  // for file dialogs: "text (*.txt)"; none for a type that takes every file

    bool accepts(const QString& path) const;
    bool isEmpty() const { return !anyFile && extensions.isEmpty(); }
};

// The program's file types, by name. The application defines them at start-up.
class FileTypeRegistry {
public:
    static FileTypeRegistry& instance();

    void add(std::shared_ptr<FileType> type);
    void clear();
    std::shared_ptr<FileType> find(const QString& name) const;

    // "" and a filter naming a type that stands for every file let any file through; a name that no
    // type defines adds nothing.
    FileFilter filter(const QString& names) const;

private:
    std::vector<std::shared_ptr<FileType>> m_types;
};

}  // namespace platform
