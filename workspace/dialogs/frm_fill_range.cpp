/*
 * The "Calculate Area" dialog, laid out at fixed twip positions. Form_Load restores the
 * FillRangeMemory values when the previous closing came from Shade Area or a zoom. It fills the
 * range boxes from the host's shading range, or from the graph window when no range is set, and
 * checks the plot's fill style. Calculate Area sums the slider's line through AreaSum and the
 * host's areaValues. Shade Area and the zoom buttons write the range and the style to the host,
 * record their choice and accept. Every closing passes through done, which saves the position, the
 * area text, the slider and dx.
 */
#include "workspace/dialogs/frm_fill_range.h"

#include "engine/number_text.h"
#include "graph/area_sum.h"
#include "workspace/dialogs/push_button.h"
#include "workspace/fixed_layout_look.h"
#include "graph/graph_document.h"
#include "graph/locale_numbers.h"
#include "graph/plotter.h"

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>

#include <algorithm>
#include <cmath>

namespace linoveta {

namespace {

constexpr auto px = twips;

// Shape1(i): a square drawn with fill style i in the shading colour over the plot background.
class StyleSwatch : public QWidget
{
public:
    // style is the index of the fill style the swatch draws, one of the eight slots 0 to 7.
    StyleSwatch(int style, QWidget *parent) : QWidget(parent), m_style(style) {}
    void setColours(RgbValue fill, RgbValue back)
    {
        m_fill = fill;
        m_back = back;
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        // Shrinking by one pixel keeps the outline's right and bottom edges inside the widget.
        const QRect r = rect().adjusted(0, 0, -1, -1);
        // The background goes down first, so it shows between the lines of the pattern styles.
        p.fillRect(r, colourFromRgbValue(m_back));
        Qt::BrushStyle brush = Qt::NoBrush;
        switch (m_style) {
        case FillSolid: brush = Qt::SolidPattern; break;
        case FillHorizontal: brush = Qt::HorPattern; break;
        case FillVertical: brush = Qt::VerPattern; break;
        case FillUpwardDiagonal: brush = Qt::BDiagPattern; break;
        case FillDownwardDiagonal: brush = Qt::FDiagPattern; break;
        case FillCross: brush = Qt::CrossPattern; break;
        case FillDiagonalCross: brush = Qt::DiagCrossPattern; break;
        // Any other style gets no brush and shows only the background and the outline.
        default: break;
        }
        p.fillRect(r, QBrush(colourFromRgbValue(m_fill), brush));
        p.setPen(Qt::black);
        p.drawRect(r);
    }

private:
    int m_style;
    RgbValue m_fill = frmFillRange::kDefaultShadeColor;
    RgbValue m_back = 0xFFFFFF;
};

QPushButton *pictureButton(QWidget *parent, const char *image, const QString &tip, int left,
                           int top)
{
    auto *button = new PictureButton(parent);
    const QString path = QString::fromLatin1(image);
    // If the path does not load as a pixmap, the icon comes from ResourcePicture at 48 x 48
    // instead.
    button->setIcon(QPixmap(path).isNull()
                        ? QIcon(QPixmap::fromImage(ResourcePicture(path, QSize(48, 48))))
                        : ResourceIcon(path));
    button->setIconSize(QSize(40, 40));
    button->setToolTip(tip);
    button->setGeometry(px(left), px(top), px(735), px(735));
    return button;
}

QPushButton *captionButton(QWidget *parent, const QString &caption, int l, int t, int w, int h)
{
    auto *b = new PushButton(caption, parent);
    b->setGeometry(px(l), px(t), px(w), px(h));
    return b;
}

QLabel *label(const QString &caption, QWidget *parent, int l, int t, int w, int h)
{
    auto *lab = new QLabel(caption, parent);
    lab->setGeometry(px(l), px(t), px(w), px(h));
    return lab;
}

// A range box: seven characters may be typed, the program may set longer texts.
QLineEdit *rangeBox(const QString &text, QWidget *parent, int l, int t, int w, int h,
                    const QString &tip)
{
    auto *edit = new QLineEdit(text, parent);
    edit->setGeometry(px(l), px(t), px(w), px(h));
    edit->setToolTip(tip);
    // Limits typing to seven characters; setText from the program is not limited.
    edit->setValidator(new TypingLimit(7, edit));
    return edit;
}

} // namespace

frmFillRange::frmFillRange(FillRangeHost &host, FillRangeMemory &memory, QWidget *parent)
    : QDialog(parent), m_host(host), m_memory(memory)
{
    setWindowTitle(QStringLiteral("Calculate Area"));
    setModal(true);
    buildLayout();
    Form_Load();
}

void frmFillRange::buildLayout()
{
    setFixedSize(px(4815), px(7095));
    UseLayoutFont(*this);

    Slider1 = new QSlider(Qt::Vertical, this);
    Slider1->setRange(1, 5);
    Slider1->setInvertedAppearance(true); // line 1 at the top
    Slider1->setInvertedControls(true);   // so Down and the wheel move towards line 5 too
    Slider1->setTickPosition(QSlider::TicksRight);
    Slider1->setPageStep(1);
    Slider1->setToolTip(QStringLiteral("Slide to select function."));
    Slider1->setGeometry(px(240), px(120), px(375), px(615));

    Picture1 = new FormulaPicture(m_host, this);
    Picture1->setGeometry(px(720), px(120), px(3855), px(615));

    buildRangeFrame();

    Label5 = label(QStringLiteral("Area ="), this, 240, 2430, 735, 285);
    Text4 = new QLineEdit(this);
    Text4->setGeometry(px(975), px(2400), px(3600), px(315));
    Text4->setToolTip(QStringLiteral("Calculated area"));
    FixBoxColours(*Text4, 0xC0FFFF, 0); // the light yellow box, its area in black

    Command1 = captionButton(this, QStringLiteral("Shade Area"), 240, 2880, 2055, 375);
    Command3 = captionButton(this, QStringLiteral("Calculate Area"), 2520, 2880, 2055, 375);
    Command3->setToolTip(
        QStringLiteral("Click here to calculate the area of the function within the x range."));

    buildStyleFrame();
    buildGraphOptions();

    Command2 = captionButton(this, QStringLiteral("Close"), 2520, 6600, 2055, 375);

    connect(Slider1, &QSlider::valueChanged, this, &frmFillRange::Slider1_Change);
    connect(Command3, &QPushButton::clicked, this, &frmFillRange::Command3_Click);
    connect(Command1, &QPushButton::clicked, this, &frmFillRange::Command1_Click);
    connect(Command4, &QPushButton::clicked, this, &frmFillRange::Command4_Click);
    connect(Command5, &QPushButton::clicked, this, &frmFillRange::Command5_Click);
    connect(Command6, &QPushButton::clicked, this, &frmFillRange::Command6_Click);
    connect(Command7, &QPushButton::clicked, this, &frmFillRange::Command7_Click);
    connect(Command8, &QPushButton::clicked, this, &frmFillRange::Command8_Click);
    connect(Command2, &QPushButton::clicked, this, &frmFillRange::Command2_Click);
}

void frmFillRange::buildRangeFrame()
{
    Frame2 = new QGroupBox(QStringLiteral("Range"), this);
    Frame2->setGeometry(px(240), px(840), px(4335), px(1335));
    Label3 = label(QStringLiteral("x = ["), Frame2, 120, 390, 495, 285);
    Text1 = rangeBox(QStringLiteral("-5"), Frame2, 615, 360, 1455, 315,
                     QStringLiteral("Start of interval"));
    Label2 = label(QStringLiteral(";"), Frame2, 2115, 390, 135, 285);
    Text2 = rangeBox(QStringLiteral("5"), Frame2, 2280, 360, 1455, 315,
                     QStringLiteral("End of interval"));
    Label4 = label(QStringLiteral("]"), Frame2, 3780, 390, 135, 285);
    Label1 = label(QStringLiteral("dx ="), Frame2, 120, 870, 495, 285);
    Text3 =
        rangeBox(LocaleNumberText(0.1), Frame2, 615, 840, 1455, 315, QStringLiteral("Step value"));
}

void frmFillRange::buildStyleFrame()
{
    Frame1 = new QGroupBox(QStringLiteral("Shade Style"), this);
    Frame1->setGeometry(px(240), px(3360), px(4335), px(1695));
    // Style 1 (transparent) exists but is hidden; the seven others sit 600 twips apart, the
    // row (6 * 600 + 495 twips) centred in the frame.
    int slot = 0;
    // slot counts only the visible swatches, so the hidden one shares the left of the next. The
    // last visible swatch sits at 120 + 6 * 600 = 3720 twips.
    for (int i = 0; i < 8; ++i) {
        const int left = 120 + 600 * slot;
        auto *swatch = new StyleSwatch(i, Frame1);
        swatch->setGeometry(px(left), px(300), px(495), px(495));
        Shape1[static_cast<std::size_t>(i)] = swatch;
        auto *option = new QRadioButton(Frame1);
        option->setGeometry(px(left + 135), px(840), px(300), px(300));
        Option1[static_cast<std::size_t>(i)] = option;
        if (i == FillTransparent) {
            swatch->hide();
            option->hide();
        } else {
            ++slot;
        }
    }
    // A starting choice; Form_Load replaces it with the plot's fill style.
    Option1[0]->setChecked(true);

    Command4 = captionButton(this, QStringLiteral("Shade Color"), 2400, 4560, 2055, 375);
    Command4->setToolTip(QStringLiteral("Click here to change the shade color."));
    // The button belongs to the dialog but sits inside Frame1's area (3360 to 5055 twips), so
    // raising it keeps it drawn above the frame.
    Command4->raise();
}

void frmFillRange::buildGraphOptions()
{
    Frame3 = new QGroupBox(QStringLiteral("Graph Options"), this);
    Frame3->setGeometry(px(240), px(5160), px(4335), px(1215));
    Command5 = pictureButton(Frame3, ":/images/zoom_in.png", QStringLiteral("Zoom In"), 240, 285);
    Command6 =
        pictureButton(Frame3, ":/images/zoom_out.png", QStringLiteral("Zoom Out"), 1320, 285);
    Command7 = pictureButton(Frame3, ":/images/toolbar/print.png", QStringLiteral("Print Graph"),
                             2400, 285);
    Command8 = pictureButton(Frame3, ":/images/toolbar/save.png",
                             QStringLiteral("Save Graph As Bitmap"), 3360, 285);
}

RgbValue frmFillRange::shadeColorValue() const
{
    // ShadeColor is kept as text. If it does not read as a colour, the light grey default is used.
    return ColourFromText(m_host.graphWindow().ShadeColor).value_or(kDefaultShadeColor);
}

void frmFillRange::Form_Load()
{
    // A value above zero means the last closing was Shade Area or a zoom, so the saved state is
    // put back.
    const bool reopened = m_memory.FillRangeChoice > 0;
    if (reopened) {
        move(m_memory.formPos);
        Text4->setText(m_memory.AreaRem);
        Slider1->setValue(m_memory.slideRem);
        Text3->setText(LocaleNumberText(m_memory.dxRem));
    } else {
        // On a fresh opening the dialog is centred over the main window's frame.
        if (QWidget *main = parentWidget()) {
            const QRect frame = main->frameGeometry();
            move(frame.left() + frame.width() / 2 - width() / 2,
                 frame.top() + frame.height() / 2 - height() / 2);
        }
        Slider1->setValue(Slider1->minimum());
    }
    // Resetting the choice makes a plain Close lead to a fresh opening. Shade Area and the zooms
    // set it again before accepting.
    m_memory.FillRangeChoice = 0;

    // Until a shading range is set, the range boxes show the graph window.
    const ShadeRange shade = m_host.shadeRange();
    // Both ends at 0 means no shading range has been set yet.
    if (shade.from == 0 && shade.to == 0) {
        Text1->setText(LocaleNumberText(m_host.graphWindow().XMin));
        Text2->setText(LocaleNumberText(m_host.graphWindow().XMax));
    } else {
        Text1->setText(LocaleNumberText(shade.from));
        Text2->setText(LocaleNumberText(shade.to));
    }

    paintSwatches();
    // All options are cleared first. A style outside 0 to 7 leaves none checked, and selectedStyle
    // then gives 0.
    for (auto *option : Option1)
        option->setChecked(false);
    const int style = m_host.plotSurface().fillStyle();
    if (style >= 0 && style < 8)
        Option1[static_cast<std::size_t>(style)]->setChecked(true);

    drawFormula(Slider1->value() - 1);

    const int last = m_host.lastFunction();
    if (last == 0) {
        Slider1->hide();
        Picture1->setGeometry(px(240), px(120), px(4335), px(615));
        Command1->setToolTip(
            QStringLiteral("Click here to shade the area of the function within the x range."));
    } else {
        Slider1->setMaximum(last + 1);
        Command1->setEnabled(false);
    }
    // Makes the host's current function follow the slider from the opening on.
    m_host.setCurrentFunction(Slider1->value() - 1);
    m_loaded = true;
}

void frmFillRange::paintSwatches()
{
    const RgbValue fill = shadeColorValue();
    const RgbValue back = m_host.plotSurface().backColor();
    for (QWidget *shape : Shape1)
        static_cast<StyleSwatch *>(shape)->setColours(fill, back);
}

void frmFillRange::drawFormula(int line)
{
    Picture1->showFormula(m_host.displayText(line), m_host.lineColor(line));
}

int frmFillRange::selectedStyle() const
{
    // Gives the first checked style, or 0 when none is checked.
    for (int i = 0; i < 8; ++i)
        if (Option1[static_cast<std::size_t>(i)]->isChecked())
            return i;
    return 0;
}

void frmFillRange::Slider1_Change()
{
    if (!m_loaded)
        return; // the opening draws the picture itself
    const int line = Slider1->value() - 1;
    if (m_host.displayText(line).isEmpty())
        return;
    m_host.setCurrentFunction(line);
    drawFormula(line);
}

void frmFillRange::Command3_Click()
{
    const int line = Slider1->value() - 1;
    // Adapts the host to AreaSum's batch form: n xs in, n ys out, for the slider's line.
    const auto f = [this, line](const double *xs, double *ys, std::size_t n) {
        m_host.areaValues(xs, ys, n, line);
    };
    // The wait cursor is set once and restored once around the sum.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // AreaSum reads the three boxes in the current locale and calls preCalc through the callback.
    // A non-empty message is shown, and the area box keeps its old text.
    const AreaSum::Result result = AreaSum::Calculate(Text1->text(), Text2->text(), Text3->text(),
                                                      QLocale(), f, [this] { m_host.preCalc(); });
    QApplication::restoreOverrideCursor();
    if (!result.message.isEmpty()) {
        m_host.messages().message(this, result.message);
        return;
    }
    Text4->setText(result.text);
}

void frmFillRange::takeShadeRange()
{
    // Both boxes are read with BoxNumberValue into the host's shading range.
    m_host.setShadeRange({BoxNumberValue(Text1->text()), BoxNumberValue(Text2->text())});
}

void frmFillRange::Command1_Click()
{
    takeShadeRange();
    // Choice 1 makes the next opening a reopening.
    m_memory.FillRangeChoice = 1;
    m_host.graphWindow().ShadeFillStyle = selectedStyle();
    accept();
}

void frmFillRange::zoom(bool in)
{
    takeShadeRange();
    m_memory.FillRangeChoice = 2;
    GraphWindow &graph = m_host.graphWindow();
    // The stops are those of the main window's zoom commands.
    if (in)
        graph.ZoomIn();
    else
        graph.ZoomOut();
    graph.ShadeFillStyle = selectedStyle();
    // A zoom also hands the chosen style to the plot surface, not only to the graph window.
    m_host.plotSurface().setFillStyle(selectedStyle());
    accept();
}

void frmFillRange::Command5_Click() { zoom(true); }
void frmFillRange::Command6_Click() { zoom(false); }

void frmFillRange::Command4_Click()
{
    // The colour dialog starts from the current shading colour. The choice is stored as text, and
    // the swatches are repainted in it.
    const RgbValue chosen = m_host.colors().chooseColor(this, shadeColorValue());
    m_host.graphWindow().ShadeColor = ColourText(chosen);
    paintSwatches();
    update();
}

void frmFillRange::Command7_Click() { m_host.printGraph(this); }

// The bitmap's default file name is built from the host's date.
void frmFillRange::Command8_Click() { m_host.saveBitmap(this, DefaultBitmapName(m_host.today())); }

void frmFillRange::Command2_Click() { reject(); }

void frmFillRange::Form_Unload()
{
    // The saving runs at most once per dialog, whichever way done is reached.
    if (m_unloaded)
        return;
    m_unloaded = true;
    m_memory.formPos = pos();
    m_memory.AreaRem = Text4->text();
    m_memory.slideRem = Slider1->value();
    // dx is read back as a number; Form_Load writes it in the locale's form on reopening.
    m_memory.dxRem = BoxNumberValue(Text3->text());
}

void frmFillRange::done(int result)
{
    // Accept, reject and Escape all end in done, so the state is saved on every closing while the
    // widgets still exist.
    Form_Unload();
    QDialog::done(result);
}

} // namespace linoveta
