// The printed page of a map. Includes no Qt.
#pragma once

#include "mapview/model/document.h"
#include "ui/printing/printers.h"

namespace norvessa::mapview {

/// The whole map on one page. `mayGoOn` is asked between the steps; when it says no, nothing is printed.
[[nodiscard]] bool printPage(const ui::Printer& printer, const tagMAPWINDOW& map,
                             const std::function<bool()>& mayGoOn);

}
