#pragma once
// The window's three file commands: each asks for a name through the common file dialog, then
// reads or writes the document or the bitmap.

#include "graph/graph_document.h"

#include <QImage>
#include <QString>

#include <optional>
#include <string>

class QWidget;

namespace linoveta {

namespace platform {
class FileDialogs;
}

// The settings of the window's one common file dialog. They carry over from one use to the
// next; each routine below sets the ones it needs.
struct CommonDialogSettings {
    QString title;
    QString filter; // in Qt's form: the caption stays visible, the pattern is in brackets
    int filterIndex = 1;
    QString defaultExt;
    QString initDir;
    QString fileName;
};

enum class SaveOutcome { Saved, Cancelled, Failed };

// The three file commands of the window. `folder` is the "Saved Problems" folder; the chosen
// path is written back into `fileName`. `data` is the whole file, line end included (Write).
SaveOutcome SaveGraphData(const std::string &data, CommonDialogSettings &dialog,
                          platform::FileDialogs &files, QWidget *parent, const QString &folder,
                          QString &fileName);
// The text of the chosen file, or why there is none.
FileReadResult LoadGraphData(CommonDialogSettings &dialog, platform::FileDialogs &files,
                             QWidget *parent, const QString &folder, QString &fileName);
// Saves the picture as a Windows bitmap; a cancel or a failed write ends silently.
SaveOutcome SaveGraphBitmap(CommonDialogSettings &dialog, platform::FileDialogs &files,
                            QWidget *parent, const QString &folder, QString &fileName,
                            const QImage &picture);

} // namespace linoveta
