// The load of a whole body. Nothing read is trusted: every count is held against the bytes left before anything is
// sized by it, every value must be finite, every reference must name an object read before it and of the kind that
// the record needs, and cells may only be bounded by cells of lower dimensions, so that no walk of the body can turn
// round. The first wrong byte ends the load with the stream in its failed state.

#include <array>
#include <climits>
#include <cmath>
#include <cstdint>
#include <new>
#include <optional>
#include <set>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/attribute/MekRIXStreamAttribute.h"
#include "platform/geometry/MekGeoFactory.h"
#include "platform/geometry/MekPoint.h"
#include "platform/geometry/curves/MekCircle.h"
#include "platform/geometry/curves/MekEdgeCurve.h"
#include "platform/geometry/curves/MekEllipse.h"
#include "platform/geometry/curves/MekLine.h"
#include "platform/geometry/curves/MekNurbsCurve.h"
#include "platform/geometry/curves/MekPEllipse.h"
#include "platform/geometry/curves/MekPLine.h"
#include "platform/geometry/curves/MekPNurbs.h"
#include "platform/geometry/surfaces/MekCone.h"
#include "platform/geometry/surfaces/MekCylinder.h"
#include "platform/geometry/surfaces/MekNurbsSurface.h"
#include "platform/geometry/surfaces/MekOffsetSurface.h"
#include "platform/geometry/surfaces/MekPlane.h"
#include "platform/geometry/surfaces/MekRevolutionSurface.h"
#include "platform/geometry/surfaces/MekSphere.h"
#include "platform/geometry/surfaces/MekTabulatedSurface.h"
#include "platform/geometry/surfaces/MekTorus.h"
#include "platform/model/MekTessCacheRecords.h"
#include "platform/model/MekTessParamToken.h"
#include "platform/polyhedral/MekGeoPolyCurve.h"
#include "platform/polyhedral/MekGeoPolyCurveOnSurface.h"
#include "platform/polyhedral/MekGeoPolyPoint.h"
#include "platform/polyhedral/MekGeoPolySurface.h"
#include "platform/polyhedral/MekPolyPolyline.h"
#include "platform/polyhedral/MekPolyTriangleMesh.h"
#include "platform/stream/MekIRIXObjects.h"
#include "platform/stream/MekRIXStream.h"
#include "platform/stream/ObjectRecords.h"
#include "platform/system/MekBaseUnknown.h"
#include "platform/system/MekError.h"
#include "platform/topology/MekBody.h"
#include "platform/topology/MekEdge.h"
#include "platform/topology/MekFace.h"
#include "platform/topology/MekVertex.h"
#include "platform/topology/MekVolume.h"

namespace {

using namespace MekObjectRecords;

// Sizes in the record, for counts.
constexpr std::size_t kPointBytes = 24;
// Three coordinates and a weight, eight bytes each.
constexpr std::size_t kWeightedPoleBytes = 32;

// Reads single values and small groups of them. A method that answers false, or a null reference,
// has already marked the stream as failed, so callers can chain reads with && and simply return
// false. Keep to this when adding a read.
class Reader {
 public:
  Reader(MekMathStream& stream, MekGeoFactory& container) : _Stream(stream), _Container(container) {}

  // Answers false so that it can close a condition, as in "read and valid, or Fail()".
  bool Fail() {
    _Stream.SetFailed();
    return false;
  }

