/*
 * Hands a curve's polyline to the store in the layout that the store asks for. The constructor
 * settles the format and obtains the target, AddChain fills it point by point, and DeliverAsCurve
 * passes it on with its count. Point sets are process-wide scratch data, so one result must be
 * stored before the next output is constructed.
 */
#include "tessellation/sampling/curve/PolylineOutput.h"

#include <cstddef>
#include <cstdio>

#include "platform/geometry/MekIRIXObject.h"
#include "platform/math/MekMathPoint.h"
#include "tessellation/sampling/curve/MekTessCurve.h"
#include "tessellation/sampling/curve/ScratchPointSets.h"

namespace {

using enum MekTessConstant::CurveOutputFormat;

PolylineOutput::Format WithoutFaces(PolylineOutput::Format format) {
  if (format == kCurveOnFacesOrPoints) return kCurvePoints;
  if (format == kCurveOnFacesOrFloats) return kCurveFloats;
  return format == kCurveOnFacesOrDoubles ? kCurveDoubles : format;
}

}  // namespace

PolylineOutput::PolylineOutput(MekTessStore& store, int capacity)
    : _Format(WithoutFaces(store.HowShouldIOutputCurveData())), _Capacity(capacity) {
  // Three coordinates per point: a capacity of 10 takes 240 bytes as doubles and 120 as floats.
  if (_Format == kCurvePoints)
    PrepareScratchPointSets();
  else
    _Buffer = store.GiveBuffer(3 * (_Format == kCurveDoubles ? sizeof(double) : sizeof(float)) * capacity);
}

void PolylineOutput::Add(const MekMathPoint& position) {
  if (_Count >= _Capacity) MekThrowIndexOutOfRange(_Count, 0, _Capacity);
  // The offset counts numbers, not points: the third point, added while _Count is 2, starts at 6.
  const std::ptrdiff_t offset = std::ptrdiff_t{3} * _Count++;
  if (_Format == kCurvePoints)
    _MekTessPoints3D.AddPoint(position.data());
  else if (_Format == kCurveDoubles)
    position.GetCoord(GetDoubles() + offset);
  else
    position.GetCoord(GetFloats() + offset);
}

void PolylineOutput::Add(const MekMathPoint& position, double parameter) {
  Add(position);
  if (_Format == kCurvePoints) _MekTessParams.AddPoint(&parameter);
}

void PolylineOutput::AddChain(const MekTessPointOnCurve* first) {
  for (const MekTessPointOnCurve* point = first; point; point = point->GetNext())
    Add(*point->GetSpacePoint(), point->GetParameter());
}

void MekTessCurve::DeliverAsCurve(MekCurve* curve, MekTessStore& store) const {
  // AddChain stays within this capacity only while _CountPoints matches the length of the chain.
  PolylineOutput output(store, _CountPoints);
  output.AddChain(_FirstPoint);
  if (output.GetFormat() == kCurvePoints)
    store.StoreCurve(curve, output.GetCount(), &_MekTessPoints3D, &_MekTessParams);
  else if (output.GetFormat() == kCurveFloats)
    store.StoreCurve(curve, output.GetCount(), output.GetFloats());
  else if (output.GetFormat() == kCurveDoubles)
    store.StoreCurve(curve, output.GetCount(), output.GetDoubles());
}

const char* MekTessCurve::Describe(const MekIRIXObject& object) {
  // Each call overwrites the text of the one before, and a long class name is cut off.
  static char text[152];
  std::snprintf(text, sizeof(text), " %s  with the persistent Tag : %d", object.GetClassName(),
                object.GetPersistentTag());
  return text;
}
