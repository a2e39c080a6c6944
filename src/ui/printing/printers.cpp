// Printers and their settings in WIN.INI.
#include "ui/printing/printers.h"

#include "platform/ini.h"
#include "platform/text.h"
#include "ui/application.h"

#include <QPrinterInfo>

namespace norvessa::ui {
namespace {

struct Choice {
    std::string_view key;
    std::string_view whenOff;
    std::string_view whenOn;
    bool PrinterSettings::*field;
};
constexpr Choice choices[] = {{"Paper", "A4", "Letter", &PrinterSettings::letterPaper},
                              {"Orientation", "Portrait", "Landscape", &PrinterSettings::landscape},
                              {"Color", "Color", "Monochrome", &PrinterSettings::monochrome}};

std::optional<Printer> parsePrinter(std::string_view name, std::string_view driverAndPorts) {
    const auto words = splitWords(driverAndPorts, ", ");
    if (name.empty() || words.size() < 2)
        return std::nullopt;
    return Printer{std::string(name), words[0], words[1]};
}

}

bool Printer::hasDriver() const {
    return equalsNoCase(driver, pdfDriver) || equalsNoCase(driver, spoolerDriver);
}

std::optional<Printer> defaultPrinter() {
    const std::string device = IniFile(winIni).text("windows", "device");
    const size_t comma = device.find(',');
    return comma == device.npos ? std::nullopt : parsePrinter(device.substr(0, comma), device.substr(comma));
}

bool setDefaultPrinter(const Printer& printer) {
    IniFile ini(winIni);
    ini.set("windows", "device", printer.name + "," + printer.driver + "," + printer.port);
    return ini.save();
}

std::vector<Printer> installedPrinters() {
    const IniFile ini(winIni);
    std::vector<Printer> printers;
    for (const std::string& name : ini.keys("devices"))
        if (const auto printer = parsePrinter(name, ini.text("devices", name)))
            printers.push_back(*printer);
    startApplication();
    for (const QString& name : QPrinterInfo::availablePrinterNames())
        if (!ini.find("devices", name.toStdString()))
            printers.push_back({name.toStdString(), std::string(spoolerDriver), "system"});
    return printers;
}

PrinterSettings printerSettings(const Printer& printer) {
    const IniFile ini(winIni);
    PrinterSettings settings;
    for (const Choice& choice : choices)
        settings.*choice.field = equalsNoCase(ini.text(printer.name, choice.key), choice.whenOn);
    return settings;
}

bool storePrinterSettings(const Printer& printer, const PrinterSettings& settings) {
    IniFile ini(winIni);
    for (const Choice& choice : choices)
        ini.set(printer.name, choice.key, settings.*choice.field ? choice.whenOn : choice.whenOff);
    return ini.save();
}

}