  // An infinity or a NaN fails like missing bytes, so the geometry built from these values does
  // not have to expect them.
  bool Double(double& value) { return (_Stream.ReadDouble(value) && std::isfinite(value)) || Fail(); }
  bool Doubles(std::initializer_list<double*> values) {
    for (double* value : values)
      if (!Double(*value)) return false;
    return true;
  }
  bool Word(std::uint32_t& value) { return _Stream.ReadULong(value) || Fail(); }
  bool Long(int& value) {
    std::int32_t read = 0;
    if (!_Stream.ReadLong(read)) return Fail();
    value = read;
    return true;
  }
  // A count that the bytes left can hold at that size per item.
  bool Count(std::uint32_t& count, std::size_t itemBytes) {
    // Dividing the bytes left avoids the overflow that multiplying the count could cause. With 100
    // bytes left and 24 for an item, 4 passes and 5 fails. This makes it reasonable to size a
    // vector by the count before the items are read.
    return (Word(count) && count <= _Stream.GetBytesLeft() / itemBytes) || Fail();
  }
  // +1 or -1.
  bool Sign(short& value) {
    std::uint16_t read = 0;
    if (!_Stream.ReadUShort(read)) return Fail();
    // The sign travels as an unsigned 16-bit value, so 65535 is read as -1.
    value = static_cast<short>(read);
    return value == 1 || value == -1 || Fail();
  }
  bool Short(short& value) {
    std::uint16_t read = 0;
    if (!_Stream.ReadUShort(read)) return Fail();
    value = static_cast<short>(read);
    return true;
  }
  bool Byte(unsigned char& value) { return _Stream.ReadUChar(value) || Fail(); }
  bool Tag(int& tag) {
    std::uint32_t read = 0;
    // Tags are positive ints: 0 is refused, and so is a value that the conversion to int would
    // turn negative.
    if (!Word(read) || read == 0 || read > INT_MAX) return Fail();
    tag = static_cast<int>(read);
    return true;
  }
  bool Point(MekMathPoint& point) {
    double x, y, z;
    if (!Doubles({&x, &y, &z})) return false;
    point = {x, y, z};
    return true;
  }
  bool Vector(MekMathVector& vector) {
    double x, y, z;
    if (!Doubles({&x, &y, &z})) return false;
    vector = {x, y, z};
    return true;
  }
  template <class Coordinates2D>
  bool Planar(Coordinates2D& xy) {
    double x, y;
    if (!Doubles({&x, &y})) return false;
    xy = {x, y};
    return true;
  }
  bool Axis(MekMathAxis& axis) {
    MekMathPoint origin;
    MekMathVector first, second;
    if (!Point(origin) || !Vector(first) || !Vector(second)) return false;
    axis = MekMathAxis(origin, first, second);
    return true;
  }
  bool SurfaceLimits(MekSurLimits& limits) {
    double uLow, vLow, uHigh, vHigh;
    unsigned char extent = 0;
    // The extent byte is 0 for empty, 1 for finite and 2 for infinite limits. It follows the four
    // bounds, which must be finite numbers even when the extent is infinite.
    if (!Doubles({&uLow, &vLow, &uHigh, &vHigh}) || !Byte(extent) || extent > 2) return Fail();
    limits = MekSurLimits(uLow, vLow, uHigh, vHigh);
    limits.SetExtent(extent == 0   ? MekSurLimits::Extent::Empty
                     : extent == 2 ? MekSurLimits::Extent::Infinite
                                   : MekSurLimits::Extent::Finite);
    return true;
  }
  // The knots are checked by the basis, which throws MekRIXInputError for knots that make none.
  bool Basis(std::optional<MekBSplineBasis>& basis) {
    std::uint32_t degree = 0, count = 0;
    // The degree is checked before the knots are counted, and each knot takes eight bytes. For a
    // degree of 0 the count is not read at all.
    if (!Word(degree) || degree < 1 || degree > MekBSplineBasis::kMaxDegree || !Count(count, 8)) return Fail();
    std::vector<double> knots(count);
    for (double& knot : knots)
      if (!Double(knot)) return false;
    basis.emplace(static_cast<int>(degree), knots);
    return true;
  }
  bool Poles(std::vector<MekWeightedPoint>& poles, bool& isRational) {
    unsigned char rational = 0;
    std::uint32_t count = 0;
    // The record has a weight for each pole whether or not the flag says rational, so the size of
    // a pole does not depend on the flag.
    if (!Byte(rational) || rational > 1 || !Count(count, kWeightedPoleBytes)) return Fail();
    isRational = rational == 1;
    poles.resize(count);
    for (MekWeightedPoint& pole : poles)
      if (!Vector(pole._Position) || !Double(pole._Weight)) return false;
    return true;
  }

  // The object of the tag read next, of that kind.
  template <class Kind>
  Kind* Ref() {
    int tag = 0;
    if (!Tag(tag)) return nullptr;
    // The container holds only the objects made so far, so a reference to a later object finds
    // nothing. An unknown tag and an object of another kind both end as null here and fail the
    // stream.
    Kind* object = Cast<Kind>(_Container.FindObjectFromTag(tag));
    if (!object) Fail();
    return object;
  }

  MekMathStream& _Stream;
  MekGeoFactory& _Container;

 private:
  template <class Kind>
  static Kind* Cast(MekIRIXObject* object) {
    if constexpr (std::is_same_v<Kind, MekIRIXObject>)
      return object;
    else
      return dynamic_cast<Kind*>(object);
  }
};

// Rebuilds the objects of the body. Object is called for all object records first, each making one
// object under its tag; Links then joins objects that already exist. Neither can go on after a
// false answer, since the place of the next record is then unknown.
class Loader {
 public:
  Loader(MekMathStream& stream, MekGeoFactory& container) : _Read(stream, container), _Container(container) {}

