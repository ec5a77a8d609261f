#pragma once
// frmEvalFX, "Evaluate f(x)": every formula line evaluated at one typed x, each value in its
// line's colour, with one formula typeset at the top.

#include "workspace/dialogs/dialog_parts.h"
#include "workspace/platform/platform.h"

#include <QDialog>

#include <array>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSlider;

namespace linoveta {

// What the dialog reads and calls in the main window.
class EvalFxHost : public FormulaLines
{
public:
    // CalculateYEval: the value's text, "NA" on failure, "" for a line without an expression.
    virtual QString evaluate(double x, int line) = 0;
    virtual platform::MessageService &messages() = 0;
};

class frmEvalFX : public QDialog
{
    Q_OBJECT
public:
    // The host must outlive the dialog.
    explicit frmEvalFX(EvalFxHost &host, QWidget *parent = nullptr);

    static inline const QString kNotANumber = QStringLiteral("x must be a number.");

    QLabel *Label1 = nullptr;
    QLineEdit *Text1 = nullptr;
    QPushButton *Command1 = nullptr; // Calculate
    QSlider *Slider1 = nullptr;
    FormulaPicture *Picture1 = nullptr;
    QGroupBox *Frame1 = nullptr;
    std::array<QLabel *, 5> Label2{};
    std::array<QLabel *, 5> Label3{};
    QPushButton *Command2 = nullptr; // Close

public slots:
    void Command1_Click();
    void Slider1_Change();
    void Command2_Click();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void buildLayout();
    void Form_Load();
    void drawFormula(int line);

    EvalFxHost &m_host;
    bool m_loaded = false;
    bool m_centred = false;
};

} // namespace linoveta
