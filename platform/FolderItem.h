#pragma once

#include <QString>

#include <memory>
#include <optional>

class QFile;
class QSaveFile;
class QTextStream;

namespace platform {

class Movie;
class Picture;
class TextInputStream;
class TextOutputStream;

// A reference to a file or folder by path; the file need not exist.
class FolderItem {
public:
    FolderItem() = default;
    explicit FolderItem(QString path);

    const QString& path() const { return m_path; }
    QString name() const;
    bool exists() const;
    bool isFolder() const;
    FolderItem child(const QString& name) const;
    FolderItem parent() const;

    // Text files are read and written as UTF-8, lines ended by "\n".
    std::unique_ptr<TextInputStream> openAsTextFile() const;    // null when it cannot be opened
    std::unique_ptr<TextOutputStream> createTextFile() const;   // null when it cannot be created there
    std::shared_ptr<Picture> openAsPicture() const;             // null when it holds no picture
    std::shared_ptr<Movie> openAsMovie() const;                 // null when it holds no movie or sound

    friend bool operator==(const FolderItem& a, const FolderItem& b) { return a.m_path == b.m_path; }

private:
    QString m_path;
};

class TextInputStream {
public:
    explicit TextInputStream(std::unique_ptr<QFile> file);
    ~TextInputStream();
    // The next line without its line ending ("\r\n" and "\n" both end a line); "" past the end.
    QString readLine();
    QString readAll();
    bool atEnd() const;
    void close();

private:
    std::unique_ptr<QFile> m_file;
};

// Writes a new file whole. The text goes to a file beside the target, which replaces the target
// only when close() finds that everything was written: a failed write (a full disk) leaves an older
// file of that name as it was.
class TextOutputStream {
public:
    explicit TextOutputStream(std::unique_ptr<QSaveFile> file);
    ~TextOutputStream();  // closes the stream when nobody did
    void write(const QString& text);
    void writeLine(const QString& text);  // text followed by "\n"
    // Puts the file in place; false when any write failed or the file could not be replaced.
    bool close();

private:
    std::unique_ptr<QSaveFile> m_file;
    bool m_closed = false;
    bool m_committed = false;
};

// The folder the program keeps its settings in (created when first asked for).
FolderItem applicationFolder();
// The "Resources" folder beside the executable; empty when there is none.
std::optional<FolderItem> resourcesFolder();
// GetFolderItem("") gives the application's folder; any other path names that file.
FolderItem GetFolderItem(const QString& path);

// Test seams: where the settings and the resources are.
void setApplicationFolderForTesting(const QString& path);
void setResourcesFolderForTesting(const QString& path);

}  // namespace platform
