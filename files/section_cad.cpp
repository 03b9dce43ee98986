#include "files/section_cad.h"

#include "core/numbers.h"
#include "files/atomic_write.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace brolk::files {

namespace {

std::optional<double> key(const pages::Plot& plot, const char* name) {
    const auto it = plot.structure.find(name);
    if (it == plot.structure.end() || !std::isfinite(it->second))
        return std::nullopt;
    return it->second;
}

std::optional<double> finite(const pages::Measured& m) {
    if (!m || !std::isfinite(*m))
        return std::nullopt;
    return *m;
}

// The depths of a row as the section draws them: the jump at the basin
// depth d when there is a basin, else at d = 0.
struct RowDepths {
    double hd = 0, h1 = 0, h2 = 0, d = 0, L = 0;
};

std::optional<RowDepths> depths(const pages::PlotRow& r) {
    const auto hd = finite(r.hd);
    auto h1 = finite(r.h1);
    auto h2 = finite(r.h2);
    const auto d = finite(r.d);
    const auto L = finite(r.Lv);
    if (d && *d > 0 && finite(r.h1d) && finite(r.h2d)) {
        h1 = *r.h1d;
        h2 = *r.h2d;
    }
    if (!hd || !h1 || !h2 || !L || *h1 <= 0 || *h2 <= 0 || *hd < 0 || *L <= 0 ||
        !std::isfinite(r.Q))
        return std::nullopt;
    return RowDepths{*hd, *h1, *h2, d && *d > 0 ? *d : 0, *L};
}

std::string num(double v) {
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.6f", v);
    std::string s = buf;
    // No "-0.000000".
    if (s.find_first_not_of("-0.") == std::string::npos)
        s = "0.0";
    return s;
}

} // namespace

int cadSectionRow(const pages::Plot& plot) {
    const int n = static_cast<int>(plot.rows.size());
    if (plot.design >= 0 && plot.design < n &&
        depths(plot.rows[static_cast<std::size_t>(plot.design)]))
        return plot.design;
    int deepest = -1;
    double d = 0;
    for (int i = 0; i < n; ++i) {
        const auto k = depths(plot.rows[static_cast<std::size_t>(i)]);
        if (k && (deepest < 0 || k->d >= d)) {
            deepest = i;
            d = k->d;
        }
    }
    return deepest;
}

