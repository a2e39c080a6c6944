// One document on its way to a printer.
#include "ui/printing/print_job.h"

#include "platform/files.h"
#include "platform/text.h"
#include "ui/view.h"

#include <QPrinterInfo>

namespace norvessa::ui {
namespace {

constexpr int dotsPerInch = 300;
constexpr qreal marginMillimetres = 10;

}

PrintJob::PrintJob(const Printer& printer, std::string_view documentName) {
    startApplication();
    device_ = std::make_unique<QPrinter>();
    if (!printer.hasDriver() || !aimAt(printer))
        return;
    const PrinterSettings settings = printerSettings(printer);
    monochrome_ = settings.monochrome;
    device_->setDocName(toQt(documentName));
    device_->setResolution(dotsPerInch);
    device_->setColorMode(monochrome_ ? QPrinter::GrayScale : QPrinter::Color);
    device_->setPageSize(QPageSize(settings.letterPaper ? QPageSize::Letter : QPageSize::A4));
    device_->setPageOrientation(settings.landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
    device_->setPageMargins(QMarginsF() + marginMillimetres, QPageLayout::Millimeter);
    painter_.begin(device_.get());
}

PrintJob::~PrintJob() {
    if (ok()) {
        device_->abort();
        painter_.end();
    }
}

bool PrintJob::aimAt(const Printer& printer) {
    if (equalsNoCase(printer.driver, spoolerDriver)) {
        device_->setPrinterName(toQt(printer.name));
        return !QPrinterInfo::printerInfo(toQt(printer.name)).isNull();
    }
    target_ = hostPath(printer.port);
    if (target_.empty())
        return false;
    draft_.emplace(target_);
    if (!draft_->ok())
        return false;
    device_->setOutputFileName(toQt(draft_->temporaryPath()));
    device_->setOutputFormat(QPrinter::PdfFormat);
    return true;
}

bool PrintJob::finish() {
    if (!ok() || !painter_.end() || device_->printerState() == QPrinter::Error)
        return false;
    if (target_.empty())
        return true;
    // Qt does not report a full disk, but the file then lacks its end.
    const auto document = readHostFile(draft_->temporaryPath());
    return document && trim(*document).ends_with("%%EOF") && draft_->commit();
}

}
