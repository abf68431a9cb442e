// The save of a whole body. It gathers the objects that the body is made of, checks that each has a record, and
// writes them in the order of their tags, each after the objects it is made from; then the links and the attributes.

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <new>
#include <set>
#include <span>
#include <typeinfo>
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
#include "platform/polyhedral/MekGeoPolyCurve.h"
#include "platform/polyhedral/MekGeoPolyCurveOnSurface.h"
#include "platform/polyhedral/MekGeoPolyPoint.h"
#include "platform/polyhedral/MekGeoPolySurface.h"
#include "platform/stream/MekIRIXObjects.h"
#include "platform/stream/MekRIXStream.h"
#include "platform/stream/ObjectRecords.h"
#include "platform/system/MekError.h"
#include "platform/topology/MekBody.h"
#include "platform/topology/MekEdge.h"
#include "platform/topology/MekFace.h"
#include "platform/topology/MekVertex.h"
#include "platform/topology/MekVolume.h"

namespace {

using namespace MekObjectRecords;

// The record kind of an object, or 0 when its class has none, as a modeller's own kind of curve or surface.
unsigned char KindOf(const MekIRIXObject& object) {
  const std::type_info& type = typeid(object);
  if (type == typeid(MekEdge)) return static_cast<const MekEdge&>(object).GetCurve() ? kEdge : kPolyEdge;
  if (type == typeid(MekFace)) return static_cast<const MekFace&>(object).GetSurface() ? kFace : kPolyFace;
  struct Entry {
    const std::type_info& type;
    Kind kind;
  };
  static const Entry kEntries[] = {
      {typeid(MekPoint), kPoint},
      {typeid(MekGatheredPoint), kGatheredPoint},
      {typeid(MekPointOnEdgeCurve), kPointOnEdgeCurve},
      {typeid(MekPointOnSurface), kPointOnSurface},
      {typeid(MekGeoPolyPoint), kPolyPoint},
      {typeid(MekLine), kLine},
      {typeid(MekCircle), kCircle},
      {typeid(MekEllipse), kEllipse},
      {typeid(MekNurbsCurve), kNurbsCurve},
      {typeid(MekEdgeCurve), kEdgeCurve},
      {typeid(MekPLine), kPLine},
      {typeid(MekPEllipse), kPEllipse},
      {typeid(MekPNurbs), kPNurbs},
      {typeid(MekPlane), kPlane},
      {typeid(MekCylinder), kCylinder},
      {typeid(MekSphere), kSphere},
      {typeid(MekCone), kCone},
      {typeid(MekTorus), kTorus},
      {typeid(MekNurbsSurface), kNurbsSurface},
      {typeid(MekRevolutionSurface), kRevolution},
      {typeid(MekTabulatedSurface), kTabulated},
      {typeid(MekOffsetSurface), kOffset},
      {typeid(MekGeoPolyCurve), kPolyCurve},
      {typeid(MekGeoPolySurface), kPolySurface},
      {typeid(MekGeoPolyCurveOnSurface), kPolyCurveOnSurface},
      {typeid(MekVertex), kVertex},
      {typeid(MekVolume), kVolume},
      {typeid(MekDomain), kDomain},
      {typeid(MekLoop), kLoop},
      {typeid(MekVertexLoop), kVertexLoop},
      {typeid(MekBody), kBody},
  };
  for (const Entry& entry : kEntries)
    if (entry.type == type) return entry.kind;
  return 0;
}

using Objects = std::vector<const MekIRIXObject*>;

// The objects an object is made from, which its record names and a load must make first.
Objects MadeFrom(const MekIRIXObject& object) {
  switch (KindOf(object)) {
    case kPointOnEdgeCurve: return {static_cast<const MekPointOnEdgeCurve&>(object).GetCurve()};
    case kPointOnSurface: return {static_cast<const MekPointOnSurface&>(object).GetSurface()};
    case kEdgeCurve: return {static_cast<const MekEdgeCurve&>(object).GetReferenceCurve()};
    case kPLine:
    case kPEllipse:
    case kPNurbs: return {static_cast<const MekPCurve&>(object).GetSurface()};
    case kRevolution: return {static_cast<const MekRevolutionSurface&>(object).GetProfile()};
    case kTabulated: return {static_cast<const MekTabulatedSurface&>(object).GetProfile()};
    case kOffset: return {static_cast<const MekOffsetSurface&>(object).GetBasisSurface()};
    case kPolyCurveOnSurface: return {&static_cast<const MekGeoPolyCurveOnSurface&>(object).GetSurface()};
    case kVertex: return {static_cast<const MekVertex&>(object).GetPoint()};
    case kEdge: {
      const auto& edge = static_cast<const MekEdge&>(object);
      return {edge.GetStartVertex(), edge.GetStartPoint(), edge.GetEndVertex(), edge.GetEndPoint()};
    }
    case kPolyEdge: {
      const auto& edge = static_cast<const MekEdge&>(object);
      return {edge.GetStartVertex(), edge.GetEndVertex(), edge.GetGeometry()};
    }
    case kFace:
    case kPolyFace: return {static_cast<const MekFace&>(object).GetGeometry()};
    case kDomain:
    case kLoop:
    case kVertexLoop: {
      Objects cells;
      for (const MekOrientedCell& use : static_cast<const MekDomain&>(object).GetCells()) cells.push_back(use._Cell);
      return cells;
    }
    default: return {};
  }
}

// The objects that the links of an object name.
Objects LinkedTo(const MekIRIXObject& object) {
  Objects linked;
  if (const auto* gathered = MekCast<MekGatheredPoint>(&object))
    linked.assign(gathered->GetGatheredPoints().begin(), gathered->GetGatheredPoints().end());
  if (const auto* curve = MekCast<MekEdgeCurve>(&object))
    linked.assign(curve->GetComponents().begin() + 1, curve->GetComponents().end());
  if (const auto* cell = MekCast<MekCell>(&object))
    for (const MekBoundary& boundary : cell->GetBoundaries()) linked.push_back(boundary._Domain);
  if (const auto* edge = MekCast<MekEdge>(&object))
    for (const MekEdge::Use& use : edge->GetUses()) {
      linked.push_back(use._Face);
      linked.push_back(use._Geometry);
    }
  if (const auto* body = MekCast<MekBody>(&object)) linked.assign(body->GetDomains().begin(), body->GetDomains().end());
  return linked;
}

// Every object of the bodies, each after those it is made from and otherwise in the order of the tags. False when one
// of them has no record.
bool Gather(std::span<const MekBody* const> bodies, Objects& order) {
  std::set<const MekIRIXObject*> found(bodies.begin(), bodies.end());
  Objects pending(found.begin(), found.end()), all;
  while (!pending.empty()) {
    const MekIRIXObject* object = pending.back();
    pending.pop_back();
    if (!object || KindOf(*object) == 0) return false;
    all.push_back(object);
    for (const Objects& next : {MadeFrom(*object), LinkedTo(*object)})
      for (const MekIRIXObject* other : next)
        if (found.insert(other).second) pending.push_back(other);
  }
  std::ranges::sort(all, {}, &MekIRIXObject::GetPersistentTag);
  std::set<const MekIRIXObject*> placed;
  // The objects it is made from are few and never lead back to it, so the depth stays small.
  const std::function<void(const MekIRIXObject*)> place = [&](const MekIRIXObject* object) {
    if (!placed.insert(object).second) return;
    for (const MekIRIXObject* from : MadeFrom(*object)) place(from);
    order.push_back(object);
  };
  for (const MekIRIXObject* object : all) place(object);
  return true;
}

class Writer {
 public:
  explicit Writer(MekMathStream& stream) : _Stream(stream) {}

