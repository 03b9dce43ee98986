#pragma once
// The longitudinal section of a basin for CAD, true to scale: 1 drawing
// unit = 1 m, x along the flow from the start of the basin (the toe of the
// weir, the lip of the můstek), y up from the downstream bed. The basin floor
// lies at y = −d from x = 0 to x = L_v, where the end sill rises to the bed.
// Layers: KONSTRUKCE (the structure outline), VODA (water surfaces), KOTY
// (dimension lines), TEXTY (labels). The weir or chute above the toe is drawn
// schematically (the program knows its heights, not its profile).
//
// DXF is written as AutoCAD R12 ASCII (AC1009), which every current CAD
// program reads; SVG with the layers as named groups in metres.

#include "files/status.h"
#include "pages/controls.h"
#include "pages/plot.h"

#include <optional>
#include <string>
#include <vector>

namespace brolk::files {

inline constexpr const char* kLayerStructure = "KONSTRUKCE";
inline constexpr const char* kLayerWater = "VODA";
inline constexpr const char* kLayerDimensions = "KOTY";
inline constexpr const char* kLayerTexts = "TEXTY";

struct CadLine {
    const char* layer;
    double x1, y1, x2, y2;
};
struct CadText {
    const char* layer;
    double x, y, height;
    std::string text; // ASCII
};
struct CadDrawing {
    std::vector<CadLine> lines;
    std::vector<CadText> texts;
    double xMin = 0, yMin = 0, xMax = 0, yMax = 0;
};

// The row of the run a section shows: the design row of a VMK series, else
// the row that needs the deepest basin (of equal depths the later row); -1
// when no row has the depths and the length a section needs.
int cadSectionRow(const pages::Plot& plot);

// The drawing of row `row` (index into plot.rows); the Czech error when the
// row lacks its depths or basin length (Code::Section…).
Status cadSection(pages::PageId page, const pages::Plot& plot, int row, char separator,
                  CadDrawing& out);

std::string dxfBytes(const CadDrawing& d);
std::string svgBytes(const CadDrawing& d);

// Writes the section of the run's design row to `path` as DXF or SVG by the
// name's ending (.dxf, .svg); the Status of the write.
Status writeSection(pages::PageId page, const pages::Plot& plot, char separator,
                    const std::string& path);

} // namespace brolk::files
