/*
 * Draws a Surface's calls onto a QPrinter's pages through one QPainter that the first drawing call
 * opens. Each device method gets that painter from painter(), which begins a job, marks the paint
 * engine's state dirty and sets the page count to one. newPage adds a page, and endDoc or the
 * destructor ends the job. Sizes come from the printable area at the printer's resolution. Text
 * uses either the surface font or a fallback copy, chosen by whether every character has a glyph.
 * Flood fills report failure.
 */
#include "typeset/printer_surface.h"

#include "typeset/surface_font.h"

#include <QFontMetricsF>
#include <QPageLayout>
#include <QPaintEngine>
#include <QPrinter>

namespace linoveta {

PrinterSurface::PrinterSurface(QPrinter &printer) : m_printer(printer)
{
    m_printer.setPageOrientation(QPageLayout::Landscape);
    // The user scale spans whatever printable area deviceSize reports at each conversion, so a
    // later orientation change keeps 800 x 600 units over the new page shape.
    setScale(0, 0, 800, 600);
    fontChanged();
}

PrinterSurface::~PrinterSurface()
{
    if (m_painter.isActive())
        m_painter.end();
}

void PrinterSurface::setOrientation(PageOrientation orientation)
{
    m_printer.setPageOrientation(orientation == PageOrientation::Landscape ? QPageLayout::Landscape
                                                                           : QPageLayout::Portrait);
}

PageOrientation PrinterSurface::orientation() const
{
    return m_printer.pageLayout().orientation() == QPageLayout::Landscape
        ? PageOrientation::Landscape
        : PageOrientation::Portrait;
}

QPainter &PrinterSurface::painter()
{
    if (!m_painter.isActive()) {
        m_painter.begin(&m_printer);
        // The printer's paint engine outlives each job and keeps the pen and brush the last
        // one ended with; the new painter's defaults equal them on paper only once sent.
        if (QPaintEngine *engine = m_painter.paintEngine())
            engine->setDirty(QPaintEngine::AllDirty);
        // A new job counts pages from one; newPage raises the count only when the printer accepts
        // the new page.
        m_pages = 1;
    }
    return m_painter;
}

void PrinterSurface::newPage()
{
    // Opening the painter first means a newPage before any drawing still has a begun page to move
    // past, and m_pages counts it.
    painter();
    if (m_printer.newPage())
        ++m_pages;
}

void PrinterSurface::endDoc()
{
    if (m_painter.isActive())
        m_painter.end();
}

QString PrinterSurface::deviceName() const
{
    QString name = m_printer.printerName();
    // PDF output with no named printer reports PDF instead of an empty name.
    if (name.isEmpty() && m_printer.outputFormat() == QPrinter::PdfFormat)
        return QStringLiteral("PDF");
    return name;
}

QSizeF PrinterSurface::deviceSize() const
{
    // This is the printable rectangle, not the whole sheet, in device pixels at the printer's
    // resolution; the user scale maps onto it.
    return m_printer.pageLayout().paintRectPixels(m_printer.resolution()).size();
}

// There are 1440 twips per inch, so a 600 dpi printer gives 600 / 1440, about 0.4167 device pixels
// per twip.
double PrinterSurface::devicePixelsPerTwip() const { return m_printer.resolution() / 1440.0; }

void PrinterSurface::fontChanged()
{
    m_font = surfaceFont(fontName(), fontSize(), fontBold());
    m_fontWithFallback = m_font;
    // Only the style strategy differs between the two fonts; fontFor hands out one of them without
    // building a font per call.
    m_fontWithFallback.setStyleStrategy(QFont::PreferAntialias);
}

const QFont &PrinterSurface::fontFor(const QString &text) const
{
    // Metrics are taken against the printer so coverage matches the printer's fonts; one character
    // without a glyph switches the whole text to the fallback font.
    const QFontMetricsF metrics(m_font, &m_printer);
    for (const char32_t c : text.toUcs4())
        if (!metrics.inFontUcs4(c))
            return m_fontWithFallback;
    return m_font;
}

QSizeF PrinterSurface::deviceTextSize(const QString &text) const
{
    const QFontMetricsF metrics(fontFor(text), &m_printer);
    // The width is the whole string's advance and the height is the font's line height, not the
    // height of the glyphs drawn.
    return QSizeF(metrics.horizontalAdvance(text), metrics.height());
}

void PrinterSurface::deviceText(QPointF topLeft, const QString &text)
{
    QPainter &p = painter();
    const QFont &font = fontFor(text);
    const QFontMetricsF metrics(font, &m_printer);
    p.setFont(font);
    p.setPen(colourFromRgbValue(foreColor()));
    // drawText takes a baseline point, so the ascent is added to turn the cursor's top-left into
    // that baseline.
    p.drawText(QPointF(topLeft.x(), topLeft.y() + metrics.ascent()), text);
}

QPen PrinterSurface::pen(RgbValue colour) const
{
    QPen pen(colourFromRgbValue(colour));
    // The pen width is taken as printer device pixels, so a DrawWidth of 1 is one printer dot.
    pen.setWidth(drawWidth());
    return pen;
}

void PrinterSurface::deviceLine(QPointF from, QPointF to, RgbValue colour)
{
    QPainter &p = painter();
    p.setPen(pen(colour));
    p.drawLine(from, to);
}

static QBrush fillBrush(int style, RgbValue colour)
{
    return QBrush(colourFromRgbValue(colour), fillBrushStyle(style));
}

void PrinterSurface::deviceBox(QPointF a, QPointF b, RgbValue colour, BoxStyle style)
{
    QPainter &p = painter();
    const QRectF rect = QRectF(a, b).normalized();
    // A filled box is painted solid in its colour with no outline; other styles draw the outline
    // with the line pen and fill it with FillStyle and FillColor, and a style with no pattern
    // gives no fill.
    if (style == BoxStyle::Filled) {
        p.fillRect(rect, colourFromRgbValue(colour));
        return;
    }
    p.setPen(pen(colour));
    p.setBrush(fillBrush(fillStyle(), fillColor()));
    p.drawRect(rect);
}

void PrinterSurface::deviceEllipse(QPointF centre, double radiusX, double radiusY, RgbValue colour)
{
    QPainter &p = painter();
    p.setPen(pen(colour));
    p.setBrush(fillBrush(fillStyle(), fillColor()));
    p.drawEllipse(centre, radiusX, radiusY);
}

void PrinterSurface::deviceClear(RgbValue colour)
{
    QPainter &p = painter();
    // Clearing paints the printable area in the colour; it does not start a new page.
    p.fillRect(QRectF(QPointF(0, 0), deviceSize()), colourFromRgbValue(colour));
}

void PrinterSurface::devicePicture(const QImage &picture, const QRectF &target)
{
    // The picture is scaled into target, which Surface has already mapped and normalized.
    painter().drawImage(target, picture);
}

// A printer page keeps no picture to fill.
bool PrinterSurface::deviceFloodFill(QPointF, RgbValue) { return false; }

} // namespace linoveta
