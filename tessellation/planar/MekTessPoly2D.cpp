/*
 * Turns a flat array of 2D points and signed domain counts into a polygon input on a plane. The
 * constructor checks the counts, copies the points, then makes a plane limited to their box.
 * Stopping early leaves no domains and no surface, so GetFactory answers null and GetResolution
 * fails. Callers size their buffers with GetNbDomains, then have GetPolygon fill them one domain
 * at a time.
 */
#include "tessellation/planar/MekTessPoly2D.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <utility>

#include "platform/geometry/MekGeoFactory.h"
#include "platform/geometry/surfaces/MekPlane.h"
#include "platform/math/MekMathBox2D.h"

MekTessPoly2D::MekTessPoly2D(int tag, MekGeoFactory* factory, int widening, int domainCount, const int* counts,
                             int pointCount, const double* xy)
    : MekTessInFaceSurfacePoly(nullptr, nullptr), _Tag(tag) {
  if (!factory || !counts || !xy || pointCount < 1 || domainCount < 1) return;
  if (!ReadDomains(domainCount, counts, pointCount)) return;
  for (int point = 0; point < pointCount; ++point, xy += 2) _Points.emplace_back(xy);
  MakePlane(*factory, widening);
}

bool MekTessPoly2D::ReadDomains(int domainCount, const int* counts, int pointCount) {
  // Filled apart from _Domains, so that counts asking for too many points leave the input empty.
  std::vector<Domain> domains;
  std::int64_t used = 0;
  for (int domain = 0; domain < domainCount; ++domain) {
    domains.push_back({static_cast<int>(used), counts[domain]});
    // Taken in 64 bits, where the absolute value of the smallest int still fits. Counts 4 and -3
    // start at points 0 and 4 and use 7 points.
    used += std::abs(std::int64_t{counts[domain]});
    if (used > pointCount) return false;
  }
  _Domains = std::move(domains);
  for (const Domain& domain : _Domains) _MaxCount = std::max(_MaxCount, std::abs(domain.signedCount));
  return true;
}

void MekTessPoly2D::MakePlane(MekGeoFactory& factory, int widening) {
  MekMathBox2D box;
  for (const MekMathPoint2D& point : _Points) box.AddInside(point);
  MekMathPoint2D low = box.GetLow(), high = box.GetHigh();
  if (widening == kWidenU || widening == kWidenV) {
    constexpr double kMargin = 10;
    const int widened = widening == kWidenU ? 0 : 1;
    // With kWidenU, a box of x 5 to 5 and y 0 to 20 gets x from -10 to 30.
    low[widened] = std::min(low[widened], low[1 - widened] - kMargin);
    high[widened] = std::max(high[widened], high[1 - widened] + kMargin);
  }

  // The deleter holds the factory by reference, so the factory must outlive the last copy of the
  // input.
  _Plane.reset(factory.Create<MekPlane>(MekMathAxis()), [&factory](MekSurface* plane) { factory.Remove(plane); });
  _Plane->SetLimits(MekSurLimits(low[0], low[1], high[0], high[1], _Plane->GetParamReference()));
  _Surface = _Plane.get();
}

int MekTessPoly2D::GetNbDomains(int& maxCount) const {
  maxCount = _MaxCount;
  return static_cast<int>(_Domains.size());
}

void MekTessPoly2D::GetPolygon(int domain, int& count, double points[][3], double normals[][3],
                               double parameters[][2]) const {
  count = 0;
  if (domain < 1 || domain > static_cast<int>(_Domains.size())) return;
  const auto [firstPoint, signedCount] = _Domains[domain - 1];
  count = signedCount;
  // The sign only tells the kind of domain; each buffer needs room for the absolute count.
  for (int rank = 0; rank < std::abs(count); ++rank) {
    const MekMathPoint2D& point = _Points[firstPoint + rank];
    MekMathPoint(point[0], point[1], 0).GetCoord(points[rank]);
    MekMathK.GetCoord(normals[rank]);
    std::copy_n(point.data(), 2, parameters[rank]);
  }
}