  void Tag(const MekIRIXObject* object) { _Stream.WriteULong(static_cast<std::uint32_t>(object->GetPersistentTag())); }
  void Count(std::size_t count) { _Stream.WriteULong(static_cast<std::uint32_t>(count)); }
  void Double(double value) { _Stream.WriteDouble(value); }
  void Short(short value) { _Stream.WriteUShort(static_cast<std::uint16_t>(value)); }
  void Byte(unsigned char value) { _Stream.WriteUChar(value); }
  void Coordinates(const MekMathCoordinates& xyz) {
    Double(xyz.GetX());
    Double(xyz.GetY());
    Double(xyz.GetZ());
  }
  void Coordinates(const MekMathCoordinates2D& xy) {
    Double(xy.GetX());
    Double(xy.GetY());
  }
  void Axis(const MekMathAxis& axis) {
    Coordinates(axis.GetOrigin());
    Coordinates(axis.GetFirstDirection());
    Coordinates(axis.GetSecondDirection());
  }
  void CurveLimits(const MekCurve& curve) {
    Double(curve.GetLimits().GetLow().GetParam());
    Double(curve.GetLimits().GetHigh().GetParam());
  }
  void SurfaceLimits(const MekSurLimits& limits) {
    double uLow, vLow, uHigh, vHigh;
    limits.GetExtremities(uLow, vLow, uHigh, vHigh);
    for (const double value : {uLow, vLow, uHigh, vHigh}) Double(value);
    Byte(limits.IsEmpty() ? 0 : limits.IsInfinite() ? 2 : 1);
  }
  void Basis(const MekBSplineBasis& basis) {
    Count(static_cast<std::size_t>(basis.GetDegree()));
    const std::vector<double>& knots = basis.GetKnotsWithMultiplicity();
    Count(knots.size());
    for (const double knot : knots) Double(knot);
  }
  void Poles(const std::vector<MekWeightedPoint>& poles, bool isRational) {
    Byte(isRational ? 1 : 0);
    Count(poles.size());
    for (const MekWeightedPoint& pole : poles) {
      Coordinates(pole._Position);
      Double(pole._Weight);
    }
  }

