#include "report/alternativesketch.h"

#include "report/designchart.h"
#include "report/qtext.h"

#include <algorithm>

namespace brolk::ui {

namespace {

QString number(const std::optional<double>& v, int decimals, char sep) {
    return v ? formatNumber(*v, decimals, sep) : QStringLiteral("–");
}

const core::Element* element(const pages::Alternative& a, const char* key) {
    for (const core::Element& e : a.elements)
        if (e.key == key)
            return &e;
    return nullptr;
}

} // namespace

QStringList alternativeHeaders() {
    return {QStringLiteral("Typ"),      QStringLiteral("Vyhovuje"),   QStringLiteral("Q [m³/s]"),
            QStringLiteral("TW [m]"),   QStringLiteral("d [m]"),      QStringLiteral("L [m]"),
            QStringLiteral("L·b [m²]"), QStringLiteral("Výkop [m³]"), QStringLiteral("Prvky"),
            QStringLiteral("Proč ne")};
}

QStringList alternativeCells(const pages::Alternative& a, char sep) {
    const QString applies =
        a.applies ? (a.recommended ? QStringLiteral("ano – doporučen") : QStringLiteral("ano"))
                  : QStringLiteral("ne");
    return {qs(a.name),
            applies,
            number(a.qGoverning, 1, sep),
            number(a.tailwaterRequired, 2, sep),
            number(a.d, 2, sep),
            number(a.length, 1, sep),
            number(a.floorArea, 1, sep),
            number(a.excavation, 1, sep),
            qs(pages::elementsText(a, sep)),
            qs(a.reason)};
}

std::optional<SketchData> alternativeSketch(const pages::Plot& plot, const pages::Alternative& a,
                                            char sep) {
    if (a.governing < 0 || !a.d || !a.length || !(*a.length > 0))
        return std::nullopt;
    std::optional<SketchData> base = sketchData(plot, a.governing);
    if (!base)
        return std::nullopt;
    SketchData k = *base;
    const QString q = formatNumber(*a.qGoverning, 1, sep);
    k.title =
        QStringLiteral("%1 – řídicí průtok Q = %2 m³/s (řádek %3)").arg(qs(a.name), q).arg(k.row);
    if (a.kind == pages::AlternativeKind::Page) {
        k.depths = QStringLiteral("Vývar, jak jej navrhl výpočet.");
        return k;
    }
    k.design = false;
    k.hd = a.hd;
    k.h1 = a.y1;
    k.h2 = a.y2;
    k.d = *a.d;
    k.Lv = *a.length;
    k.divergent = false;
    k.eps.reset();
    const auto block = [&](const char* height, const char* width, const char* at, double w0) {
        const core::Element* h = element(a, height);
        if (!h)
            return;
        const core::Element* w = width ? element(a, width) : nullptr;
        const core::Element* x = at ? element(a, at) : nullptr;
        // From where the jump begins (below a můstek: where the jet lands).
        k.blocks.push_back({x ? x->value : 0, h->value, w ? w->value : w0 * h->value});
    };
    block("chute_block_height", "chute_block_width", nullptr, 1);
    block("deflector_block_height", nullptr, nullptr, 0.5);
    block("baffle_height", nullptr, "baffle_position", 0.75);
    block("floor_block_height", "floor_block_width", "floor_block_position", 0.75);
    if (const core::Element* s = element(a, "end_sill_height")) {
        k.sill = s->value;
        k.sillWidth = 1.5 * s->value;
    }
    if (const core::Element* s = element(a, "sill_height")) {
        k.sill = s->value;
        k.sillWidth = 0.6 * s->value;
    }
    k.depths = QStringLiteral("y₁ = %1 m, y₂ = %2 m, Fr₁ = %3 na dně v hloubce d = %4 m; "
                              "dolní voda hd = %5 m.")
                   .arg(formatNumber(a.y1, 2, sep), formatNumber(a.y2, 2, sep),
                        formatNumber(a.fr1, 2, sep), formatNumber(*a.d, 2, sep),
                        formatNumber(a.hd, 2, sep));
    return k;
}

} // namespace brolk::ui
