/*
 * Three file commands share one set of common-dialog settings that persists between uses. Each
 * command fills in the title, filter, default extension, folder and current name, turns them into
 * a platform file request, and asks the platform's dialogs for a path, treating an absent or empty
 * answer as a cancel. The two saves add the default extension to a name that has none and write
 * the whole content through WriteFileAtomically, while the load reads the chosen file with
 * ReadDocumentFile. The chosen path is written back into both the settings and the caller's
 * fileName.
 */
#include "workspace/document_files.h"

#include "workspace/platform/platform.h"

#include <QBuffer>
#include <QFileInfo>

namespace linoveta {

namespace {

void Prepare(CommonDialogSettings &dialog, const QString &title, const QString &filter,
             const QString &defaultExt, const QString &folder, const QString &fileName)
{
    dialog.title = title;
    dialog.filter = filter;
    // The first filter in the list is selected on every use, whatever was chosen last time.
    dialog.filterIndex = 1;
    dialog.defaultExt = defaultExt;
    dialog.initDir = folder;
    dialog.fileName = fileName;
}

// Saves ask before overwriting; the dialog adds the default extension before it asks, so
// "first" and "first.wqz" both ask when first.wqz exists.
platform::FileRequest RequestFrom(const CommonDialogSettings &dialog, bool save)
{
    platform::FileRequest request;
    request.title = dialog.title;
    request.directory = dialog.initDir;
    request.fileName = dialog.fileName;
    request.filter = dialog.filter;
    request.defaultSuffix = dialog.defaultExt;
    request.confirmOverwrite = save;
    return request;
}

// The dialog's default extension is added to a name that has none.
QString WithDefaultExt(const QString &path, const QString &ext)
{
    // Nothing is added when there is no extension to add or the name already has one: "graph.txt"
    // stays as it is, while "first" with "wqz" becomes "first.wqz".
    if (ext.isEmpty() || !QFileInfo(path).suffix().isEmpty())
        return path;
    return path + QLatin1Char('.') + ext;
}

std::optional<QString> AskForSaveName(CommonDialogSettings &dialog, platform::FileDialogs &files,
                                      QWidget *parent)
{
    const std::optional<QString> chosen = files.saveFile(parent, RequestFrom(dialog, true));
    if (!chosen || chosen->isEmpty())
        return std::nullopt;
    dialog.fileName = WithDefaultExt(*chosen, dialog.defaultExt);
    return dialog.fileName;
}

} // namespace

SaveOutcome SaveGraphData(const std::string &data, CommonDialogSettings &dialog,
                          platform::FileDialogs &files, QWidget *parent, const QString &folder,
                          QString &fileName)
{
    Prepare(dialog, QStringLiteral("Save Graph Data As"), kDocumentFilter, QStringLiteral("wqz"),
            folder, fileName);
    const std::optional<QString> path = AskForSaveName(dialog, files, parent);
    if (!path)
        return SaveOutcome::Cancelled;
    // The name is recorded before the write, so the caller keeps it even when the write fails.
    fileName = *path;
    return WriteFileAtomically(*path, data) ? SaveOutcome::Saved : SaveOutcome::Failed;
}

FileReadResult LoadGraphData(CommonDialogSettings &dialog, platform::FileDialogs &files,
                             QWidget *parent, const QString &folder, QString &fileName)
{
    Prepare(dialog, QStringLiteral("Load Graph Data"), kDocumentFilter, QStringLiteral("wqz"),
            folder, fileName);
    const std::optional<QString> chosen = files.openFile(parent, RequestFrom(dialog, false));
    if (!chosen || chosen->isEmpty())
        return {FileReadStatus::Cancelled, {}};
    // A loaded name is kept exactly as chosen; no extension is added.
    dialog.fileName = *chosen;
    fileName = *chosen;
    return ReadDocumentFile(*chosen);
}

SaveOutcome SaveGraphBitmap(CommonDialogSettings &dialog, platform::FileDialogs &files,
                            QWidget *parent, const QString &folder, QString &fileName,
                            const QImage &picture)
{
    Prepare(dialog, QStringLiteral("Save Graph Bitmap As"), kBitmapFilter, QStringLiteral("bmp"),
            folder, fileName);
    const std::optional<QString> path = AskForSaveName(dialog, files, parent);
    if (!path)
        return SaveOutcome::Cancelled;
    fileName = *path;
    // The whole bitmap is made in memory first, so it goes to the disk through the same
    // checked path as a document.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    // A null picture, a buffer that will not open or a failed BMP encoding each return Failed
    // before anything is written, so a file already at that path is left untouched.
    if (picture.isNull() || !buffer.open(QIODevice::WriteOnly) || !picture.save(&buffer, "BMP"))
        return SaveOutcome::Failed;
    return WriteFileAtomically(*path,
                               std::string_view(bytes.constData(), std::size_t(bytes.size())))
        ? SaveOutcome::Saved
        : SaveOutcome::Failed;
}

} // namespace linoveta