  bool Object();
  bool Links();

 private:
  template <class Object, class... Arguments>
  Object* Make(Arguments&&... arguments) {
    // Creates the object under the tag of the record being read, which Object has put into _Tag. A
    // null answer from the container fails the stream, so callers need only test the pointer.
    Object* made = _Container.CreateWithTag<Object>(_Tag, std::forward<Arguments>(arguments)...);
    if (!made) _Read.Fail();
    return made;
  }
  bool CurveLimits(MekCurve* curve);
  bool SurfaceLimits(MekSurface* surface);
  bool PolyCurve();
  bool PolyMesh();
  bool Domain(unsigned char kind);
  bool CellLinks(MekCell& cell);

  Reader _Read;
  MekGeoFactory& _Container;
  int _Tag = 0;
  // The objects whose links have been read, so that a second links record for the same object is
  // refused.
  std::set<const MekIRIXObject*> _Linked;
};

// Takes the result of Make directly: a null curve ends here, with the stream already failed. The
// curve exists before its limits are read because they stand at the end of its record.
bool Loader::CurveLimits(MekCurve* curve) {
  double low, high;
  if (!curve || !_Read.Doubles({&low, &high})) return false;
  curve->SetLimits(low, high);
  return true;
}

bool Loader::SurfaceLimits(MekSurface* surface) {
  MekSurLimits limits;
  if (!surface || !_Read.SurfaceLimits(limits)) return false;
  surface->RestoreLimits(limits);
  // Canonical surfaces have two more numbers in their records, the angular range. Whether they are
  // read depends on the class of the surface just made, so changing which classes are canonical
  // changes the layout of the record.
  if (auto* canonical = MekCast<MekCanonicalSurface>(surface)) {
    double start, end;
    if (!_Read.Doubles({&start, &end})) return false;
    canonical->RestoreAngularRange(start, end);
  }
  return true;
}

bool Loader::PolyCurve() {
  unsigned char present = 0;
  if (!_Read.Byte(present) || present > 1) return _Read.Fail();
  MekRef<const MekIPolyCurve> polyline;
  // A curve may be stored without a polyline. It is then made with an empty reference and still
  // takes its tag, so that other records can refer to it.
  if (present) {
    std::uint32_t count = 0;
    if (!_Read.Count(count, kPointBytes)) return false;
    std::vector<MekMathPoint> points(count);
    for (MekMathPoint& point : points)
      if (!_Read.Point(point)) return false;
    polyline = MekRef<const MekIPolyCurve>::Adopt(new MekPolyPolyline(std::move(points)));
  }
  return Make<MekGeoPolyCurve>(std::move(polyline)) != nullptr;
}

bool Loader::PolyMesh() {
  unsigned char present = 0;
  if (!_Read.Byte(present) || present > 1) return _Read.Fail();
  MekRef<const MekIPolyMesh> mesh;
  if (present) {
    int first = 0;
    std::uint32_t count = 0, triangleCount = 0;
    unsigned char hasNormals = 0;
    // The vertices are numbered from first upwards, and the sum is formed in 64 bits so that it
    // cannot overflow before it is compared with INT_MAX.
    if (!_Read.Long(first) || !_Read.Count(count, kPointBytes) || static_cast<long long>(first) + count > INT_MAX)
      return _Read.Fail();
    std::vector<MekMathPoint> positions(count);
    for (MekMathPoint& position : positions)
      if (!_Read.Point(position)) return false;
    if (!_Read.Byte(hasNormals) || hasNormals > 1) return _Read.Fail();
    // There is one normal for each position or none at all, so the normals need no count of their
    // own.
    std::vector<MekMathVector> normals(hasNormals ? count : 0);
    for (MekMathVector& normal : normals)
      if (!_Read.Vector(normal)) return false;
    // A triangle takes three corners of four bytes.
    if (!_Read.Count(triangleCount, 12)) return false;
    std::vector<std::array<int, 3>> triangles(triangleCount);
    // Each corner must name a vertex of this mesh. With first 1 and 4 positions, the corners 1 to
    // 4 pass, while 0 and 5 fail.
    for (std::array<int, 3>& triangle : triangles)
      for (int& corner : triangle)
        if (!_Read.Long(corner) || corner < first || static_cast<long long>(corner) >= first + count)
          return _Read.Fail();
    mesh = MekRef<const MekIPolyMesh>::Adopt(
        new MekPolyTriangleMesh(std::move(positions), std::move(normals), std::move(triangles), first));
  }
  return Make<MekGeoPolySurface>(std::move(mesh)) != nullptr;
}

// Reads the one layout shared by domains, loops and vertex loops: the dimension, a count, then a
// cell tag and an orientation for each cell, six bytes together. The kind only decides which
// object is made and which further rules apply.
bool Loader::Domain(unsigned char kind) {
  int dimension = 0;
  std::uint32_t count = 0;
  if (!_Read.Long(dimension) || dimension < 0 || dimension > 3 || !_Read.Count(count, 6)) return _Read.Fail();
  std::vector<MekOrientedCell> cells;
  cells.reserve(count);
  for (std::uint32_t rank = 0; rank < count; ++rank) {
    MekCell* cell = _Read.Ref<MekCell>();
    short orientation = 0;
    if (!cell || !_Read.Sign(orientation)) return false;
    // The cells must have the dimension that the domain declares. CellLinks depends on this: it
    // compares only the dimension of the domain when it decides what may bound a cell.
    if (cell->GetDimension() != dimension) return _Read.Fail();
    cells.push_back({cell, orientation});
  }
  // A loop consists of edges, so another dimension fails before the object is made.
  if (kind == kLoop) return (dimension == 1 || _Read.Fail()) && Make<MekLoop>(std::move(cells));
  if (kind == kVertexLoop) {
    // A vertex loop is a single vertex taken forwards; an empty list, two cells or an orientation
    // of -1 are refused.
    if (dimension != 0 || cells.size() != 1 || cells[0]._Orientation != 1) return _Read.Fail();
    return Make<MekVertexLoop>(*cells[0]._Cell) != nullptr;
  }
  return Make<MekDomain>(dimension, std::move(cells)) != nullptr;
}

// Reads one object record: the tag, the kind, then the fields of that kind. The conditions in the
// cases are evaluated from left to right, so their order is the order of the fields in the stream,
// and Make is not reached once a field has failed.
bool Loader::Object() {
  unsigned char kind = 0;
  if (!_Read.Tag(_Tag) || !_Read.Byte(kind)) return false;
  // Declared ahead of the switch because a case label may not jump over an initialisation; cases
  // with variables of their own have their own braces.
  MekMathPoint point;
  MekMathVector first, second;
  MekMathPoint2D origin;
  MekMathVector2D first2D, second2D;
  MekMathAxis axis;
  double a = 0, b = 0, c = 0, d = 0;
  std::optional<MekBSplineBasis> basis, basisV;
  std::vector<MekWeightedPoint> poles;
  bool isRational = false;
  switch (kind) {
    case kPoint: return _Read.Point(point) && Make<MekPoint>(point);
    case kGatheredPoint: return _Read.Point(point) && Make<MekGatheredPoint>(point);
    case kPolyPoint: return _Read.Point(point) && Make<MekGeoPolyPoint>(point);
    // The curve comes first, then the parameter on it and the position. The position is taken as
    // stored, not computed from the parameter.
    case kPointOnEdgeCurve: {
      auto* curve = _Read.Ref<MekEdgeCurve>();
      return curve && _Read.Double(a) && _Read.Point(point) && Make<MekPointOnEdgeCurve>(*curve, a, point);
    }
    case kPointOnSurface: {
      auto* surface = _Read.Ref<MekSurface>();
      return surface && _Read.Doubles({&a, &b}) && _Read.Point(point) && Make<MekPointOnSurface>(*surface, a, b, point);
    }
    case kLine: return _Read.Point(point) && _Read.Vector(first) && CurveLimits(Make<MekLine>(point, first));
    case kCircle: return _Read.Axis(axis) && _Read.Double(a) && CurveLimits(Make<MekCircle>(axis, a));
    case kEllipse:
      return _Read.Point(point) && _Read.Vector(first) && _Read.Vector(second) && _Read.Double(a) &&
             CurveLimits(Make<MekEllipse>(point, first, second, a));
    case kNurbsCurve:
      // The basis may be dereferenced in the next line because && gets there only after Basis has
      // filled it.
      return _Read.Basis(basis) && _Read.Poles(poles, isRational) &&
             CurveLimits(Make<MekNurbsCurve>(std::move(*basis), std::move(poles), isRational));
    case kEdgeCurve: {
      auto* reference = _Read.Ref<MekCurve>();
      if (!reference || !_Read.Double(a)) return false;
      // Limits follow, and are set again as saved.
      return CurveLimits(Make<MekEdgeCurve>(*reference, 0.0, 0.0, a));
    }
    case kPLine: {
      auto* surface = _Read.Ref<MekSurface>();
      return surface && _Read.Planar(origin) && _Read.Planar(first2D) &&
             CurveLimits(Make<MekPLine>(*surface, origin, first2D));
    }
    case kPEllipse: {
      auto* surface = _Read.Ref<MekSurface>();
      return surface && _Read.Planar(origin) && _Read.Planar(first2D) && _Read.Planar(second2D) && _Read.Double(a) &&
             CurveLimits(Make<MekPEllipse>(*surface, origin, first2D, second2D, a));
    }
    case kPNurbs: {
      auto* surface = _Read.Ref<MekSurface>();
      return surface && _Read.Basis(basis) && _Read.Poles(poles, isRational) &&
             CurveLimits(Make<MekPNurbs>(*surface, std::move(*basis), std::move(poles), isRational));
    }
    case kPlane: return _Read.Axis(axis) && SurfaceLimits(Make<MekPlane>(axis));
    case kCylinder: return _Read.Axis(axis) && _Read.Doubles({&a, &b}) && SurfaceLimits(Make<MekCylinder>(axis, a, b));
    case kSphere:
      return _Read.Axis(axis) && _Read.Doubles({&a, &b, &c}) && SurfaceLimits(Make<MekSphere>(axis, a, b, c));
    case kCone: return _Read.Axis(axis) && _Read.Doubles({&a, &b, &c}) && SurfaceLimits(Make<MekCone>(axis, a, b, c));
    case kTorus:
      return _Read.Axis(axis) && _Read.Doubles({&a, &b, &c, &d}) && SurfaceLimits(Make<MekTorus>(axis, a, b, c, d));
    case kNurbsSurface:
      // The basis in u comes before the one in v. Both have the same layout, so exchanging them
      // would not be noticed by the reading itself.
      return _Read.Basis(basis) && _Read.Basis(basisV) && _Read.Poles(poles, isRational) &&
             SurfaceLimits(Make<MekNurbsSurface>(std::move(*basis), std::move(*basisV), std::move(poles), isRational));
    case kRevolution: {
      auto* profile = _Read.Ref<MekCurve>();
      return profile && _Read.Axis(axis) && _Read.Double(a) &&
             SurfaceLimits(Make<MekRevolutionSurface>(*profile, axis, a));
    }
    case kTabulated: {
      auto* profile = _Read.Ref<MekCurve>();
      return profile && _Read.Vector(first) && SurfaceLimits(Make<MekTabulatedSurface>(*profile, first));
    }
    case kOffset: {
      auto* basisSurface = _Read.Ref<MekSurface>();
      // An offset of an offset would stand on the inner basis, and save otherwise.
      if (!basisSurface || MekCast<MekOffsetSurface>(basisSurface)) return _Read.Fail();
      return _Read.Double(a) && SurfaceLimits(Make<MekOffsetSurface>(*basisSurface, a));
    }
    case kPolyCurve: return PolyCurve();
    case kPolySurface: return PolyMesh();
    case kPolyCurveOnSurface: {
      auto* surface = _Read.Ref<MekGeoPolySurface>();
      std::uint32_t count = 0;
      if (!surface || !_Read.Count(count, 4)) return false;
      std::vector<int> vertices(count);
      MekMathPoint position;
      // Each vertex must have a position on the mesh of the surface, so a surface stored without a
      // mesh cannot carry a curve with vertices. An empty list passes even there, since there is
      // nothing to check.
      for (int& vertex : vertices)
        if (!_Read.Long(vertex) || !surface->GetPolyMesh() ||
            surface->GetPolyMesh()->GetVertexPosition(vertex, position) != S_OK)
          return _Read.Fail();
      return Make<MekGeoPolyCurveOnSurface>(*surface, std::move(vertices)) != nullptr;
    }
    case kVertex: {
      auto* vertexPoint = _Read.Ref<MekPoint>();
      return vertexPoint && Make<MekVertex>(*vertexPoint);
    }
    case kEdge: {
      auto* start = _Read.Ref<MekVertex>();
      // Each reference is read only if the one before it was found, so testing the last pointer
      // covers all four.
      auto* end = start ? _Read.Ref<MekVertex>() : nullptr;
      auto* startPoint = end ? _Read.Ref<MekPointOnEdgeCurve>() : nullptr;
      auto* endPoint = startPoint ? _Read.Ref<MekPointOnEdgeCurve>() : nullptr;
      if (!endPoint) return false;
      // An edge runs along one curve, so its two end points must lie on the same edge curve.
      if (startPoint->GetCurve() != endPoint->GetCurve()) return _Read.Fail();
      return Make<MekEdge>(*start, *startPoint, *end, *endPoint) != nullptr;
    }
    case kPolyEdge: {
      auto* start = _Read.Ref<MekVertex>();
      auto* end = start ? _Read.Ref<MekVertex>() : nullptr;
      auto* polyline = end ? _Read.Ref<MekGeoPolyCurve>() : nullptr;
      short orientation = 0;
      // A polyhedral edge refers to its polyline directly and needs no points on a curve; the
      // orientation says how the edge runs along it.
      return polyline && _Read.Sign(orientation) && Make<MekEdge>(*start, *end, *polyline, orientation);
    }
    case kFace: {
      auto* surface = _Read.Ref<MekSurface>();
      short orientation = 0;
      MekSurLimits limits;
      return surface && _Read.Sign(orientation) && _Read.SurfaceLimits(limits) &&
             Make<MekFace>(*surface, orientation, limits);
    }
    case kPolyFace: {
      auto* mesh = _Read.Ref<MekGeoPolySurface>();
      short orientation = 0;
      return mesh && _Read.Sign(orientation) && Make<MekFace>(*mesh, orientation);
    }
    // Made without boundaries; its domains arrive with its links record.
    case kVolume: return Make<MekVolume>() != nullptr;
    case kDomain:
    case kLoop:
    case kVertexLoop: return Domain(kind);
    case kBody: return Make<MekBody>() != nullptr;
    // The length of an unknown record is not stored, so it cannot be skipped and the load must
    // end.
    default: return _Read.Fail();
  }
}

// Reads the boundaries of a cell and, if the cell is an edge, its uses by faces. The records of
// both lists refer to objects that have all been made by now.
bool Loader::CellLinks(MekCell& cell) {
  std::uint32_t count = 0;
  // A boundary takes six bytes, the tag of the domain and its location.
  if (!_Read.Count(count, 6)) return false;
  for (std::uint32_t rank = 0; rank < count; ++rank) {
    MekDomain* domain = _Read.Ref<MekDomain>();
    short location = 0;
    if (!domain || !_Read.Short(location)) return false;
    // Checked against the three known values before the cast, so that no other number enters the
    // cell as a location.
    if (location != MekLocationHole && location != MekLocationOuter && location != MekLocationInside)
      return _Read.Fail();
    // Only cells of lower dimensions bound a cell.
    if (domain->GetDimension() >= cell.GetDimension()) return _Read.Fail();
    cell.AddBoundary(*domain, static_cast<MekLocation>(location));
  }
  auto* edge = MekCast<MekEdge>(&cell);
  // Other cells have no second list, and the next bytes already belong to the next record.
  if (!edge) return true;
  // A use takes ten bytes: the tag of the face, the side and the tag of the geometry.
  if (!_Read.Count(count, 10)) return false;
  for (std::uint32_t rank = 0; rank < count; ++rank) {
    MekFace* face = _Read.Ref<MekFace>();
    short side = 0;
    MekGeometry* geometry = face && _Read.Sign(side) ? _Read.Ref<MekGeometry>() : nullptr;
    if (!geometry) return false;
    // The geometry must match the kind of edge: an edge with a curve lies on a face through a
    // p-curve, one without through a polyhedral curve on the surface.
    const bool fits = edge->GetCurve() ? MekCast<MekPCurve>(geometry) != nullptr
                                       : MekCast<MekGeoPolyCurveOnSurface>(geometry) != nullptr;
    if (!fits) return _Read.Fail();
    edge->AddUse(*face, side, *geometry);
  }
  return true;
}

// The record starts with the tag of an object, and the class of that object decides how the rest
// is read. The tests must accept the same classes as the writer has links for.
bool Loader::Links() {
  MekIRIXObject* object = _Read.Ref<MekIRIXObject>();
  if (!object) return false;
  if (!_Linked.insert(object).second) return _Read.Fail();
  std::uint32_t count = 0;
  if (auto* gathered = MekCast<MekGatheredPoint>(object)) {
    if (!_Read.Count(count, 4)) return false;
    for (std::uint32_t rank = 0; rank < count; ++rank) {
      MekPoint* point = _Read.Ref<MekPoint>();
      if (!point) return false;
      // A gathered point may not gather another one, nor itself, so the points cannot form a ring.
      if (MekCast<MekGatheredPoint>(point)) return _Read.Fail();
      gathered->Gather(*point);
    }
    return true;
  }
  if (auto* curve = MekCast<MekEdgeCurve>(object)) {
    // A component takes 20 bytes: its tag, then the scale and offset of its parameter map as
    // doubles.
    if (!_Read.Count(count, 20)) return false;
    for (std::uint32_t rank = 0; rank < count; ++rank) {
      MekPCurve* component = _Read.Ref<MekPCurve>();
      MekParamMap map;
      if (!component || !_Read.Doubles({&map._Scale, &map._Offset})) return false;
      // A scale of 0 would send every parameter to the offset, and such a map cannot be inverted.
      // A component that the curve already has is refused too, so it appears once.
      if (map._Scale == 0 || curve->HasComponent(component)) return _Read.Fail();
      curve->AddComponent(*component);
      // The map is set after the component has been added, and only when it differs from the
      // identity.
      if (!map.IsIdentity()) curve->SetParamMap(*component, map);
    }
    return true;
  }
  if (auto* cell = MekCast<MekCell>(object)) return CellLinks(*cell);
  if (auto* body = MekCast<MekBody>(object)) {
    if (!_Read.Count(count, 4)) return false;
    for (std::uint32_t rank = 0; rank < count; ++rank) {
      MekDomain* domain = _Read.Ref<MekDomain>();
      if (!domain) return false;
      body->AddDomain(*domain);
    }
    return true;
  }
  // Objects of other classes, a plain point or a surface for instance, have no links, so a record
  // for one is wrong.
  return _Read.Fail();
}

// Reads one framed attribute record and attaches the attribute it makes. An attribute whose id no binder names, or
// whose record fails to read, is dropped with its frame; only a header or a frame that the bytes cannot hold fails.
bool ReadAttribute(MekRIXStream& stream, Reader& read) {
  MekIRIXObject* object = read.Ref<MekIRIXObject>();
  std::uint32_t nameLength = 0, frameLength = 0;
  // A name has one byte for each character and must also keep to kMaxIdName. The name may be
  // empty, in which case no bytes are read for it.
  if (!object || !read.Count(nameLength, 1) || nameLength > kMaxIdName) return read.Fail();
  std::string name(nameLength, '\0');
  if (nameLength && !stream.ReadUChar(reinterpret_cast<unsigned char*>(name.data()), nameLength)) return read.Fail();
  if (!read.Count(frameLength, 1)) return false;
  std::vector<unsigned char> bytes(frameLength);
  // The whole frame is taken from the stream before the attribute is made, so the stream already
  // stands at the next header whatever the attribute does with its bytes.
  if (frameLength && !stream.ReadUChar(bytes.data(), frameLength)) return read.Fail();

  // Released here also when its reading raises.
  const auto attribute = MekRef<MekRIXStreamAttribute>::Adopt(MekRIXStreamAttribute::CreateFromIdName(name.c_str()));
  // True although nothing was attached: an attribute without a binder is not an error, and the
  // next record can be read.
  if (!attribute) return true;
  MekRIXStream frame(bytes.data(), bytes.size());
  // The frame is a stream of its own and knows nothing of the outer one. It needs the same level,
  // container and token renaming, or the attribute would read its record under other settings.
  frame.SetLevel(stream.GetLevel());
  frame.SetAssociatedContainer(stream.GetAssociatedContainer());
  frame.SetTokenRenaming(stream.GetTokenRenaming());
  attribute->UnStream(frame);
  // A record whose bytes could not be copied for want of memory is not a damaged one, to be passed over.
  if (frame.GetImpl()->HasRunOutOfMemory()) MekError::Throw(MekRIXNoMoreMemoryError(bytes.size()));
  // A frame that failed may have left the attribute half filled, so it is not attached and ends
  // with its reference.
  if (!frame.HasFailed()) object->AttachAttribute(*attribute);
  return true;
}

// Reads the parts of the record in the order of their dependence: header, tags of the bodies,
// objects, links, token caches, attributes. False can leave a partly filled result, which
// MekIRIXObjectsLoad clears.
bool Load(MekRIXStream& stream, MekIRIXLoadedBody& loaded) {
  MekMathStream& in = *stream.GetImpl();
  std::uint16_t level = 0, version = 0;
  double scale = 0;
  std::int32_t category = 0;
  if (!in.ReadUShort(level) || !in.ReadDouble(scale) || !in.ReadLong(category) || !in.ReadUShort(version)) return false;
  // The container cannot be made without a usable tolerance, so the scale must be finite and above
  // 0 and the category within its range. The version must match exactly.
  if (!std::isfinite(scale) || !(scale > 0) || category < MekRIXScaleNone || category > MekRIXScaleLarge ||
      version != kVersion)
    return false;
  stream.SetLevel(static_cast<MekRIXLevel>(level));
  loaded._Container = std::make_unique<MekGeoFactory>(MekTolerance(scale, static_cast<MekRIXScaleCategory>(category)));
  MekGeoFactory& container = *loaded._Container;
  Reader read(in, container);
  Loader loader(in, container);

  std::uint32_t count = 0;
  if (!read.Count(count, 4) || count == 0) return read.Fail();
  // The bodies are named before any object exists, so their tags are kept as numbers and looked up
  // once the objects have been read.
  std::vector<int> bodyTags(count);
  for (int& tag : bodyTags)
    if (!read.Tag(tag)) return false;
  if (!read.Count(count, kObjectBytes)) return false;
  for (std::uint32_t rank = 0; rank < count; ++rank)
    if (!loader.Object()) return false;
  for (const int tag : bodyTags) {
    // A tag that names nothing, or an object that is not a body, fails here and not later at the
    // caller.
    auto* body = MekCast<MekBody>(container.FindObjectFromTag(tag));
    if (!body) return read.Fail();
    loaded._Objects.push_back(body);
  }
  // There is a first body because a count of 0 was refused above.
  loaded._Body = loaded._Objects.front();
  // Links are read only now because they may point to objects made after the one that they belong
  // to, which a reference inside an object record cannot do.
  if (!read.Count(count, kLinkBytes)) return false;
  for (std::uint32_t rank = 0; rank < count; ++rank)
    if (!loader.Links()) return false;

  // The attributes read the tokens they hold under the names that the load gave them.
  MekGeoFactory* const earlier = stream.GetAssociatedContainer();
  // The stream belongs to the caller, so its container and renaming are remembered here and put
  // back at the end.
  const MekTessParamTokenRenaming* const earlierTokens = stream.GetTokenRenaming();
  stream.SetAssociatedContainer(&container);
  MekTessParamTokenRenaming tokens;
  // The cache records come first because they fill the renaming that the attributes then need to
  // translate the tokens they hold.
  bool read_ = MekTessCacheRecords::Read(stream, container, tokens);
  stream.SetTokenRenaming(&tokens);
  read_ = read_ && read.Count(count, kAttributeBytes);
  // A failure ends the loop without returning, so that the two settings below are put back. The
  // renaming is a local variable, and the stream must not keep a pointer to it.
  for (std::uint32_t rank = 0; read_ && rank < count; ++rank) read_ = ReadAttribute(stream, read);
  stream.SetTokenRenaming(earlierTokens);
  stream.SetAssociatedContainer(earlier);
  return read_;
}

}  // namespace