  bool Object(const MekIRIXObject& object);
  bool Links(const MekIRIXObject& object);

 private:
  bool PolyCurve(const MekIPolyCurve* polyline);
  bool PolyMesh(const MekIPolyMesh* mesh);

  MekMathStream& _Stream;
};

// A polyline as its vertices from the first on, which must be numbered 1, 2, 3 ...
bool Writer::PolyCurve(const MekIPolyCurve* polyline) {
  Byte(polyline ? 1 : 0);
  if (!polyline) return true;
  std::vector<MekMathPoint> points;
  int expected = 1;
  for (int vertex = polyline->GetFirstVertex(); vertex != 0; vertex = polyline->GetNextVertex(vertex), ++expected) {
    MekMathPoint position;
    if (vertex != expected || polyline->GetVertexPosition(vertex, position) != S_OK) return false;
    points.push_back(position);
  }
  Count(points.size());
  for (const MekMathPoint& point : points) Coordinates(point);
  return true;
}

// A mesh as its vertices, numbered on from the first, their normals when it has a normal for each, and its triangles.
bool Writer::PolyMesh(const MekIPolyMesh* mesh) {
  Byte(mesh ? 1 : 0);
  if (!mesh) return true;
  MekRef<MekIPolySurfaceVertexIterator> vertices;
  if (mesh->GetVertexIterator(vertices) != S_OK) return false;
  std::vector<int> numbers;
  for (vertices->Begin(); !vertices->End(); vertices->Next()) numbers.push_back(vertices->Get());
  for (std::size_t rank = 1; rank < numbers.size(); ++rank)
    if (numbers[rank] != numbers[0] + static_cast<int>(rank)) return false;
  std::vector<MekMathPoint> positions(numbers.size());
  std::vector<MekMathVector> normals(numbers.size());
  MekRef<MekIPolySurfaceVertexNormalConstLayer> layer;
  bool hasNormals = mesh->GetVertexNormalConstLayer(layer) == S_OK && layer;
  for (std::size_t rank = 0; rank < numbers.size(); ++rank) {
    if (mesh->GetVertexPosition(numbers[rank], positions[rank]) != S_OK) return false;
    if (hasNormals && layer->Get(numbers[rank], normals[rank]) != S_OK) hasNormals = false;
  }
  _Stream.WriteLong(numbers.empty() ? 1 : numbers[0]);
  Count(numbers.size());
  for (const MekMathPoint& position : positions) Coordinates(position);
  Byte(hasNormals ? 1 : 0);
  if (hasNormals)
    for (const MekMathVector& normal : normals) Coordinates(normal);
  Count(static_cast<std::size_t>(mesh->GetNbTriangles()));
  for (int triangle = 1; triangle <= mesh->GetNbTriangles(); ++triangle) {
    std::array<int, 3> corners{};
    if (mesh->GetTriangle(triangle, corners) != S_OK) return false;
    for (const int corner : corners) _Stream.WriteLong(corner);
  }
  return true;
}

bool Writer::Object(const MekIRIXObject& object) {
  const unsigned char kind = KindOf(object);
  Tag(&object);
  Byte(kind);
  switch (kind) {
    case kPoint:
    case kGatheredPoint:
    case kPolyPoint: Coordinates(static_cast<const MekPoint&>(object).GetMathPoint()); return true;
    case kPointOnEdgeCurve: {
      const auto& point = static_cast<const MekPointOnEdgeCurve&>(object);
      Tag(point.GetCurve());
      Double(point.GetParam().GetParam());
      Coordinates(point.GetMathPoint());
      return true;
    }
    case kPointOnSurface: {
      const auto& point = static_cast<const MekPointOnSurface&>(object);
      Tag(point.GetSurface());
      Double(point.GetParam().GetParamU());
      Double(point.GetParam().GetParamV());
      Coordinates(point.GetMathPoint());
      return true;
    }
    case kLine: {
      const auto& line = static_cast<const MekLine&>(object);
      Coordinates(line.GetOrigin());
      Coordinates(line.GetDirection());
      break;
    }
    case kCircle: {
      const auto& circle = static_cast<const MekCircle&>(object);
      Axis(circle.GetAxis());
      Double(circle.GetRadius());
      break;
    }
    case kEllipse: {
      const auto& ellipse = static_cast<const MekEllipse&>(object);
      Coordinates(ellipse.GetCenter());
      Coordinates(ellipse.GetFirstAxis());
      Coordinates(ellipse.GetSecondAxis());
      Double(ellipse.GetParamPerRadian());
      break;
    }
    case kNurbsCurve: {
      const auto& curve = static_cast<const MekNurbsCurve&>(object);
      Basis(curve.GetBasis());
      Poles(curve.GetWeightedPoles(), curve.IsRational());
      break;
    }
    case kEdgeCurve: {
      const auto& curve = static_cast<const MekEdgeCurve&>(object);
      Tag(curve.GetReferenceCurve());
      Double(curve.GetTolerance());
      break;
    }
    case kPLine: {
      const auto& line = static_cast<const MekPLine&>(object);
      Tag(line.GetSurface());
      Coordinates(line.GetOrigin());
      Coordinates(line.GetDirection());
      break;
    }
    case kPEllipse: {
      const auto& ellipse = static_cast<const MekPEllipse&>(object);
      Tag(ellipse.GetSurface());
      Coordinates(ellipse.GetCenter());
      Coordinates(ellipse.GetFirstAxis());
      Coordinates(ellipse.GetSecondAxis());
      Double(ellipse.GetParamPerRadian());
      break;
    }
    case kPNurbs: {
      const auto& curve = static_cast<const MekPNurbs&>(object);
      Tag(curve.GetSurface());
      Basis(curve.GetPlanarCurve().GetBasis());
      Poles(curve.GetPlanarCurve().GetWeightedPoles(), curve.GetPlanarCurve().IsRational());
      break;
    }
    case kPlane: Axis(static_cast<const MekPlane&>(object).GetAxis()); break;
    case kCylinder: {
      const auto& cylinder = static_cast<const MekCylinder&>(object);
      Axis(cylinder.GetAxis());
      Double(cylinder.GetRadius());
      Double(cylinder.GetUPerRadian());
      break;
    }
    case kSphere: {
      const auto& sphere = static_cast<const MekSphere&>(object);
      Axis(sphere.GetAxis());
      Double(sphere.GetRadius());
      Double(sphere.GetUPerRadian());
      Double(sphere.GetVPerRadian());
      break;
    }
    case kCone: {
      const auto& cone = static_cast<const MekCone&>(object);
      Axis(cone.GetAxis());
      Double(cone.GetRadius());
      Double(cone.GetConeAngle());
      Double(cone.GetUPerRadian());
      break;
    }
    case kTorus: {
      const auto& torus = static_cast<const MekTorus&>(object);
      Axis(torus.GetAxis());
      Double(torus.GetMajorRadius());
      Double(torus.GetMinorRadius());
      Double(torus.GetUPerRadian());
      Double(torus.GetVPerRadian());
      break;
    }
    case kNurbsSurface: {
      const auto& surface = static_cast<const MekNurbsSurface&>(object);
      Basis(surface.GetBasisU());
      Basis(surface.GetBasisV());
      Poles(surface.GetWeightedPoles(), surface.IsRational());
      break;
    }
    case kRevolution: {
      const auto& surface = static_cast<const MekRevolutionSurface&>(object);
      Tag(surface.GetProfile());
      Axis(surface.GetAxis());
      Double(surface.GetVPerRadian());
      break;
    }
    case kTabulated: {
      const auto& surface = static_cast<const MekTabulatedSurface&>(object);
      Tag(surface.GetProfile());
      Coordinates(surface.GetDirection());
      break;
    }
    case kOffset: {
      const auto& surface = static_cast<const MekOffsetSurface&>(object);
      Tag(surface.GetBasisSurface());
      Double(surface.GetOffset());
      break;
    }
    case kPolyCurve: return PolyCurve(static_cast<const MekGeoPolyCurve&>(object).GetPolyCurve());
    case kPolySurface: return PolyMesh(static_cast<const MekGeoPolySurface&>(object).GetPolyMesh());
    case kPolyCurveOnSurface: {
      const auto& line = static_cast<const MekGeoPolyCurveOnSurface&>(object);
      Tag(&line.GetSurface());
      Count(line.GetMeshVertices().size());
      for (const int vertex : line.GetMeshVertices()) _Stream.WriteLong(vertex);
      return true;
    }
    case kVertex: Tag(static_cast<const MekVertex&>(object).GetPoint()); return true;
    case kEdge:
    case kPolyEdge: {
      const auto& edge = static_cast<const MekEdge&>(object);
      Tag(edge.GetStartVertex());
      Tag(edge.GetEndVertex());
      if (kind == kEdge) {
        Tag(edge.GetStartPoint());
        Tag(edge.GetEndPoint());
      } else {
        Tag(edge.GetGeometry());
        Short(edge.GetOrientation());
      }
      return true;
    }
    case kFace:
    case kPolyFace: {
      const auto& face = static_cast<const MekFace&>(object);
      Tag(face.GetGeometry());
      Short(face.GetOrientation());
      if (kind == kFace) SurfaceLimits(*face.GetLimits());
      return true;
    }
    case kDomain:
    case kLoop:
    case kVertexLoop: {
      const auto& domain = static_cast<const MekDomain&>(object);
      _Stream.WriteLong(domain.GetDimension());
      Count(domain.GetCells().size());
      for (const MekOrientedCell& use : domain.GetCells()) {
        Tag(use._Cell);
        Short(use._Orientation);
      }
      return true;
    }
    case kVolume:
    case kBody: return true;
    default: return false;
  }
  // Curves and surfaces end with their limits, as they hold them when saved.
  if (const auto* curve = MekCast<MekCurve>(&object)) {
    CurveLimits(*curve);
  } else if (const auto* surface = MekCast<MekSurface>(&object)) {
    SurfaceLimits(surface->GetLimits());
    if (const auto* canonical = MekCast<MekCanonicalSurface>(surface)) {
      Double(canonical->GetStartAngle());
      Double(canonical->GetEndAngle());
    }
  }
  return true;
}

// The links of an object, after its tag: for a gathered point its points, for an edge curve its components after the
// reference curve and the parameter map of each, for a cell its boundaries and for an edge then its uses, for a body
// its domains.
bool Writer::Links(const MekIRIXObject& object) {
  if (const auto* gathered = MekCast<MekGatheredPoint>(&object)) {
    Tag(&object);
    Count(gathered->GetGatheredPoints().size());
    for (const MekPoint* point : gathered->GetGatheredPoints()) Tag(point);
  } else if (const auto* curve = MekCast<MekEdgeCurve>(&object)) {
    Tag(&object);
    Count(curve->GetComponents().size() - 1);
    for (const MekCurve* component : curve->GetComponents().subspan(1)) {
      Tag(component);
      const MekParamMap map = curve->GetParamMap(*component);
      Double(map._Scale);
      Double(map._Offset);
    }
  } else if (const auto* cell = MekCast<MekCell>(&object)) {
    Tag(&object);
    Count(cell->GetBoundaries().size());
    for (const MekBoundary& boundary : cell->GetBoundaries()) {
      Tag(boundary._Domain);
      Short(boundary._Location);
    }
    if (const auto* edge = MekCast<MekEdge>(cell)) {
      Count(edge->GetUses().size());
      for (const MekEdge::Use& use : edge->GetUses()) {
        Tag(use._Face);
        Short(use._Side);
        Tag(use._Geometry);
      }
    }
  } else if (const auto* body = MekCast<MekBody>(&object)) {
    Tag(&object);
    Count(body->GetDomains().size());
    for (const MekDomain* domain : body->GetDomains()) Tag(domain);
  }
  return true;
}

// Whether an object has a link record.
bool HasLinks(const MekIRIXObject& object) {
  return MekCast<MekGatheredPoint>(&object) || MekCast<MekEdgeCurve>(&object) || MekCast<MekCell>(&object) ||
         MekCast<MekBody>(&object);
}

struct AttributeRecord {
  const MekIRIXObject* object;
  const char* idName;
  std::vector<unsigned char> bytes;
};

// The record of each attribute that travels with the model and is persistent and streamable at the stream's level.
std::vector<AttributeRecord> AttributeRecords(const Objects& objects, const MekRIXStream& stream) {
  std::vector<AttributeRecord> records;
  for (const MekIRIXObject* object : objects)
    for (MekRIXAttribute* attribute : object->GetAttributes()) {
      auto* streamed = dynamic_cast<MekRIXStreamAttribute*>(attribute);
      if (!streamed || !streamed->GetAttrId()._Secured || !streamed->GetAttrId()._Name) continue;
      unsigned char streamable = 0;
      if (!streamed->IsPersistent() || !streamed->IsStreamable(stream.GetLevel(), streamable)) continue;
      MekRIXStream frame;
      frame.SetLevel(stream.GetLevel());
      frame.SetAssociatedContainer(stream.GetAssociatedContainer());
      streamed->Stream(frame);
      // A record cut short for want of memory is not one to leave out: the model would be saved without it.
      if (frame.GetImpl()->HasRunOutOfMemory()) MekError::Throw(MekRIXNoMoreMemoryError(frame.GetLength()));
      if (frame.HasFailed()) continue;
      records.push_back({object, streamed->GetAttrId()._Name, {frame.GetData(), frame.GetData() + frame.GetLength()}});
    }
  return records;
}

}  // namespace

