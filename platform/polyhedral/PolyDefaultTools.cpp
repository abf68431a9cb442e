// The platform's tools. Bounding volumes are computed from the vertex positions: the box directly, the sphere around
// the box's centre, and the oriented box along the principal axes of the positions (the eigenvectors of their
// covariance, found by Jacobi rotations), sized by projecting every position on them. Each holds every vertex.

#include <cmath>
#include <vector>

#include "platform/polyhedral/MekIPolyConstTools.h"
#include "platform/polyhedral/MekPolyLine.h"

namespace {

// Gathers the positions in iteration order, transformed if a transformation is given. A vertex
// whose position cannot be read is left out, and a surface without an iterator gives an empty
// list, which the functions below answer with S_FALSE.
std::vector<MekMathPoint> PositionsOf(const MekIPolySurface& surface, const MekMathTransformation* transformation) {
  std::vector<MekMathPoint> positions;
  MekRef<MekIPolySurfaceVertexIterator> vertices;
  if (MekFailed(surface.GetVertexIterator(vertices)) || !vertices) return positions;
  MekMathPoint position;
  for (vertices->Begin(); !vertices->End(); vertices->Next())
    if (MekSucceeded(surface.GetVertexPosition(vertices->Get(), position)))
      positions.push_back(transformation ? *transformation * position : position);
  return positions;
}

std::vector<MekMathPoint> PositionsOf(const MekIPolyCurve& curve) {
  std::vector<MekMathPoint> positions;
  MekMathPoint position;
  // Vertex 0 marks the end of the curve, so a curve whose first vertex is 0 gives an empty list.
  for (int vertex = curve.GetFirstVertex(); vertex != 0; vertex = curve.GetNextVertex(vertex))
    if (MekSucceeded(curve.GetVertexPosition(vertex, position))) positions.push_back(position);
  return positions;
}

MekStatus BoxOf(const std::vector<MekMathPoint>& positions, MekMathBox& box) {
  // The box is reset first, so a caller's old box never widens the result, and an empty list
  // leaves an empty box with S_FALSE.
  box = MekMathBox();
  for (const MekMathPoint& position : positions) box.AddInside(position);
  return box.IsEmpty() ? S_FALSE : S_OK;
}

MekStatus SphereOf(const std::vector<MekMathPoint>& positions, MekPolyBoundingSphere& sphere) {
  sphere = MekPolyBoundingSphere();
  MekMathBox box;
  if (BoxOf(positions, box) != S_OK) return S_FALSE;
  // Half the diagonal is added to the low corner, as two points cannot be added: corners (0, 0, 0)
  // and (4, 2, 0) give (2, 1, 0).
  sphere._Center = box.GetLow() + 0.5 * (box.GetHigh() - box.GetLow());
  sphere._Radius = 0;
  // The radius reaches to the farthest position, which can be nearer than the corners of the box.
  // For (2, 0, 0), (0, 1, 0), (4, 1, 0) and (2, 2, 0) the centre is (2, 1, 0) and the radius 2,
  // while half the diagonal is about 2.24.
  for (const MekMathPoint& position : positions)
    sphere._Radius = std::max(sphere._Radius, sphere._Center.DistanceTo(position));
  return S_OK;
}

// The eigenvectors of a symmetric 3 x 3 matrix, as the columns of the rotation that diagonalises it.
void PrincipalAxes(double matrix[3][3], MekMathDirection axes[3]) {
  double rotation[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  // The limit ends the loop when rounding keeps the off-diagonal terms from becoming exactly 0,
  // which is what the test below asks for.
  constexpr int kSweeps = 50;
  for (int sweep = 0; sweep < kSweeps; ++sweep) {
    const double offDiagonal = std::abs(matrix[0][1]) + std::abs(matrix[0][2]) + std::abs(matrix[1][2]);
    if (offDiagonal == 0) break;
    for (int p = 0; p < 2; ++p)
      for (int q = p + 1; q < 3; ++q) {
        // A term that is already 0 needs no rotation, and theta would divide by it.
        if (matrix[p][q] == 0) continue;
        const double theta = (matrix[q][q] - matrix[p][p]) / (2 * matrix[p][q]);
        // This is the smaller root of t * t + 2 * theta * t - 1 = 0, the tangent of a rotation of
        // at most 45 degrees that brings matrix[p][q] to 0. With 2 and 2 on the diagonal and 1
        // beside them, theta is 0, t is 1, c and s are about 0.707, and the diagonal becomes 1 and
        // 3. A theta of 0 must count as positive, or t would lose its sign.
        const double t = (theta >= 0 ? 1 : -1) / (std::abs(theta) + std::sqrt(theta * theta + 1));
        const double c = 1 / std::sqrt(t * t + 1);
        const double s = t * c;
        // The rotation is applied to columns p and q here and to rows p and q in the next loop.
        // Both are needed to keep the matrix symmetric and its eigenvalues unchanged. The old pair
        // is copied first because each new value needs both.
        for (int k = 0; k < 3; ++k) {
          const double kp = matrix[k][p], kq = matrix[k][q];
          matrix[k][p] = c * kp - s * kq;
          matrix[k][q] = s * kp + c * kq;
        }
        for (int k = 0; k < 3; ++k) {
          const double pk = matrix[p][k], qk = matrix[q][k];
          matrix[p][k] = c * pk - s * qk;
          matrix[q][k] = s * pk + c * qk;
        }
        // The rotations are gathered by columns only, so the columns of the product end up as the
        // eigenvectors.
        for (int k = 0; k < 3; ++k) {
          const double kp = rotation[k][p], kq = rotation[k][q];
          rotation[k][p] = c * kp - s * kq;
          rotation[k][q] = s * kp + c * kq;
        }
      }
  }
  axes[0] = MekMathVector(rotation[0][0], rotation[1][0], rotation[2][0]).Normalized();
  axes[1] = MekMathVector(rotation[0][1], rotation[1][1], rotation[2][1]).Normalized();
  // Taking the third axis from the other two makes the frame right-handed and keeps this axis
  // perpendicular to both despite rounding. The axes are not sorted by how far the positions
  // spread along them.
  axes[2] = Cross(axes[0], axes[1]).Normalized();
}

MekStatus OrientedBoxOf(const std::vector<MekMathPoint>& positions, MekPolyOrientedBox& box) {
  box = MekPolyOrientedBox();
  if (positions.empty()) return S_FALSE;
  MekMathVector sum;
  // Points cannot be summed, so their offsets from MekMathO are, and the mean is set off from the
  // same point.
  for (const MekMathPoint& position : positions) sum += position - MekMathO;
  const MekMathPoint mean = MekMathO + sum / static_cast<double>(positions.size());
  double covariance[3][3] = {};
  for (const MekMathPoint& position : positions) {
    const MekMathVector offset = position - mean;
    // The sums are not divided by the number of positions, since a common factor does not change
    // the eigenvectors.
    for (int row = 0; row < 3; ++row)
      for (int column = 0; column < 3; ++column) covariance[row][column] += offset[row] * offset[column];
  }
  // The matrix is overwritten here and must not be read as a covariance afterwards. If all
  // positions coincide it is all 0, the axes stay those of the coordinate system, and the half
  // sizes come out as 0.
  PrincipalAxes(covariance, box._Axes);
  double low[3], high[3];
  for (int axis = 0; axis < 3; ++axis) {
    // Starting from a real projection avoids an artificial limit; front is valid because an empty
    // list has returned already.
    low[axis] = high[axis] = Dot(positions.front() - mean, box._Axes[axis]);
    for (const MekMathPoint& position : positions) {
      const double along = Dot(position - mean, box._Axes[axis]);
      low[axis] = std::min(low[axis], along);
      high[axis] = std::max(high[axis], along);
    }
  }
  // The mean need not be the middle of the box, so the centre is moved along each axis to the
  // middle of the projections. Projections of -1, -1 and 2 move it by 0.5 and give a half size of
  // 1.5.
  box._Center = mean;
  for (int axis = 0; axis < 3; ++axis) {
    box._Center += 0.5 * (low[axis] + high[axis]) * box._Axes[axis];
    box._HalfSizes[axis] = 0.5 * (high[axis] - low[axis]);
  }
  return S_OK;
}

// A missing support is an ordinary answer here, S_FALSE and not a failure. The callers set id to 0
// beforehand, so it is defined in that case too.
MekStatus IdThroughSupport(const MekRef<MekIPolySupport>& support, unsigned int& id) {
  if (!support) return S_FALSE;
  return support->GetID(id);
}

}  // namespace

MekStatus MekPolyDefaultComputeBoundingBox(const MekIPolySurface& surface, const MekMathTransformation* transformation,
                                           MekMathBox& box) {
  // The positions are transformed before the box is built, so the box fits the transformed
  // vertices more closely than a transformed box could.
  return BoxOf(PositionsOf(surface, transformation), box);
}
MekStatus MekPolyDefaultComputeBoundingSphere(const MekIPolySurface& surface, MekPolyBoundingSphere& sphere) {
  return SphereOf(PositionsOf(surface, nullptr), sphere);
}
MekStatus MekPolyDefaultComputeBoundingSphere(const MekIPolyCurve& curve, MekPolyBoundingSphere& sphere) {
  return SphereOf(PositionsOf(curve), sphere);
}
MekStatus MekPolyDefaultComputeAABB(const MekIPolySurface& surface, MekMathBox& box) {
  return BoxOf(PositionsOf(surface, nullptr), box);
}
MekStatus MekPolyDefaultComputeAABB(const MekIPolyCurve& curve, MekMathBox& box) {
  return BoxOf(PositionsOf(curve), box);
}
MekStatus MekPolyDefaultComputeOBB(const MekIPolySurface& surface, MekPolyOrientedBox& box) {
  return OrientedBoxOf(PositionsOf(surface, nullptr), box);
}
MekStatus MekPolyDefaultComputeOBB(const MekIPolyCurve& curve, MekPolyOrientedBox& box) {
  return OrientedBoxOf(PositionsOf(curve), box);
}
MekStatus MekPolyDefaultComputeAABBAndOBB(const MekIPolySurface& surface, MekMathBox& aabb, MekPolyOrientedBox& obb) {
  const std::vector<MekMathPoint> positions = PositionsOf(surface, nullptr);
  // The positions are gathered once for both boxes. The status of this call can be dropped, since
  // an empty list makes OrientedBoxOf answer S_FALSE as well.
  BoxOf(positions, aabb);
  return OrientedBoxOf(positions, obb);
}
MekStatus MekPolyDefaultComputeAABBAndOBB(const MekIPolyCurve& curve, MekMathBox& aabb, MekPolyOrientedBox& obb) {
  const std::vector<MekMathPoint> positions = PositionsOf(curve);
  BoxOf(positions, aabb);
  return OrientedBoxOf(positions, obb);
}

const MekPolyDefaultCurveConstTools& MekPolyDefaultCurveConstTools::Get() {
  // One object serves all callers. It is built at the first call, and the language makes that
  // initialisation safe between threads.
  static const MekPolyDefaultCurveConstTools tools;
  return tools;
}

MekStatus MekPolyDefaultCurveConstTools::GetMathCurve(const MekIPolyCurve& curve,
                                                      std::unique_ptr<MekPolyMathCurve>& math) const {
  // Cleared first, so that a curve without a support leaves null and not the caller's earlier
  // object. The status of GetSupport is not needed, as the reference itself tells whether there is
  // a support.
  math.reset();
  MekRef<MekIPolySupport> support;
  curve.GetSupport(support);
  return support ? support->GetNewMathCurve(math) : S_FALSE;
}
MekStatus MekPolyDefaultCurveConstTools::GetBoundingSphere(const MekIPolyCurve& curve,
                                                           MekPolyBoundingSphere& sphere) const {
  return MekPolyDefaultComputeBoundingSphere(curve, sphere);
}
MekStatus MekPolyDefaultCurveConstTools::GetAABB(const MekIPolyCurve& curve, MekMathBox& box) const {
  return MekPolyDefaultComputeAABB(curve, box);
}
MekStatus MekPolyDefaultCurveConstTools::GetOBB(const MekIPolyCurve& curve, MekPolyOrientedBox& box) const {
  return MekPolyDefaultComputeOBB(curve, box);
}
MekStatus MekPolyDefaultCurveConstTools::GetAABBAndOBB(const MekIPolyCurve& curve, MekMathBox& aabb,
                                                       MekPolyOrientedBox& obb) const {
  return MekPolyDefaultComputeAABBAndOBB(curve, aabb, obb);
}
MekStatus MekPolyDefaultCurveConstTools::GetID(const MekIPolyCurve& curve, unsigned int& id) const {
  id = 0;
  MekRef<MekIPolySupport> support;
  curve.GetSupport(support);
  return IdThroughSupport(support, id);
}
// The bounds and IDs are worked out afresh at each call, so there is nothing to prepare.
MekStatus MekPolyDefaultCurveConstTools::Prepare(const MekIPolyCurve& /*curve*/) const { return S_OK; }
// Compares identity, not shape: two curves with equal vertices are still different.
bool MekPolyDefaultCurveConstTools::IsSame(const MekIPolyCurve& first, const MekIPolyCurve& second) const {
  return &first == &second;
}
MekStatus MekPolyDefaultCurveConstTools::GetVertexFloatPositionConstLayer(
    const MekIPolyCurve& curve, MekRef<MekIPolyVertexFloatPositionConstLayer>& layer) const {
  layer = {};
  // Only a MekPolyLine is asked for float positions; any other curve gets an empty layer and
  // S_FALSE.
  if (const auto* line = dynamic_cast<const MekPolyLine*>(&curve)) return line->GetVertexFloatPositionConstLayer(layer);
  return S_FALSE;
}
MekStatus MekPolyDefaultCurveConstTools::GetVertexFloatTangentConstLayer(
    const MekIPolyCurve& /*curve*/, MekRef<MekIPolyVertexFloatTangentConstLayer>& layer) const {
  layer = {};
  return S_FALSE;
}

const MekPolyDefaultPointConstTools& MekPolyDefaultPointConstTools::Get() {
  static const MekPolyDefaultPointConstTools tools;
  return tools;
}
MekStatus MekPolyDefaultPointConstTools::GetID(const MekIPolyPoint& point, unsigned int& id) const {
  id = 0;
  MekRef<MekIPolySupport> support;
  point.GetSupport(support);
  return IdThroughSupport(support, id);
}
MekStatus MekPolyDefaultPointConstTools::Prepare(const MekIPolyPoint& /*point*/) const { return S_OK; }
bool MekPolyDefaultPointConstTools::IsSame(const MekIPolyPoint& first, const MekIPolyPoint& second) const {
  return &first == &second;
}

const MekPolyDefaultSurfaceConstTools& MekPolyDefaultSurfaceConstTools::Get() {
  static const MekPolyDefaultSurfaceConstTools tools;
  return tools;
}
MekStatus MekPolyDefaultSurfaceConstTools::GetMathSurface(const MekIPolySurface& surface,
                                                          std::unique_ptr<MekPolyMathSurface>& math) const {
  math.reset();
  MekRef<MekIPolySupport> support;
  surface.GetSupport(support);
  return support ? support->GetNewMathSurface(math) : S_FALSE;
}
// These tools keep no mathematical surface, so the answer is null. GetMathSurface is the one that
// can give a surface, a new one that the caller owns.
MekStatus MekPolyDefaultSurfaceConstTools::GetKeptMathSurface(const MekIPolySurface& /*surface*/,
                                                              const MekPolyMathSurface*& math) const {
  math = nullptr;
  return S_FALSE;
}
// The result reads the opposite way to a boolean: 0 when the normal is unique, 1 otherwise. The
// class of the normal layer decides, no normals are compared, and a surface without a layer gives
// 1.
int MekPolyDefaultSurfaceConstTools::TestUniqueNormal(const MekIPolySurface& surface) const {
  MekRef<MekIPolySurfaceVertexNormalConstLayer> normals;
  surface.GetVertexNormalConstLayer(normals);
  const bool unique = normals && MekIPolyLayer::CompareClassID(normals->GetClassID(),
                                                               MekPolySurfaceVertexUniqueNormalLayer::kClassID) == 0;
  return unique ? 0 : 1;
}
MekStatus MekPolyDefaultSurfaceConstTools::GetBoundingSphere(const MekIPolySurface& surface,
                                                             MekPolyBoundingSphere& sphere) const {
  return MekPolyDefaultComputeBoundingSphere(surface, sphere);
}
MekStatus MekPolyDefaultSurfaceConstTools::GetAABB(const MekIPolySurface& surface, MekMathBox& box) const {
  return MekPolyDefaultComputeAABB(surface, box);
}
MekStatus MekPolyDefaultSurfaceConstTools::GetOBB(const MekIPolySurface& surface, MekPolyOrientedBox& box) const {
  return MekPolyDefaultComputeOBB(surface, box);
}
MekStatus MekPolyDefaultSurfaceConstTools::GetAABBAndOBB(const MekIPolySurface& surface, MekMathBox& aabb,
                                                         MekPolyOrientedBox& obb) const {
  return MekPolyDefaultComputeAABBAndOBB(surface, aabb, obb);
}
MekStatus MekPolyDefaultSurfaceConstTools::GetID(const MekIPolySurface& surface, unsigned int& id) const {
  id = 0;
  MekRef<MekIPolySupport> support;
  surface.GetSupport(support);
  return IdThroughSupport(support, id);
}
// Both counts come straight from the surface, with no walk over its vertices.
MekStatus MekPolyDefaultSurfaceConstTools::GetSize(const MekIPolySurface& surface, int& vertices, int& facets) const {
  vertices = surface.GetNbVertices();
  facets = surface.GetNbFacets();
  return S_OK;
}
bool MekPolyDefaultSurfaceConstTools::IsSame(const MekIPolySurface& first, const MekIPolySurface& second) const {
  return &first == &second;
}
// Finds the lowest and highest vertex by walking them all, since the iterator need not run in
// order. Numbers between the two are not necessarily vertices.
MekStatus MekPolyDefaultSurfaceConstTools::GetVertexRange(const MekIPolySurface& surface, int& first, int& last) const {
  first = last = 0;
  MekRef<MekIPolySurfaceVertexIterator> vertices;
  if (MekFailed(surface.GetVertexIterator(vertices)) || !vertices) return S_FALSE;
  // Tells the first vertex from the later ones; without it the starting 0 would win as the
  // minimum. Vertices 5, 3, 9 give a first of 5, 3, 3 and a last of 5, 5, 9 in turn.
  bool any = false;
  for (vertices->Begin(); !vertices->End(); vertices->Next()) {
    const int vertex = vertices->Get();
    first = any ? std::min(first, vertex) : vertex;
    last = any ? std::max(last, vertex) : vertex;
    any = true;
  }
  return any ? S_OK : S_FALSE;
}
bool MekPolyDefaultSurfaceConstTools::PrefersTriangleVertexIterators(const MekIPolySurface& /*surface*/) const {
  return false;
}
// Float layers of a surface are refused with E_FAIL, whereas the curve tools answer S_FALSE for a
// layer they do not have, so a caller has to handle both.
MekStatus MekPolyDefaultSurfaceConstTools::GetVertexFloatPositionConstLayer(
    const MekIPolySurface& /*surface*/, MekRef<MekIPolyVertexFloatPositionConstLayer>& layer) const {
  layer = {};
  return E_FAIL;
}
MekStatus MekPolyDefaultSurfaceConstTools::GetVertexFloatNormalConstLayer(
    const MekIPolySurface& /*surface*/, MekRef<MekIPolyVertexFloatNormalConstLayer>& layer) const {
  layer = {};
  return E_FAIL;
}
// Takes the facets to be numbered from 1 without gaps, so the count alone gives the range: 5
// facets give 1 and 5, and none gives 0 and 0 with S_FALSE.
MekStatus MekPolyDefaultSurfaceConstTools::GetFacetRange(const MekIPolySurface& surface, int& first, int& last) const {
  const int facets = surface.GetNbFacets();
  first = facets > 0 ? 1 : 0;
  last = facets;
  return facets > 0 ? S_OK : S_FALSE;
}
