/*
 * Checks the text that NameOf gives for mesh type codes. A known code yields its enumerator's
 * name, a marked code has the name of each marker added after a plus sign, and a value that fits
 * neither yields the enum's name with the number in parentheses.
 */
#include <gtest/gtest.h>

#include "tessellation/mesh/MekTessTypes.h"

using namespace MekTessTypes;

namespace {

TEST(TypeNames, SpellTheCodeAndItsMarkers) {
  const struct {
    // Held as a string, so that EXPECT_EQ compares characters with the expected text and not two
    // addresses.
    std::string name;
    const char* expected;
  } cases[] = {
      {NameOf(PointRemoved), "PointRemoved"},
      {NameOf(PointTakenOut), "PointTakenOut"},
      {NameOf(BarreIsoU), "BarreIsoU"},
      {NameOf(BarreEdgeGap), "BarreEdgeGap"},
      {NameOf(ContourDegenerateStripTriangle), "ContourDegenerateStripTriangle"},
      {NameOf(CvxRemoved), "CvxRemoved"},
      {NameOf(AssContDegenerateStrip), "AssContDegenerateStrip"},
      {NameOf(PointIsoInInnerEdge), "PointIsoInInnerEdge"},
      {NameOf(IsoLineFixed), "IsoLineFixed"},
      {NameOf(PointOnSurfaceFree), "PointOnSurfaceFree"},
      {NameOf(Backward), "Backward"},
      {NameOf(AtEnd), "AtEnd"},
      {NameOf(AtTail), "AtTail"},
      {NameOf(Other(AxisU)), "AxisV"},
      {NameOf(WithMarker(PointFictitious, MarkerNew)), "PointFictitious+MarkerNew"},
      {NameOf(WithMarker(WithMarker(PointEdge, MarkerOnSegment), MarkerCrossing)),
       "PointEdge+MarkerOnSegment+MarkerCrossing"},
      {NameOf(WithMarker(BarreInner, MarkerNew)), "BarreInner+MarkerNew"},
      {NameOf(WithMarker(AssContFan, MarkerNew)), "AssContFan+MarkerNew"},
      // A code between the names, and one that markers do not explain.
      {NameOf(static_cast<TypeAssCont>(12)), "TypeAssCont(12)"},
      {NameOf(static_cast<TypeContour>(1)), "TypeContour(1)"},
      {NameOf(static_cast<TypeBarre>(42)), "TypeBarre(42)"},
      {NameOf(static_cast<CvxContour>(-9)), "CvxContour(-9)"},
  };
  // A mismatch does not end the loop, so one run reports every wrong name.
  for (const auto& [name, expected] : cases) EXPECT_EQ(name, expected);
}

}  // namespace
