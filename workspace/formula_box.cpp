/*
 * A focusable formula box draws nothing of its own and turns Qt input into signals tagged with its
 * index. Navigation keys become keyDown with an old window key code and shift bits. Backspace,
 * Enter and printable ASCII become keyPress, and focus changes become gotFocus or lostFocus. Its
 * surface follows the widget's size on each resize and is emptied when the display's pixel ratio
 * changes, after which the owner is asked to draw it again.
 */
#include "workspace/formula_box.h"

#include "workspace/surface_view.h"

#include "engine/key_codes.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace linoveta {

FormulaBox::FormulaBox(int index, QWidget *parent)
    : SurfaceWidget(QSize(1, 1), parent), m_index(index)
{
    setFocusPolicy(Qt::StrongFocus);
    setToolTip(QStringLiteral("Click in the box to enter data."));
    surface().setFontName(QStringLiteral("TalvoranFont"));
    surface().setFontSize(12);
}

int FormulaBox::shiftState(Qt::KeyboardModifiers modifiers)
{
    // The bits combine: Shift+Ctrl gives 3, and Ctrl+Alt gives 6.
    int shift = 0;
    if (modifiers & Qt::ShiftModifier)
        shift |= 1;
    if (modifiers & Qt::ControlModifier)
        shift |= 2;
    if (modifiers & Qt::AltModifier)
        shift |= 4;
    return shift;
}

int FormulaBox::windowKeyCode(int qtKey)
{
    switch (qtKey) {
    case Qt::Key_PageUp: return kKeyPageUp;
    case Qt::Key_PageDown: return kKeyPageDown;
    case Qt::Key_End: return kKeyEnd;
    case Qt::Key_Home: return kKeyHome;
    case Qt::Key_Left: return kKeyLeft;
    case Qt::Key_Up: return kKeyUp;
    case Qt::Key_Right: return kKeyRight;
    case Qt::Key_Down: return kKeyDown;
    default: return 0;
    }
}

void FormulaBox::resizeEvent(QResizeEvent *)
{
    surface().resize(size(), PictureRatio(*this));
    // The scale mode is set after the resize, so the surface ends in pixel scale whatever the
    // resize left.
    surface().setScaleMode(ScaleMode::Pixels);
}

void FormulaBox::displayRatioChanged()
{
    surface().resize(size(), PictureRatio(*this));
    surface().cls();
    emit pictureRatioChanged(m_index);
}

void FormulaBox::keyPressEvent(QKeyEvent *event)
{
    const int code = windowKeyCode(event->key());
    if (code != 0) {
        emit keyDown(m_index, code, shiftState(event->modifiers()));
        return;
    }
    // Character keys: Backspace and Enter go as their character codes, as the key handler expects.
    int ascii = 0;
    if (event->key() == Qt::Key_Backspace)
        ascii = kKeyBackspace;
    else if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        ascii = kKeyEnter;
    else if (!(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
        const QString text = event->text();
        // Only a single character in the printable ASCII range 32..126 is sent; 'a' gives 97,
        // while an accented letter gives nothing.
        if (text.size() == 1 && text.at(0).unicode() >= 32 && text.at(0).unicode() < 127)
            ascii = text.at(0).unicode();
    }
    if (ascii != 0) {
        emit keyPress(m_index, ascii);
        return;
    }
    QWidget::keyPressEvent(event);
}

void FormulaBox::focusInEvent(QFocusEvent *event)
{
    QWidget::focusInEvent(event);
    emit gotFocus(m_index);
}

void FormulaBox::focusOutEvent(QFocusEvent *event)
{
    QWidget::focusOutEvent(event);
    // Opening a menu or a pop-up keeps the box current and yellow.
    if (event->reason() != Qt::PopupFocusReason)
        emit lostFocus(m_index);
}

void FormulaBox::mousePressEvent(QMouseEvent *event)
{
    setFocus(Qt::MouseFocusReason);
    QWidget::mousePressEvent(event);
}

} // namespace linoveta
