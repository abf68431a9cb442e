/*
 * Draws a face's contours and points as SVG by mapping the UV box of its points onto a fixed
 * square with a margin. Contours are written first and points afterwards, so that markers and
 * labels lie on top of the fills. Each contour is traced from the first point of its first bar
 * through the end point of every bar.
 */
#include "tests/support/FaceDrawing.h"

#include <algorithm>
#include <fstream>

#include "platform/math/MekMathBox2D.h"
#include "tessellation/face/MekTessFace.h"
#include "tests/support/MeshValidator.h"

using namespace MekTessTypes;

namespace {

constexpr double kSize = 1200;
constexpr double kMargin = 30;

const char* FillOf(const MekTessContour& contour) {
  // Inner contours are settled before the area test, so a clockwise hole is not painted red.
  if (IsInnerContour(contour.GetType())) return contour.GetType() == ContourInnerLoop ? "white" : "none";
  if (SignedAreaUv(contour) < 0) return "red";
  return IsFinished(contour.GetType()) ? "lightgrey" : "yellow";
}

}  // namespace

void DrawFace(const MekTessFace& face, const std::string& path) {
  MekMathBox2D box;
  for (const MekTessPoint* point : face.Points()) box.AddInside(point->PositionUv());
  const auto share = [&](const MekTessPoint* point, int axis) {
    // The floor of 1e-12 avoids dividing by zero when all points share a coordinate; their share
    // is then 0.
    return (point->GetUv()[axis] - box.GetLow()[axis]) / std::max(box.GetHigh()[axis] - box.GetLow()[axis], 1e-12);
  };
  const auto x = [&](const MekTessPoint* point) { return kMargin + (kSize - 2 * kMargin) * share(point, 0); };
  // SVG's y axis points down, so v is flipped: share 0 lands at 1170 and share 1 at 30.
  const auto y = [&](const MekTessPoint* point) { return kMargin + (kSize - 2 * kMargin) * (1 - share(point, 1)); };

  std::ofstream svg(path);
  svg << "<svg xmlns='http://www.w3.org/2000/svg' width='" << kSize << "' height='" << kSize << "' font-size='11'>\n"
      << "<rect width='100%' height='100%' fill='white'/>\n";
  for (const MekTessContour* contour : ContoursOf(face)) {
    // A contour without a bar has no start point to trace from.
    if (!contour->GetBarre() || IsSliverOrEdge(contour->GetType())) continue;
    const MekTessPoint* const start = contour->GetBarre()->GetPoint1();
    svg << "<polyline stroke='black' fill-opacity='0.6' fill='" << FillOf(*contour) << "' points='" << x(start) << ","
        << y(start);
    for (const MekTessBarre* bar : contour->Bars()) svg << " " << x(bar->GetPoint2()) << "," << y(bar->GetPoint2());
    svg << "'/>\n";
  }
  for (const MekTessPoint* point : face.Points()) {
    svg << "<circle r='2' fill='blue' cx='" << x(point) << "' cy='" << y(point) << "'/><text fill='blue' x='"
        << x(point) + 3 << "' y='" << y(point) - 3 << "'>" << point->GetType() << "</text>\n";
  }
  svg << "</svg>\n";
}