Status cadSection(pages::PageId page, const pages::Plot& plot, int row, char separator,
                  CadDrawing& out) {
    out = CadDrawing{};
    if (!plot.valid || row < 0 || row >= static_cast<int>(plot.rows.size()))
        return Status::failure(Code::SectionNotComputed, {});
    const pages::PlotRow& r = plot.rows[static_cast<std::size_t>(row)];
    const auto k = depths(r);
    if (!k) {
        Status refused = Status::failure(Code::SectionRowIncomplete, {});
        refused.number = static_cast<std::uint64_t>(r.row);
        return refused;
    }
    const auto s = key(plot, "s"), s1 = key(plot, "s1"), p = key(plot, "p"), nu = key(plot, "nu");
    const bool chute = p.has_value() && !s.has_value();
    if (!chute && !s)
        return Status::failure(Code::SectionNoCrest, {});
    const double d = k->d, L = k->L, floor = -d;
    const double D = std::max(0.3 * L, 2.0); // downstream channel drawn after the basin
    const double U = std::max(0.5 * L, 2.0); // upstream of the structure
    const double tick = std::clamp(0.02 * (L + U + D), 0.1, 1.0);
    const double th = std::clamp(0.012 * (L + U + D), 0.15, 1.0); // text height
    auto line = [&](const char* layer, double x1, double y1, double x2, double y2) {
        out.lines.push_back({layer, x1, y1, x2, y2});
    };
    auto text = [&](const char* layer, double x, double y, std::string t) {
        out.texts.push_back({layer, x, y, th, std::move(t)});
    };
    double xStart = 0, yTop = std::max({k->hd, floor + k->h2, 0.0});

    // The structure.
    if (!chute) {
        const double crest = *s;
        const double upBed = s1 ? crest - *s1 : std::min(0.0, crest);
        const double face = std::max(crest + d, 0.5); // downstream face 1:1
        const double crestLen = std::max(0.5, 0.2 * face);
        const double xe = -face, xu = xe - crestLen;
        xStart = xu - U;
        line(kLayerStructure, xStart, upBed, xu, upBed);
        line(kLayerStructure, xu, upBed, xu, crest);
        line(kLayerStructure, xu, crest, xe, crest);
        line(kLayerStructure, xe, crest, 0, floor);
        if (const auto h0 = finite(r.h0); h0 && *h0 > 0) {
            line(kLayerWater, xStart, crest + *h0, xu, crest + *h0);
            text(kLayerTexts, xStart, crest + *h0 + 0.5 * th,
                 "h0 = " + core::fmt2(*h0, separator) + " m");
            yTop = std::max(yTop, crest + *h0);
        }
        yTop = std::max(yTop, crest);
    } else {
        const double lip = *p;
        const double slope = 0.1; // the chute bed, drawn
        xStart = -U;
        line(kLayerStructure, xStart, lip + U * slope, 0, lip);
        line(kLayerStructure, 0, lip, 0, floor);
        // The jet from the lip at the angle ν to where it lands (L_p).
        const auto Lp = finite(r.Lp);
        const double land = Lp && *Lp > 0 ? std::min(*Lp, L) : 0.25 * L;
        const double tanNu = nu ? std::tan(std::clamp(*nu, -1.2, 1.2)) : 0;
        const double kk = (lip + tanNu * land - floor - k->h1) / (land * land);
        double px = 0, py = lip;
        for (int i = 1; i <= 16; ++i) {
            const double x = land * i / 16.0;
            const double y = lip + tanNu * x - kk * x * x;
            line(kLayerWater, px, py, x, y);
            px = x;
            py = y;
        }
        yTop = std::max(yTop, lip + U * slope);
    }
    // Basin floor, end sill, downstream bed.
    line(kLayerStructure, 0, floor, L, floor);
    line(kLayerStructure, L, floor, L, 0);
    line(kLayerStructure, L, 0, L + D, 0);

    // The jump from h1 to h2 and the tailwater.
    const auto LpRow = finite(r.Lp);
    const double toe = chute && LpRow && *LpRow > 0 ? std::min(*LpRow, L) : 0;
    const double end = toe + 0.85 * (L - toe);
    double px = toe, py = floor + k->h1;
    for (int i = 1; i <= 8; ++i) {
        const double t = i / 8.0;
        const double x = toe + t * (end - toe);
        const double y = floor + k->h1 + (k->h2 - k->h1) * (1 - (1 - t) * (1 - t));
        line(kLayerWater, px, py, x, y);
        px = x;
        py = y;
    }
    line(kLayerWater, end, floor + k->h2, L, k->hd);
    line(kLayerWater, L, k->hd, L + D, k->hd);

    // Dimensions: L_v under the floor, d at the sill, hd downstream.
    const double yL = floor - 3 * tick;
    line(kLayerDimensions, 0, floor - tick, 0, yL - tick);
    line(kLayerDimensions, L, floor - tick, L, yL - tick);
    line(kLayerDimensions, 0, yL, L, yL);
    line(kLayerDimensions, -tick / 2, yL - tick / 2, tick / 2, yL + tick / 2);
    line(kLayerDimensions, L - tick / 2, yL - tick / 2, L + tick / 2, yL + tick / 2);
    text(kLayerTexts, L / 2 - 2 * th, yL + 0.4 * th, "Lv = " + core::fmt1(L, separator) + " m");
    const double xd = L + 2 * tick;
    if (d > 0) {
        line(kLayerDimensions, L, floor, xd + tick, floor);
        line(kLayerDimensions, xd, floor, xd, 0);
        line(kLayerDimensions, xd - tick / 2, floor - tick / 2, xd + tick / 2, floor + tick / 2);
        line(kLayerDimensions, xd - tick / 2, -tick / 2, xd + tick / 2, tick / 2);
    }
    text(kLayerTexts, xd + tick, floor / 2 - th / 2, "d = " + core::fmt2(d, separator) + " m");
    const double xh = L + 0.6 * D;
    line(kLayerDimensions, xh, 0, xh, k->hd);
    line(kLayerDimensions, xh - tick / 2, -tick / 2, xh + tick / 2, tick / 2);
    line(kLayerDimensions, xh - tick / 2, k->hd - tick / 2, xh + tick / 2, k->hd + tick / 2);
    text(kLayerTexts, xh + tick, k->hd / 2, "hd = " + core::fmt2(k->hd, separator) + " m");
    // h1 under the rising surface, clear of it.
    text(kLayerTexts, toe + 0.5 * tick, floor + 0.2 * th,
         "h1 = " + core::fmt2(k->h1, separator) + " m");
    text(kLayerTexts, end - 4 * th, floor + k->h2 + 0.5 * th,
         "h2 = " + core::fmt2(k->h2, separator) + " m");
    if (chute && LpRow)
        text(kLayerTexts, 0.2, floor + 0.3 * th, "Lp = " + core::fmt1(*LpRow, separator) + " m");
    // The caption: page, row and discharge.
    const std::string caption =
        pages::pageControls(page).idText + ", " +
        (row == plot.design ? std::string("navrhovy prutok") : "radek " + std::to_string(r.row)) +
        ", Q = " + core::fmt1(r.Q, separator) +
        " m3/s, sigma = " + core::fmt2(plot.sigma, separator) + "; meritko 1:1, 1 jednotka = 1 m";
    yTop += 3 * th;
    text(kLayerTexts, xStart, yTop, caption);

    out.xMin = xStart - tick;
    out.xMax = L + D + 6 * th;
    out.yMin = yL - 2 * tick - th;
    out.yMax = yTop + 2 * th;
    return {};
}

