// One document on its way to a printer, for view files.
#pragma once

#include "platform/files.h"
#include "ui/printing/printers.h"

#include <QPainter>
#include <QPrinter>
#include <filesystem>
#include <optional>

namespace norvessa::ui {

/// A job that goes without finish() is aborted: nothing is printed, and an earlier PDF file stays whole.
class PrintJob {
public:
    PrintJob(const Printer& printer, std::string_view documentName);
    PrintJob(const PrintJob&) = delete;
    ~PrintJob();

    /// Whether the document could be started. Only then may the painter be used.
    [[nodiscard]] bool ok() const { return painter_.isActive(); }
    /// Draws in dots of the printer from the corner of the printable area. Give fonts their size in points.
    QPainter& painter() { return painter_; }
    QSize printableSize() const { return {device_->width(), device_->height()}; }
    bool monochrome() const { return monochrome_; }

    [[nodiscard]] bool newPage() { return device_->newPage(); }
    [[nodiscard]] bool finish();

private:
    bool aimAt(const Printer& printer);

    std::unique_ptr<QPrinter> device_;
    QPainter painter_;
    bool monochrome_ = false;
    std::filesystem::path target_;         ///< Of a PDF file, which is written as `draft_` first.
    std::optional<FileReplacement> draft_; ///< Qt writes the new file by its name.
};

}
