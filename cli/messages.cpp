#include "cli/messages.h"

namespace brolk::cli {

std::string usageMessage(Usage fault, std::string_view detail) {
    const std::string d(detail);
    switch (fault) {
    case Usage::NeedsValue:
        return d + " potřebuje hodnotu";
    case Usage::DecimalMark:
        return "--decimal je „,“ nebo „.“: " + d;
    case Usage::VaryTwice:
        return "--vary se zadává nejvýš jednou.";
    case Usage::ReportDirEmpty:
        return "--report-dir potřebuje název složky";
    case Usage::UnknownSwitch:
        return "Neznámý přepínač: " + d;
    case Usage::OnePage:
        return "Zadejte nejvýš jednu stránku.";
    case Usage::NotInBatch:
        return "S --batch nelze použít " + d;
    case Usage::JobsCount:
        return "--jobs potřebuje počet od 1 do 9999: " + d;
    case Usage::BatchNeedsList:
        return "--batch potřebuje seznam nebo složku";
    }
    return d;
}

} // namespace brolk::cli