std::string dxfBytes(const CadDrawing& d) {
    std::string o;
    auto g = [&](int code, const std::string& value) {
        o += std::to_string(code);
        o += "\r\n";
        o += value;
        o += "\r\n";
    };
    g(0, "SECTION");
    g(2, "HEADER");
    g(9, "$ACADVER");
    g(1, "AC1009");
    g(9, "$INSUNITS");
    g(70, "6"); // metres
    g(9, "$EXTMIN");
    g(10, num(d.xMin));
    g(20, num(d.yMin));
    g(9, "$EXTMAX");
    g(10, num(d.xMax));
    g(20, num(d.yMax));
    g(0, "ENDSEC");
    g(0, "SECTION");
    g(2, "TABLES");
    g(0, "TABLE");
    g(2, "LTYPE");
    g(70, "1");
    g(0, "LTYPE");
    g(2, "CONTINUOUS");
    g(70, "0");
    g(3, "Solid line");
    g(72, "65");
    g(73, "0");
    g(40, "0.0");
    g(0, "ENDTAB");
    g(0, "TABLE");
    g(2, "LAYER");
    g(70, "4");
    const std::pair<const char*, int> layers[] = {
        {kLayerStructure, 7}, {kLayerWater, 5}, {kLayerDimensions, 1}, {kLayerTexts, 3}};
    for (const auto& [name, colour] : layers) {
        g(0, "LAYER");
        g(2, name);
        g(70, "0");
        g(62, std::to_string(colour));
        g(6, "CONTINUOUS");
    }
    g(0, "ENDTAB");
    g(0, "ENDSEC");
    g(0, "SECTION");
    g(2, "ENTITIES");
    for (const CadLine& l : d.lines) {
        g(0, "LINE");
        g(8, l.layer);
        g(10, num(l.x1));
        g(20, num(l.y1));
        g(30, "0.0");
        g(11, num(l.x2));
        g(21, num(l.y2));
        g(31, "0.0");
    }
    for (const CadText& t : d.texts) {
        g(0, "TEXT");
        g(8, t.layer);
        g(10, num(t.x));
        g(20, num(t.y));
        g(30, "0.0");
        g(40, num(t.height));
        g(1, t.text);
    }
    g(0, "ENDSEC");
    g(0, "EOF");
    return o;
}

