/*
 * The "Evaluate f(x)" dialog, laid out at fixed twip positions. The constructor builds the
 * widgets, then Form_Load colours each result row by its line and fits the slider's range to the
 * host's last function. Command1_Click parses x, calls the host's preCalc once, then calls
 * evaluate for each of the five lines and shows the value beside an "f(x) =" label. The slider
 * chooses which formula is typeset at the top. m_loaded keeps Slider1_Change idle while Form_Load
 * sets the slider up.
 */
#include "workspace/dialogs/frm_eval_fx.h"

#include "workspace/dialogs/push_button.h"
#include "workspace/fixed_layout_look.h"
#include "graph/locale_numbers.h"

#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QSlider>

namespace linoveta {

namespace {
constexpr auto px = twips;
// Tops of the five result rows inside Frame1, 360 twips apart.
constexpr std::array<int, 5> kRowTops{240, 600, 960, 1320, 1680};
const QString kPlainLabel = QStringLiteral("f(x) =");
} // namespace

frmEvalFX::frmEvalFX(EvalFxHost &host, QWidget *parent) : QDialog(parent), m_host(host)
{
    setWindowTitle(QStringLiteral("Evaluate f(x)"));
    setModal(true);
    buildLayout();
    Form_Load();
}

void frmEvalFX::buildLayout()
{
    setFixedSize(px(4695), px(4515));
    UseLayoutFont(*this);
    auto button = [this](const QString &caption, int l, int t, int w, int h) {
        auto *b = new PushButton(caption, this);
        b->setGeometry(px(l), px(t), px(w), px(h));
        return b;
    };
    Label1 = new QLabel(QStringLiteral("x ="), this);
    Label1->setGeometry(px(240), px(390), px(375), px(255));
    Text1 = new QLineEdit(this);
    Text1->setGeometry(px(720), px(360), px(1815), px(345));
    // Limits typing in the x box to eight characters.
    Text1->setValidator(new TypingLimit(8, Text1));
    // Lets eventFilter see the box's keys first: Return calculates and Escape closes.
    Text1->installEventFilter(this);
    Command1 = button(QStringLiteral("Calculate"), 2760, 360, 1695, 375);

    Slider1 = new QSlider(Qt::Vertical, this);
    // The slider value minus one is the line index 0 to 4.
    Slider1->setRange(1, 5);
    Slider1->setInvertedAppearance(true);
    Slider1->setInvertedControls(true); // so Down and the wheel move towards line 5 too
    Slider1->setTickPosition(QSlider::TicksRight);
    Slider1->setPageStep(1);
    Slider1->setToolTip(QStringLiteral("Slide to select function."));
    Slider1->setGeometry(px(240), px(960), px(375), px(615));
    Picture1 = new FormulaPicture(m_host, this);
    Picture1->setGeometry(px(720), px(960), px(3735), px(615));

    Frame1 = new QGroupBox(this);
    Frame1->setGeometry(px(240), px(1680), px(4215), px(2055));
    // The values are in their lines' colours: white behind them, as behind the formula above.
    FixPanelColours(*Frame1, 0xFFFFFF, 0);
    for (std::size_t i = 0; i < 5; ++i) {
        // Each row starts as "f(x) =" with its value hidden until a calculation gives it text.
        Label2[i] = new QLabel(kPlainLabel, Frame1);
        Label2[i]->move(px(105), px(kRowTops[i]));
        Label2[i]->adjustSize();
        Label3[i] = new QLabel(Frame1);
        Label3[i]->setGeometry(px(600), px(kRowTops[i]), px(3255), px(375));
        Label3[i]->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        Label3[i]->hide();
    }
    Command2 = button(QStringLiteral("Close"), 2760, 3960, 1695, 375);

    connect(Command1, &QPushButton::clicked, this, &frmEvalFX::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &frmEvalFX::Command2_Click);
    connect(Slider1, &QSlider::valueChanged, this, &frmEvalFX::Slider1_Change);
}

void frmEvalFX::Form_Load()
{
    for (int i = 0; i < 5; ++i) {
        QPalette palette = Label3[static_cast<std::size_t>(i)]->palette();
        palette.setColor(QPalette::WindowText, colourFromRgbValue(m_host.lineColor(i)));
        Label3[static_cast<std::size_t>(i)]->setPalette(palette);
    }
    // This runs before m_loaded is set, so Slider1_Change returns early and the formula is drawn
    // explicitly here.
    Slider1->setValue(Slider1->minimum());
    drawFormula(Slider1->value() - 1);
    if (m_host.lastFunction() == 0) {
        Slider1->hide();
        Picture1->setGeometry(px(240), px(960), px(4215), px(615));
    } else {
        Slider1->setMaximum(m_host.lastFunction() + 1);
    }
    m_loaded = true;
}

void frmEvalFX::showEvent(QShowEvent *event)
{
    // Centres the dialog only on its first showing, on its screen's available area. Later showings
    // keep the current position.
    if (!m_centred) {
        m_centred = true;
        if (QScreen *screen = this->screen()) {
            const QRect area = screen->availableGeometry();
            move(area.center() - QPoint(width() / 2, height() / 2));
        }
    }
    QDialog::showEvent(event);
}

void frmEvalFX::drawFormula(int line)
{
    Picture1->showFormula(m_host.displayText(line), m_host.lineColor(line));
}

void frmEvalFX::Command1_Click()
{
    // The value is read by the same locale rule that accepted it as a number.
    const auto x = ParseLocaleNumber(Text1->text());
    // Text that does not parse gives the message, and the rows keep their old values.
    if (!x) {
        m_host.messages().message(this, kNotANumber);
        return;
    }
    // preCalc is called once, before the five evaluate calls.
    m_host.preCalc();
    for (std::size_t i = 0; i < 5; ++i) {
        // The evaluator writes "." numbers; the user reads them in the locale's form.
        const QString value = LocaleForm(m_host.evaluate(*x, static_cast<int>(i)).toStdString());
        Label3[i]->setText(value);
        // An empty value marks a line without an expression. Its label is not rewritten or shown.
        if (value.isEmpty())
            continue;
        Label3[i]->show();
        // Echoes the typed text: for example, "2,5" gives "f(2,5) =".
        Label2[i]->setText(QStringLiteral("f(") + Text1->text() + QStringLiteral(") ="));
        Label2[i]->adjustSize();
        // The label's width changes with its text, so the value is moved to 25 twips past the
        // label's new right edge.
        Label3[i]->move(Label2[i]->x() + Label2[i]->width() + px(25), Label3[i]->y());
    }
}

void frmEvalFX::Slider1_Change()
{
    if (!m_loaded)
        return;
    const int line = Slider1->value() - 1;
    // A line with no display text leaves the previous formula on view.
    if (!m_host.displayText(line).isEmpty())
        drawFormula(line);
}

void frmEvalFX::Command2_Click() { reject(); }

bool frmEvalFX::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == Text1 && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            Command1_Click();
            // Returning true keeps the key from reaching the line edit.
            return true;
        }
        if (key == Qt::Key_Escape) {
            reject();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace linoveta
