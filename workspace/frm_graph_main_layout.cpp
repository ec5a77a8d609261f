// The main window's controls at their twips: formula rows, plot, zoom buttons, colour
// swatches, the point-series panel and the wood behind them.

#include "workspace/frm_graph_main.h"
#include "workspace/frm_graph_main_shared.h"
#include "workspace/dialogs/dialog_commands.h"

#include "engine/formula_tables.h"
#include "engine/key_handler.h"
#include "engine/number_text.h"
#include "typeset/formula_typesetter.h"
#include "workspace/surface_view.h"
#include "workspace/dialogs/dialog_parts.h"
#include "workspace/dialogs/frm_logo.h"
#include "workspace/dialogs/frm_print_setup.h"
#include "workspace/dialogs/push_button.h"
#include "workspace/fixed_layout_look.h"
#include "workspace/coordinate_list.h"
#include "workspace/graph_commands.h"
#include "workspace/menu_mark_style.h"
#include "graph/plotter.h"
#include "workspace/point_panel.h"
#include "graph/point_series.h"
#include "workspace/printing.h"
#include "graph/program.h"
#include "graph/regression_object.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSlider>
#include <QTableWidget>
#include <QTreeWidget>

#include <algorithm>

namespace linoveta {

using namespace main_window;

namespace {

// The window's background: the wood texture stretched to the screen's size from the client
// area's (0, 0). `origin` is where that corner lies in the painted widget.
void paintWood(QPainter &painter, const QWidget &client, QPoint origin)
{
    // The image is loaded on the first call and shared by every later paint. If the resource
    // cannot be read, the image stays null for the whole run.
    static const QImage wood(QStringLiteral(":/images/wood.png"));
    QSize target = client.size();
    // Both Backdrop and PanelFrame size the image from the same client widget. The stretched
    // texture therefore has the same scale everywhere, and the grain runs on across the panel
    // frames.
    if (const QScreen *s = client.screen())
        target = target.expandedTo(s->size());
    // Without the image, the same rectangle is filled with one flat colour instead.
    if (wood.isNull())
        painter.fillRect(QRect(origin, target), QColor(196, 160, 112));
    else
        painter.drawImage(QRect(origin, target), wood);
}

// The central widget. It paints the wood over its whole area, so every control placed on it sits
// on the texture.
class Backdrop : public QWidget
{
public:
    explicit Backdrop(QWidget *parent) : QWidget(parent) {}

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        // The origin is (0, 0) because the backdrop is the client widget itself.
        paintWood(painter, *this, QPoint(0, 0));
    }
};

// A frame of the point-series panel: opaque, so the formula boxes and the new-line button
// behind it do not show through, with the window's own wood as its background.
class PanelFrame : public QGroupBox
{
public:
    // m_client is the widget the wood is measured from, and it must outlive the frame. The frame
    // is also created as its child.
    PanelFrame(const QString &title, QWidget *client) : QGroupBox(title, client), m_client(client)
    {
        // This tells Qt the frame paints every pixel itself, so Qt does not erase its background
        // first; the wood fill in paintEvent supplies that background.
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

protected:
    void paintEvent(QPaintEvent *event) override
    {
        {
            // The painter lives in its own block so that it is destroyed before
            // QGroupBox::paintEvent opens its own painter on the same widget.
            QPainter painter(this);
            // Shifts the wood by the frame's position in the client. A frame at (150, 70) in the
            // client draws from (-150, -70), so the part of the texture it shows matches the
            // backdrop around it.
            paintWood(painter, *m_client, -mapTo(m_client, QPoint(0, 0)));
        }
        // The group box's border and title are then drawn over the wood.
        QGroupBox::paintEvent(event);
    }

private:
    QWidget *m_client;
};

} // namespace

// Builds the fixed-size client, the controls on it, and then the two default colours. The controls
// are parented to the client, so the client must exist before the build helpers run.
void frmGraphMain::buildLayout()
{
    auto *client = new Backdrop(this);
    client->setFixedSize(twips(kClientWidth), twips(kClientHeight));
    setCentralWidget(client);
    // With SetFixedSize, the main window takes its contents' size hint as a fixed size, so it
    // cannot be resized away from the fixed client.
    if (layout())
        layout()->setSizeConstraint(QLayout::SetFixedSize);
    // The menus and the toolbar follow the desktop; the controls on the wood keep the design
    // font, and their captions are drawn on the wood in black whatever the palette.
    UseLayoutFont(*client);
    FixWindowText(*client, kBlack);

    // Created in tab order: the formula rows, the plot and its buttons, the point-series panel.
    buildFormulaRows(*client);
    buildPlotArea(*client);
    buildPointPanel(*client);

    // Formula colours stay with the window; grid and shading start as Default Colors sets them.
    m_program.graph.GridColor = ColourText(kDefaultGridColour);
    m_program.graph.ShadeColor = ColourText(kDefaultShadeColour);
}

// The five rows of "f(x)=", formula box and colour swatch; only the first is shown at start.
void frmGraphMain::buildFormulaRows(QWidget &parent)
{
    // Each row sits kRowStep twips below the one before it. For example, row 2's label top is 1080
    // + 2 * kRowStep.
    QWidget *client = &parent;
    const QFont symbolFont = LayoutFont(QStringLiteral("TalvoranFont"), 12);
    for (int i = 0; i < kFormulaLinesShown; ++i) {
        m_ui.Label1[i] = new QLabel(QStringLiteral("f(x)="), client);
        m_ui.Label1[i]->setFont(symbolFont);
        m_ui.Label1[i]->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        m_ui.Label1[i]->setGeometry(twipsRect(120, 1080 + kRowStep * i, 855, 375));

        // Each box carries its row index, and all of them share the same four slots. FormulaBox's
        // signals do not carry a row here, so the slots must work out the row for themselves.
        m_ui.Paper[i] = new FormulaBox(i, client);
        m_ui.Paper[i]->setGeometry(twipsRect(840, 960 + kRowStep * i, 4335, 615));
        connect(m_ui.Paper[i], &FormulaBox::gotFocus, this, &frmGraphMain::Paper_GotFocus);
        connect(m_ui.Paper[i], &FormulaBox::lostFocus, this, &frmGraphMain::Paper_LostFocus);
        connect(m_ui.Paper[i], &FormulaBox::keyDown, this, &frmGraphMain::Paper_KeyDown);
        connect(m_ui.Paper[i], &FormulaBox::keyPress, this, &frmGraphMain::Paper_KeyPress);
        // A change in any one box's picture ratio redraws all the formula boxes, not only the one
        // that changed.
        connect(m_ui.Paper[i], &FormulaBox::pictureRatioChanged, this,
                [this] { RedrawFormulaBoxes(); });

        m_ui.Picture1[i] = new ColorSwatch(i, client);
        m_ui.Picture1[i]->setGeometry(twipsRect(120, 1320 + kRowStep * i, 615, 255));
        // kDefaultSwatchColours is indexed by row, so each line starts with its own colour.
        m_ui.Picture1[i]->setBackColor(kDefaultSwatchColours[i]);
        connect(m_ui.Picture1[i], &ColorSwatch::clicked, this, &frmGraphMain::Picture1_Click);

        // Label, box and swatch of every row after the first are all hidden together.
        if (i > 0) {
            m_ui.Label1[i]->hide();
            m_ui.Paper[i]->hide();
            m_ui.Picture1[i]->hide();
        }
    }
}

// The new-line button, the plot picture with its coordinate list, the zoom buttons, the
// coordinate read-out and the hidden line-width slider.
void frmGraphMain::buildPlotArea(QWidget &parent)
{
    QWidget *client = &parent;
    m_ui.Blinker = new PictureButton(client);
    m_ui.Blinker->setObjectName(QStringLiteral("Blinker"));
    m_ui.Blinker->setToolTip(QStringLiteral("Insert new function."));
    m_ui.Blinker->setIcon(ResourceIcon(QStringLiteral(":/images/new_line.png")));
    m_ui.Blinker->setIconSize(QSize(27, 27));
    m_ui.Blinker->resize(33, 33);
    connect(m_ui.Blinker, &QPushButton::clicked, this, &frmGraphMain::Blinker_Click);
    // The button's position comes from placeBlinker, which reads m_blinkerTop, so calling it again
    // moves the button to wherever that value points.
    placeBlinker();

    // A box border drawn just outside the plot: 10 twips to its left, 15 above and below, and 20
    // to its right, from 5270..11300 around 5280..11280.
    m_ui.Shape1 = new QFrame(client);
    m_ui.Shape1->setFrameShape(QFrame::Box);
    m_ui.Shape1->setGeometry(twipsRect(5270, 960, 6030, 6030));
    m_ui.frmGraph = new PlotPicture(client);
    m_ui.frmGraph->setObjectName(QStringLiteral("frmGraph"));
    m_ui.frmGraph->setGeometry(twipsRect(5280, 975, 6000, 6000));
    connect(m_ui.frmGraph, &PlotPicture::keyDown, this, &frmGraphMain::frmGraph_KeyDown);
    connect(m_ui.frmGraph, &PlotPicture::mouseDown, this, &frmGraphMain::frmGraph_MouseDown);
    connect(m_ui.frmGraph, &PlotPicture::mouseMove, this, &frmGraphMain::frmGraph_MouseMove);
    connect(m_ui.frmGraph, &PlotPicture::mouseUp, this, &frmGraphMain::frmGraph_MouseUp);

    // The coordinate list is a child of the plot, so placeCoordinateList takes plot coordinates
    // and Qt clips the list to the plot's area.
    m_ui.ListView1 = new CoordinateList(m_ui.frmGraph);

    // Each frame starts 15 twips left of and above its button and is 30 twips larger, leaving a
    // 15-twip ring all round. For the zoom-in button at 3600, the frame runs 3585..4350 and the
    // button 3600..4335.
    auto zoomButton = [client](QPushButton *&button, QFrame *&frame, int left, const QString &tip,
                               const QString &image) {
        frame = new QFrame(client);
        frame->setFrameShape(QFrame::Box);
        frame->setGeometry(twipsRect(left - 15, 6225, 765, 765));
        button = new PictureButton(client);
        button->setGeometry(twipsRect(left, 6240, 735, 735));
        button->setToolTip(tip);
        button->setIcon(ResourceIcon(image));
        button->setIconSize(QSize(44, 44));
    };
    zoomButton(m_ui.Command2, m_ui.Shape2, 3600, QStringLiteral("Click to zoom in graph."),
               QStringLiteral(":/images/zoom_in.png"));
    zoomButton(m_ui.Command6, m_ui.Shape3, 4440, QStringLiteral("Click to zoom out graph."),
               QStringLiteral(":/images/zoom_out.png"));
    connect(m_ui.Command2, &QPushButton::clicked, this, &frmGraphMain::Command2_Click);
    connect(m_ui.Command6, &QPushButton::clicked, this, &frmGraphMain::Command6_Click);

    m_ui.Label2 = new QLabel(QStringLiteral("x = 0    y = 0"), client);
    m_ui.Label2->setFont(LayoutFont(QStringLiteral("MS Sans Serif"), 9.75, true));
    m_ui.Label2->setGeometry(twipsRect(120, 6690, 3375, 300));
    // The window's eventFilter sees the read-out's events before the label does.
    m_ui.Label2->installEventFilter(this);

    m_ui.Slider1 = new QSlider(Qt::Horizontal, client);
    // Line width runs from 1 to 10 and is read back through plotControls.
    m_ui.Slider1->setRange(1, 10);
    m_ui.Slider1->setValue(1);
    m_ui.Slider1->setToolTip(QStringLiteral("Slide to adjust drawing width."));
    m_ui.Slider1->setGeometry(twipsRect(2040, 6240, 975, 435));
    m_ui.Slider1->hide();
    // Connected after setValue(1), so the initial value does not call Slider1_Change.
    connect(m_ui.Slider1, &QSlider::valueChanged, this, &frmGraphMain::Slider1_Change);
}

// The point-series panel, hidden in formula mode.
void frmGraphMain::buildPointPanel(QWidget &parent)
{
    QWidget *client = &parent;
    m_ui.Check1 = new QCheckBox(QStringLiteral("Regression"), client);
    m_ui.Check1->setGeometry(twipsRect(720, 6240, 1095, 255));
    m_ui.Check1->hide();

    // A 2 by 2 grid with both headers hidden.
    m_ui.MSFlexGrid1 = new QTableWidget(2, 2, client);
    m_ui.MSFlexGrid1->horizontalHeader()->hide();
    m_ui.MSFlexGrid1->verticalHeader()->hide();
    m_ui.MSFlexGrid1->setGeometry(twipsRect(120, 1080, 1920, 5010));
    FitPointGridColumns(*m_ui.MSFlexGrid1);
    m_ui.MSFlexGrid1->hide();

    m_ui.Frame1 = new PanelFrame(QStringLiteral("Insert Point"), client);
    m_ui.Frame1->setGeometry(twipsRect(2160, 1080, 2655, 1530));
    // Children of the panel frames use pixel geometry relative to their frame, not twips.
    auto *labelX = new QLabel(QStringLiteral("X"), m_ui.Frame1);
    labelX->setGeometry(12, 24, 16, 20);
    m_ui.Text2 = new QLineEdit(m_ui.Frame1);
    m_ui.Text2->setGeometry(30, 22, 70, 22);
    auto *labelY = new QLabel(QStringLiteral("Y"), m_ui.Frame1);
    labelY->setGeometry(12, 56, 16, 20);
    m_ui.Text3 = new QLineEdit(m_ui.Frame1);
    m_ui.Text3->setGeometry(30, 54, 70, 22);
    m_ui.Command4 = new PushButton(QStringLiteral("Insert"), m_ui.Frame1);
    m_ui.Command4->setGeometry(108, 36, 60, 26);
    // Both entry boxes pass their events through the window's eventFilter first.
    m_ui.Text2->installEventFilter(this);
    m_ui.Text3->installEventFilter(this);
    m_ui.Frame1->hide();

    m_ui.Frame3 = new PanelFrame(QStringLiteral("Colors"), client);
    m_ui.Frame3->setGeometry(twipsRect(2160, 2640, 2655, 735));
    auto *lineLabel = new QLabel(QStringLiteral("Line:"), m_ui.Frame3);
    lineLabel->setGeometry(8, 20, 34, 18);
    auto *pointsLabel = new QLabel(QStringLiteral("Points:"), m_ui.Frame3);
    pointsLabel->setGeometry(88, 20, 44, 18);
    // Swatches 5 and 6 are the line and point colours. They live in the same Picture1 array and
    // share the same click slot, and each swatch carries its index.
    for (int i = 5; i <= 6; ++i) {
        m_ui.Picture1[i] = new ColorSwatch(i, m_ui.Frame3);
        // Swatch 5 sits beside "Line:" at x 44, and swatch 6 beside "Points:" at x 134.
        m_ui.Picture1[i]->setGeometry(i == 5 ? 44 : 134, 21, 36, 17);
        m_ui.Picture1[i]->setBackColor(kDefaultSwatchColours[i]);
        connect(m_ui.Picture1[i], &ColorSwatch::clicked, this, &frmGraphMain::Picture1_Click);
    }
    m_ui.Frame3->hide();

    m_ui.Frame2 = new PanelFrame(QStringLiteral("Trend Type"), client);
    m_ui.Frame2->setGeometry(twipsRect(2160, 3375, 2655, 1695));
    m_ui.Command1 = new QRadioButton(QStringLiteral("Linear"), m_ui.Frame2);
    m_ui.Command1->setGeometry(12, 22, 150, 20);
    // Linear starts checked. Both radio buttons share Frame2 as their parent, so Qt's
    // auto-exclusive radio buttons allow only one of them to be on.
    m_ui.Command1->setChecked(true);
    m_ui.Command3 = new QRadioButton(QStringLiteral("Polynomial"), m_ui.Frame2);
    m_ui.Command3->setGeometry(12, 46, 150, 20);
    auto *orderLabel = new QLabel(QStringLiteral("Order:"), m_ui.Frame2);
    orderLabel->setGeometry(30, 76, 44, 20);
    m_ui.Combo1 = new QComboBox(m_ui.Frame2);
    // Adds the nine orders 2 to 10, so combo index 0 is order 2 and index 8 is order 10.
    for (int order = 2; order <= 10; ++order)
        m_ui.Combo1->addItem(QString::number(order));
    m_ui.Combo1->setGeometry(80, 74, 60, 22);
    m_ui.Frame2->hide();

    m_ui.Command5 = new PushButton(QStringLiteral("Regression Function"), client);
    m_ui.Command5->setGeometry(twipsRect(2160, 5175, 2655, 345));
    m_ui.Command5->hide();
    m_ui.Command7 = new PushButton(QStringLiteral("Exit"), client);
    m_ui.Command7->setGeometry(twipsRect(2160, 5655, 2655, 345));
    m_ui.Command7->hide();
}

// The left edge is a constant; only the top, m_blinkerTop, varies.
void frmGraphMain::placeBlinker() { m_ui.Blinker->move(twips(kBlinkerLeft), twips(m_blinkerTop)); }

} // namespace linoveta
