// The printers of WIN.INI and of the system, their settings, and choosing the default one. Includes no Qt.
#pragma once

#include "platform/windows.h"

namespace norvessa::ui {

/// Writes the file that the port names.
constexpr std::string_view pdfDriver = "PDF";
/// Hands the pages to the system's printer of that name.
constexpr std::string_view spoolerDriver = "SPOOLER";

struct Printer {
    std::string name;
    std::string driver;
    std::string port;

    bool hasDriver() const;
};

/// WIN.INI [windows] device.
std::optional<Printer> defaultPrinter();
[[nodiscard]] bool setDefaultPrinter(const Printer& printer);
/// Those of WIN.INI [devices], then the system's.
std::vector<Printer> installedPrinters();

/// Kept in the section of WIN.INI that has the printer's name.
struct PrinterSettings {
    bool letterPaper = false; ///< Else A4.
    bool landscape = false;
    bool monochrome = false;
};
PrinterSettings printerSettings(const Printer& printer);
[[nodiscard]] bool storePrinterSettings(const Printer& printer, const PrinterSettings& settings);

enum PrinterSetupControl : uint16_t {
    PrinterList = 600,
    PrinterSetupButton,
    PrinterPaper = 610,
    PrinterOrientation,
    PrinterColour,
};

/// The modal "Printer Setup" dialog; OK makes the chosen printer the default one. `cannotConfigure` is
/// called for a printer whose driver is unknown, and when a choice cannot be stored.
void runPrinterSetup(HWND owner, const std::function<void()>& cannotConfigure);

}