MekStatus MekIRIXObjectsLoad(MekRIXStream& stream, MekIRIXLoadedBody& loaded) {
  // Whatever the caller's structure held is given up at once, even if the load then fails.
  loaded = {};
  MekStatus answer = E_FAIL;
  try {
    // The stream is asked as well, because a read may have failed it although Load answered true.
    if (Load(stream, loaded) && !stream.HasFailed()) answer = S_OK;
  } catch (const MekRIXNoMoreMemoryError&) {
    // Caught ahead of the general MekError so that want of memory keeps an answer of its own.
    answer = E_OUTOFMEMORY;
  } catch (const std::bad_alloc&) {
    // The loaded objects live in standard containers, whose refusal is the same want of memory.
    answer = E_OUTOFMEMORY;
  } catch (const MekError&) {
    // Errors raised by the geometry itself end here, for instance for knots that make no basis.
    answer = E_FAIL;
  }
  if (answer == S_OK) return S_OK;
  stream.SetFailed();
  // Drops the container with the objects made so far, so a failed load leaves no partial body
  // behind.
  loaded = {};
  return answer;
}

// The pointers to bodies in MekIRIXLoadedBody do not own them and must not be used after this.
void MekCloseRIXContainer(std::unique_ptr<MekGeoFactory>& container) { container.reset(); }
