/*
 * Builds a surface's QFont from name, points and boldness, with hinting, font merging and kerning
 * off and antialiasing preferred.
 */
#include "typeset/surface_font.h"

namespace linoveta {

QFont surfaceFont(const QString &name, double points, bool bold)
{
    QFont font(name);
    font.setPointSizeF(points);
    font.setBold(bold);
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setStyleStrategy(QFont::StyleStrategy(QFont::NoFontMerging | QFont::PreferAntialias));
    font.setKerning(false);
    return font;
}

} // namespace linoveta