namespace {

std::string xmlText(const std::string& t) {
    std::string o;
    for (char c : t) {
        if (c == '<')
            o += "&lt;";
        else if (c == '>')
            o += "&gt;";
        else if (c == '&')
            o += "&amp;";
        else
            o += c;
    }
    return o;
}

} // namespace

std::string svgBytes(const CadDrawing& d) {
    // User units are metres; y of the drawing points up, of SVG down.
    const double w = d.xMax - d.xMin, h = d.yMax - d.yMin;
    std::string o = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    o += "<svg xmlns=\"http://www.w3.org/2000/svg\" "
         "xmlns:inkscape=\"http://www.inkscape.org/namespaces/inkscape\" version=\"1.1\" "
         "width=\"" +
         num(w * 10) + "mm\" height=\"" + num(h * 10) + "mm\" viewBox=\"" + num(d.xMin) + " " +
         num(-d.yMax) + " " + num(w) + " " + num(h) + "\">\n";
    o += "<title>Řez vývarem, 1 jednotka = 1 m (zobrazeno 1:100)</title>\n";
    o += "<rect x=\"" + num(d.xMin) + "\" y=\"" + num(-d.yMax) + "\" width=\"" + num(w) +
         "\" height=\"" + num(h) + "\" fill=\"white\"/>\n";
    const std::pair<const char*, const char*> layers[] = {{kLayerStructure, "#000000"},
                                                          {kLayerWater, "#1f5fbf"},
                                                          {kLayerDimensions, "#c00000"},
                                                          {kLayerTexts, "#006000"}};
    const double stroke = std::clamp(0.002 * (w + h), 0.01, 0.1);
    for (const auto& [name, colour] : layers) {
        o += "<g id=\"" + std::string(name) + "\" inkscape:groupmode=\"layer\" inkscape:label=\"" +
             name + "\" stroke=\"" + colour + "\" fill=\"none\" stroke-width=\"" +
             num(std::string(name) == kLayerStructure ? 2 * stroke : stroke) +
             "\" stroke-linecap=\"round\">\n";
        for (const CadLine& l : d.lines)
            if (std::string(l.layer) == name)
                o += "<line x1=\"" + num(l.x1) + "\" y1=\"" + num(-l.y1) + "\" x2=\"" + num(l.x2) +
                     "\" y2=\"" + num(-l.y2) + "\"/>\n";
        for (const CadText& t : d.texts)
            if (std::string(t.layer) == name)
                o += "<text x=\"" + num(t.x) + "\" y=\"" + num(-t.y) + "\" font-size=\"" +
                     num(t.height) + "\" font-family=\"sans-serif\" stroke=\"none\" fill=\"" +
                     colour + "\">" + xmlText(t.text) + "</text>\n";
        o += "</g>\n";
    }
    o += "</svg>\n";
    return o;
}

Status writeSection(pages::PageId page, const pages::Plot& plot, char separator,
                    const std::string& path) {
    auto endsWith = [&](const char* ext) {
        const std::string e = ext;
        if (path.size() < e.size())
            return false;
        std::string tail = path.substr(path.size() - e.size());
        for (char& c : tail)
            c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
        return tail == e;
    };
    const bool dxf = endsWith(".dxf"), svg = endsWith(".svg");
    if (!dxf && !svg)
        return Status::failure(Code::SectionType, path);
    CadDrawing drawing;
    if (Status refused = cadSection(page, plot, cadSectionRow(plot), separator, drawing)) {
        refused.path = path;
        return refused;
    }
    return writeFileAtomically(path, dxf ? dxfBytes(drawing) : svgBytes(drawing));
}

} // namespace brolk::files
