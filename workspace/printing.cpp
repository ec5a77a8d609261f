#include "workspace/printing.h"

#include "typeset/printer_surface.h"
#include "workspace/platform/platform.h"
#include "workspace/platform/print_system.h"

#include <QDialogButtonBox>
#include <QPrintDialog>
#include <QPushButton>
#include <QPrinter>
#include <QPrinterInfo>

#include <algorithm>

namespace linoveta {

QString PrintJobName(const QString &documentName)
{
    const QString &program = platform::ApplicationTitle;
    return documentName.isEmpty() ? program : program + QStringLiteral(" - ") + documentName;
}

QtPrinterService::QtPrinterService(const QString &pdfPath)
    : m_printer(std::make_unique<QPrinter>(QPrinter::HighResolution)), m_pdf(!pdfPath.isEmpty())
{
    if (m_pdf) {
        m_printer->setOutputFormat(QPrinter::PdfFormat);
        m_printer->setOutputFileName(pdfPath);
    }
}

QtPrinterService::~QtPrinterService() = default;

QString QtPrinterService::deviceName() const
{
    if (m_pdf)
        return QStringLiteral("PDF");
    if (QPrinterInfo::availablePrinters().isEmpty())
        return QString();
    return m_printer->printerName();
}

std::unique_ptr<Surface> QtPrinterService::beginDocument(const QString &jobName)
{
    if (deviceName().isEmpty())
        return nullptr;
    // A queue that refuses jobs would take nothing; asking first also leaves the print
    // system's last answer a known one before the job is submitted.
    if (!m_pdf && !PrintQueueAcceptsJobs(m_printer->printerName()))
        return nullptr;
    m_printer->setDocName(jobName);
    return std::make_unique<PrinterSurface>(*m_printer);
}

bool QtPrinterService::lastDocumentOk() const
{
    if (m_printer->printerState() == QPrinter::Error ||
        m_printer->printerState() == QPrinter::Aborted)
        return false;
    // Qt submits the finished job to the print system and keeps no answer of it.
    return m_pdf || LastPrintRequestSucceeded();
}

void QtPrinterService::setup(QWidget *parent)
{
    // The choice becomes the printer's own settings; a cancel leaves them as they were.
    QPrintDialog dialog(m_printer.get(), parent);
    dialog.setOption(QAbstractPrintDialog::PrintToFile, false);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
    dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
    // Set-up only chooses the printer; nothing is printed when it is confirmed.
    dialog.setWindowTitle(QStringLiteral("Print Setup"));
    if (auto *buttons = dialog.findChild<QDialogButtonBox *>())
        if (QPushButton *confirm = buttons->button(QDialogButtonBox::Ok))
            confirm->setText(QStringLiteral("OK"));
    dialog.exec();
}

bool PrintGraphPage(PrinterService &printer, const PrintPage &page,
                    const FormulaMessageSink &messages)
{
    std::unique_ptr<Surface> surface = printer.beginDocument(PrintJobName(page.documentName));
    if (!surface)
        return false;
    PrintTheGraph(*surface, page, messages);
    surface.reset();
    return printer.lastDocumentOk();
}

QString PrinterNameForDisplay(const PrinterService &printer)
{
    const QString name = printer.deviceName();
    return name.isEmpty() ? QStringLiteral("Unknown") : name;
}

} // namespace linoveta