MekStatus MekIRIXObjectsSave(MekRIXStream& stream, const MekBody& body) {
  const MekBody* const bodies[] = {&body};
  return MekIRIXObjectsSave(stream, bodies);
}

namespace {

// A failed stream's answer.
MekStatus Failure(const MekMathStream& stream) { return stream.HasRunOutOfMemory() ? E_OUTOFMEMORY : E_FAIL; }

MekStatus Save(MekRIXStream& stream, std::span<const MekBody* const> bodies) {
  MekGeoFactory* container = bodies.empty() || !bodies.front() ? nullptr : bodies.front()->GetFactory();
  for (const MekBody* body : bodies)
    if (!body || body->GetFactory() != container) return E_FAIL;
  Objects order;
  if (!container || !Gather(bodies, order)) return E_FAIL;
  // The objects, in a block of their own, so that a failure leaves nothing written.
  MekMathStream objects;
  Writer objectWriter(objects);
  for (const MekIRIXObject* object : order)
    if (!objectWriter.Object(*object)) return objects.HasFailed() ? Failure(objects) : E_FAIL;

  MekGeoFactory* const earlier = stream.GetAssociatedContainer();
  stream.SetAssociatedContainer(container);
  const std::vector<AttributeRecord> attributes = AttributeRecords(order, stream);
  MekMathStream& out = *stream.GetImpl();
  Writer writer(out);
  out.WriteUShort(static_cast<std::uint16_t>(stream.GetLevel()));
  writer.Double(container->GetTolerance().GetScale());
  out.WriteLong(container->GetTolerance().GetScaleCategory());
  out.WriteUShort(kVersion);
  writer.Count(bodies.size());
  for (const MekBody* body : bodies) writer.Tag(body);
  writer.Count(order.size());
  out.WriteUChar(objects.GetData(), objects.GetLength());

  // The links: the bodies' domains last, once their cells are complete.
  Objects linked;
  for (const MekIRIXObject* object : order)
    if (HasLinks(*object) && !MekCast<MekBody>(object)) linked.push_back(object);
  linked.insert(linked.end(), bodies.begin(), bodies.end());
  writer.Count(linked.size());
  for (const MekIRIXObject* object : linked) writer.Links(*object);
  MekTessCacheRecords::Write(stream, order);

  writer.Count(attributes.size());
  for (const AttributeRecord& record : attributes) {
    writer.Tag(record.object);
    const std::size_t length = std::strlen(record.idName);
    writer.Count(length);
    out.WriteUChar(reinterpret_cast<const unsigned char*>(record.idName), length);
    writer.Count(record.bytes.size());
    out.WriteUChar(record.bytes.data(), record.bytes.size());
  }
  stream.SetAssociatedContainer(earlier);
  return out.HasFailed() ? Failure(out) : S_OK;
}

}  // namespace

// The records are gathered in standard containers: their refusal is the same want of memory as the platform's.
MekStatus MekIRIXObjectsSave(MekRIXStream& stream, std::span<const MekBody* const> bodies) {
  MekGeoFactory* const earlier = stream.GetAssociatedContainer();
  try {
    return Save(stream, bodies);
  } catch (const std::bad_alloc&) {
  } catch (const MekRIXNoMoreMemoryError&) {
  }
  stream.SetAssociatedContainer(earlier);
  stream.SetFailed();
  return E_OUTOFMEMORY;
}
