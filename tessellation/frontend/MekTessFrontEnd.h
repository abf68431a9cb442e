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
// The sag is the largest distance between the geometry and its mesh, in the model's unit. One that is not positive
// makes the constructor throw MekTessInError. The angle is the largest turn between neighbouring normals or tangents,
// in radians, from pi/16 to pi/2.
//
// Front ends drop the mesher's diagnostics: an angle out of range, a sag below the model's resolution or a face that
// cannot be meshed only shows as empty results. MekTessellate answers with them. Running out of memory is thrown.
//
// A front end owns all that it hands out. The model must outlive it. The run configuration is process-wide, so keep one
// tessellator alive at a time.
class MekTessFrontEnd : public MekRIXVirtual {
 public:
  MekTessFrontEnd(const MekTessFrontEnd&) = delete;
  MekTessFrontEnd& operator=(const MekTessFrontEnd&) = delete;
  ~MekTessFrontEnd() override;

  // Limits the length of every segment; by default there is no limit.
  void SetStep(double step);
  // Computes the mesh. Iterators from an earlier run must not be used afterwards.
  virtual void Run();

 protected:
  MekTessFrontEnd(double sag, double angle, const char* caller = "Tessellation");

  // Starts afresh at the level of the configuration, without any input. False, and nothing changes, for a null one.
  bool Reconfigure(MekSoftwareConfiguration* configuration, double sag, double angle);

  std::unique_ptr<MekTessellatorImplementation> _Implementation;
};
