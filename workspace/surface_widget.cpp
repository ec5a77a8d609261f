/*
 * Shows an ImageSurface that is drawn in pixels. Each change to the surface asks for one repaint.
 * Painting copies the picture onto the widget. When the display's ratio no longer matches the
 * surface's, a queued check calls displayRatioChanged.
 */
#include "workspace/surface_widget.h"

#include "workspace/surface_view.h"

#include <QPainter>

namespace linoveta {

SurfaceWidget::SurfaceWidget(QSize size, QWidget *parent)
    : QWidget(parent), m_surface(size, 0xFFFFFF, PictureRatio(*this))
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    m_surface.setScaleMode(ScaleMode::Pixels);
    m_surface.setChangedCallback([this] {
        // Repeated changes before the next paint collapse into a single update().
        if (m_repaintRequested)
            return;
        m_repaintRequested = true;
        update();
    });
}

void SurfaceWidget::setBackColor(RgbValue colour)
{
    m_surface.setBackColor(colour);
    m_surface.cls();
    update();
}

void SurfaceWidget::paintEvent(QPaintEvent *)
{
    m_repaintRequested = false;
    QPainter painter(this);
    PaintSurface(painter, m_surface);
    // The check is queued so that it runs after painting has finished.
    if (PictureRatio(*this) != m_surface.devicePixelRatio())
        QMetaObject::invokeMethod(this, &SurfaceWidget::checkDisplayRatio, Qt::QueuedConnection);
}

void SurfaceWidget::checkDisplayRatio()
{
    if (PictureRatio(*this) != m_surface.devicePixelRatio())
        displayRatioChanged();
}

} // namespace linoveta
