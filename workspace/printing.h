#pragma once
// The printer the program prints on, and one page printed on it.

#include "graph/print_layout.h"

#include <QString>

#include <array>
#include <memory>

class QPrinter;
class QWidget;

namespace linoveta {

// The print job's name, which print queues show and PDF queues name their files after: the
// program's name, and the document's where there is one.
QString PrintJobName(const QString &documentName);

// The printer of the run: its settings (from the set-up dialog) last for the whole run.
class PrinterService
{
public:
    virtual ~PrinterService() = default;
    // The device name; empty when there is no printer to name.
    virtual QString deviceName() const = 0;
    // A surface on a new document named `jobName`, or nothing when no printer is available or
    // its queue refuses jobs.
    virtual std::unique_ptr<Surface> beginDocument(const QString &jobName) = 0;
    // Whether the document just ended reached the printer (its print system took the job).
    virtual bool lastDocumentOk() const = 0;
    // The platform's printer set-up; a cancel changes nothing.
    virtual void setup(QWidget *parent) = 0;
};

// Real printers through Qt; with `pdfPath` set, every document goes to that PDF file instead.
class QtPrinterService : public PrinterService
{
public:
    explicit QtPrinterService(const QString &pdfPath = QString());
    ~QtPrinterService() override;

    QString deviceName() const override;
    std::unique_ptr<Surface> beginDocument(const QString &jobName) override;
    bool lastDocumentOk() const override;
    void setup(QWidget *parent) override;

    QPrinter &printer() { return *m_printer; }

private:
    std::unique_ptr<QPrinter> m_printer;
    bool m_pdf = false;
};

// Prints one page of `page` on the service's printer: begins a document, draws the page,
// ends it. False when there is no printer, the print system refused the job or the printer
// reported an error.
bool PrintGraphPage(PrinterService &printer, const PrintPage &page,
                    const FormulaMessageSink &messages);

// The device name as Print Options shows it: "Unknown" when it cannot be read.
QString PrinterNameForDisplay(const PrinterService &printer);

} // namespace linoveta
