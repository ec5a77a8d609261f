/*
 * Loads the bundled font files from resources and maps three other family names onto the bundled
 * families.
 */
#include "typeset/fonts.h"

#include <QFont>
#include <QFontDatabase>
#include <QString>

namespace linoveta {

bool registerApplicationFonts()
{
    // A function-local static is initialised only once, so later calls skip the work and return
    // the first call's result.
    static const bool loaded = [] {
        bool ok = true;
        for (const char *file : {":/fonts/TalvoranFont.ttf", ":/fonts/texgyrepagella-regular.otf",
                                 ":/fonts/texgyrepagella-bold.otf", ":/fonts/DejaVuSans.ttf",
                                 ":/fonts/DejaVuSans-Bold.ttf", ":/fonts/DejaVuSansMono.ttf"}) {
            // A failed file does not stop the loop; the other fonts and the substitutions are
            // still set up.
            if (QFontDatabase::addApplicationFont(QString::fromLatin1(file)) < 0)
                ok = false;
        }
        QFont::insertSubstitution(QStringLiteral("Book Antiqua"),
                                  QString::fromLatin1(kSerifFontFamily));
        QFont::insertSubstitution(QStringLiteral("MS Sans Serif"),
                                  QString::fromLatin1(kSansFontFamily));
        QFont::insertSubstitution(QStringLiteral("Courier"), QString::fromLatin1(kMonoFontFamily));
        return ok;
    }();
    return loaded;
}

} // namespace linoveta
