#pragma once

#include <memory>

#include "platform/system/MekRIXVirtual.h"
#include "tessellation/results/MekTessEdgeIter.h"
#include "tessellation/results/MekTessFanIter.h"
#include "tessellation/results/MekTessPointIter.h"
#include "tessellation/results/MekTessPolyIter.h"
#include "tessellation/results/MekTessStripeIter.h"
#include "tessellation/results/MekTessTrianIter.h"

class MekMathPoint;
class MekMathSetOfPointsND;
class MekSoftwareConfiguration;
class MekTessellatorImplementation;

// What the public tessellators have in common. Construct one, call Run, then ask for the results one by one.
//
// The sag is the largest distance between the geometry and its mesh, in the model's unit. One that is not positive, or
// not a number, makes the constructor throw MekTessInError "TessInInvalidSag", with the sag and 0. The angle is the
// largest turn between neighbouring normals or tangents, in radians, from pi/16 to pi/2.
//
// Run checks the rest and refuses an infinite sag, a sag or a step below the model's resolution, and an angle out of
// range. Front ends drop the mesher's diagnostics, so a refused run, like a face that cannot be meshed, only shows as
// empty results; MekTessellate answers a refused run with MekTessDiagnosticFailed. Running out of memory is thrown.
//
// A face's grid covers its surface's limits as well as its loops, so a face on a surface whose limits reach far beyond
// it costs time and memory in proportion to those limits.
//
// A front end owns all that it hands out. The model must outlive it. The run configuration is process-wide, so keep one
// tessellator alive at a time.
class MekTessFrontEnd : public MekRIXVirtual {
 public:
  MekTessFrontEnd(const MekTessFrontEnd&) = delete;
  MekTessFrontEnd& operator=(const MekTessFrontEnd&) = delete;
  ~MekTessFrontEnd() override;

  // Limits the length of every segment; by default there is no limit. A step that is not positive, not a number, or not
  // below MekMathInfinite (an infinite one among them) sets no limit either.
  void SetStep(double step);
  // Computes the mesh. Iterators from an earlier run must not be used afterwards.
  virtual void Run();

 protected:
  MekTessFrontEnd(double sag, double angle, const char* caller = "Tessellation");

  // Starts afresh at the level of the configuration, without any input. False, and nothing changes, for a null one.
  bool Reconfigure(MekSoftwareConfiguration* configuration, double sag, double angle);

  std::unique_ptr<MekTessellatorImplementation> _Implementation;
};
