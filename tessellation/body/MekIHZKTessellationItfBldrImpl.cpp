/*
 * Makes the tessellators, tessellated bodies, serializers and parameter accesses that clients ask
 * for through one builder interface, and registers that interface in the dictionary when the
 * library loads. The tessellator calls differ only in their types and arguments and share one
 * template that handles memory failure. Bodies come from two builders: most overloads fill the
 * newer one and run it through a common helper, while the overload with a software configuration
 * runs the static one and cleans up by itself. Serializers and parameter accesses are passed on to
 * free functions. The methods shown keep no state between calls, so they can be used in any order.
 */
#include "tessellation/body/MekIHZKTessellationItfBldrImpl.h"

// A tessellator is made first, then its adapter, which owns it from then on; either allocation failing is reported
// and gives null, and the tessellator is not kept. A tessellated body is built by a builder on the stack, whose run
// may fail and then gives null.

#include <new>

#include "platform/model/MekRIXTessParam.h"
#include "platform/objects/MekDictionary.h"
#include "platform/system/MekError.h"
#include "tessellation/body/MekIRIXTessellatorAdapters.h"
#include "tessellation/body/MekTessBodyBuilder.h"
#include "tessellation/body/MekTessBodyEdgeSerializer.h"
#include "tessellation/body/MekTessBodyFaceSerializer.h"
#include "tessellation/body/MekTessBodySerializer.h"
#include "tessellation/body/MekTessBodyVertexSerializer.h"
#include "tessellation/cache/MekTessellateParam.h"
#include "tessellation/core/MekTessParamAccess.h"
#include "tessellation/frontend/MekBodyTessellator.h"
#include "tessellation/frontend/MekCellTessellator.h"
#include "tessellation/frontend/MekCurveTessellator.h"
#include "tessellation/frontend/MekSurfaceTessellator.h"
#include "tessellation/modeller/MekTessellateBodyBuilderStatic.h"

namespace {

// The tessellator made with the arguments, in an adapter that owns it; null after a report without memory.
template <class Adapter, class Tessellator, class... Arguments>
Adapter* Wrap(Arguments&&... arguments) {
  // Declared outside the try block because it is still needed after it, for the adapter and for
  // the cleanup.
  Tessellator* tessellator = nullptr;
  try {
    tessellator = new Tessellator(std::forward<Arguments>(arguments)...);
  } catch (const MekRIXNoMoreMemoryError&) {
    // Only the library's own memory error is turned into a reported null. Any other exception from
    // the constructor goes on to the caller.
    return ReportNull<Adapter*>(nullptr);
  }
  // With kOwns the adapter takes the tessellator over, so nothing here may delete it once the
  // adapter exists.
  auto* const adapter = new (std::nothrow) Adapter(tessellator, MekRIXItfInternalData::kOwns);
  if (!adapter) {
    // No adapter means no owner, so the tessellator must be deleted here or it would leak.
    delete tessellator;
    return ReportNull<Adapter*>(nullptr);
  }
  return adapter;
}

// The status of the run is dropped, so the pointer is the only sign of success. It starts as null
// and stays so if the run sets nothing.
MekHZKTessBody* Build(MekTessBodyBuilder& builder) {
  MekHZKTessBody* made = nullptr;
  builder.Run(made);
  return made;
}

// The dictionary entry, made when the library loads.
struct LoadTime {
  // The class descriptor is retrieved before the dictionary entry is filled, so the class is known
  // by the time its creator can be looked up.
  LoadTime() {
    MekIHZKTessellationItfBldrImpl::ClassDescriptor();
    MekFillDictionary("MekRIXObjectBuilder", IID_MekIHZKTessellationItfBldr,
                      &CreateBOAMekIHZKTessellationItfBldrMekIHZKTessellationItfBldrImpl);
  }
} theLoadTime;

}  // namespace

const MekMetaObject* MekIHZKTessellationItfBldrImpl::ClassDescriptor() {
  // Retrieved once, at the first call, and then reused. Being a local static it is also ready if
  // another static object asks before the load-time object has run.
  static const MekMetaObject* const descriptor =
      fct_RetrieveMetaObject("MekIHZKTessellationItfBldrImpl", 4, MekIHZKTessellationItfBldr::MetaObject(),
                             "MekRIXObjectBuilder", "Tessellation", 32);
  return descriptor;
}

MekIRIXBaseUnknown* MekIHZKTessellationItfBldrImpl::Create() {
  return ToCreateBOA(new (std::nothrow) MekIHZKTessellationItfBldrImpl, *MekIHZKTessellationItfBldr::MetaObject());
}

// A plain function around Create, since the dictionary entry takes the address of a creator.
MekIRIXBaseUnknown* CreateBOAMekIHZKTessellationItfBldrMekIHZKTessellationItfBldrImpl() {
  return MekIHZKTessellationItfBldrImpl::Create();
}

// The template arguments name the adapter that the caller sees and the tessellator inside it. The
// remaining arguments go unchanged to the tessellator's constructor, which selects its overload by
// them.
MekIRIXBodyTessellator* MekIHZKTessellationItfBldrImpl::CreateBodyTessellator(MekBody* body, double sag, double angle) {
  return Wrap<MekIRIXBodyTessellatorImpl, MekBodyTessellator>(body, sag, angle);
}

MekIRIXCellTessellator* MekIHZKTessellationItfBldrImpl::CreateCellTessellator(MekBody* body, double sag, double angle) {
  return Wrap<MekIRIXCellTessellatorImpl, MekCellTessellator>(body, sag, angle);
}

MekIRIXCellTessellator* MekIHZKTessellationItfBldrImpl::CreateCellTessellator(MekBody* body, MekCell* cell, double sag,
                                                                              double angle) {
  return Wrap<MekIRIXCellTessellatorImpl, MekCellTessellator>(body, cell, sag, angle);
}

MekIRIXCellTessellator* MekIHZKTessellationItfBldrImpl::CreateCellTessellator(double sag, double angle) {
  return Wrap<MekIRIXCellTessellatorImpl, MekCellTessellator>(sag, angle);
}

MekIRIXCellTessellator* MekIHZKTessellationItfBldrImpl::CreateCellTessellator(MekCell* cell, double sag, double angle) {
  return Wrap<MekIRIXCellTessellatorImpl, MekCellTessellator>(cell, sag, angle);
}

MekIRIXCurveTessellator* MekIHZKTessellationItfBldrImpl::CreateCurveTessellator(MekSoftwareConfiguration* configuration,
                                                                                double sag, double angle) {
  // With a configuration the internal tessellator class is used, and without one the plain class
  // in the next overload. Both come back in the same kind of adapter.
  return Wrap<MekIRIXCurveTessellatorImpl, MekCurveTessellatorInternal>(configuration, sag, angle);
}

MekIRIXCurveTessellator* MekIHZKTessellationItfBldrImpl::CreateCurveTessellator(double sag, double angle) {
  return Wrap<MekIRIXCurveTessellatorImpl, MekCurveTessellator>(sag, angle);
}

MekIRIXSurfaceTessellator* MekIHZKTessellationItfBldrImpl::CreateSurfaceTessellator(double sag, double angle) {
  return Wrap<MekIRIXSurfaceTessellatorImpl, MekSurfaceTessellator>(sag, angle);
}

MekHZKTessBody* MekIHZKTessellationItfBldrImpl::CreateTessBody(MekBody* body,
                                                               const MekListPtrMekRIXTessBody& earlierBodies) {
  MekTessBodyBuilder builder;
  builder.SetBody(body);
  // The list counts from 1, so the last index is Size itself: three entries are read at 1, 2 and
  // 3. Null entries are skipped and an empty list adds nothing.
  for (int index = 1; index <= earlierBodies.Size(); ++index)
    if (MekRIXTessBody* earlier = earlierBodies[index]) builder.AddTessBody(earlier);
  return Build(builder);
}

MekHZKTessBody* MekIHZKTessellationItfBldrImpl::CreateTessBody(MekBody* body, MekHZKTessBody* earlierBody) {
  MekTessBodyBuilder builder;
  builder.SetBody(body);
  // The earlier body is optional; with null the builder gets the body alone.
  if (earlierBody) builder.AddTessBody(earlierBody);
  return Build(builder);
}

MekHZKTessBody* MekIHZKTessellationItfBldrImpl::CreateTessBody(MekBody* body, const MekRIXTessParam& parameter) {
  MekTessBodyBuilder builder;
  builder.SetBody(body);
  builder.SetTessParam(parameter);
  return Build(builder);
}

// Fills the same fixed settings as ParameterForSag in ComputePoly.cpp, but takes the step and the
// angle from the caller. A change to the shared values has to be made in both places if the two
// are to keep agreeing.
MekHZKTessBody* MekIHZKTessellationItfBldrImpl::CreateTessBody(MekBody* body, double sag, double step, double angle) {
  MekTessParam parameter;
  parameter._Mode = 0;
  parameter._OutputKind = 1;
  // One sag serves both curves and surfaces, and the double is narrowed to float, so it may be
  // rounded.
  parameter._Sag1D = parameter._Sag2D = static_cast<float>(sag);
  parameter._Step = static_cast<float>(step);
  parameter._MaxAngle = static_cast<float>(angle);
  parameter._CalIsopar = 0;
  parameter._NbIsoU = 2;
  parameter._NbIsoV = 3;
  parameter._TargetLevelForMesh0 = 0;
  parameter._ModellerLevel = 0;
  MekTessBodyBuilder builder;
  builder.SetBody(body);
  builder.SetTessParam(parameter);
  return Build(builder);
}

MekHZKTessBody* MekIHZKTessellationItfBldrImpl::CreateTessBody(MekBody* body, MekSoftwareConfiguration* configuration,
                                                               const MekRIXTessellateParam& parameter, int workingMode,
                                                               int precision) {
  // Declared before the try block so that the handler can still release a body made before the
  // exception.
  MekHZKTessBody* made = nullptr;
  try {
    // The parameter object is declared before the builder that uses it, so it is destroyed after
    // it.
    const MekTessellateParam classic(configuration, parameter);
    MekTessellateBodyBuilderStatic builder(body, classic);
    builder.SetWorkingMode(workingMode);
    builder.SetPrecision(precision);
    // A failed run can still have handed out a body. It is released and set to null, so that the
    // caller never gets a partial result. This case is not reported, unlike lack of memory.
    if (MekFailed(builder.Run(made, 0, 1)) && made) {
      made->Release();
      made = nullptr;
    }
  } catch (const MekRIXNoMoreMemoryError&) {
    if (made) made->Release();
    return ReportNull<MekHZKTessBody*>(nullptr);
  }
  return made;
}

// The serializer methods add no check or report of their own; what the free function returns goes
// straight to the caller.
MekRIXTessBodyEdgeSerializer* MekIHZKTessellationItfBldrImpl::CreateTessBodyEdgeSerializer(MekHZKTessBody& tessBody,
                                                                                           MekEdge& edge) {
  return MekCreateTessBodyEdgeSerializer(tessBody, edge);
}

MekRIXTessBodyFaceSerializer* MekIHZKTessellationItfBldrImpl::CreateTessBodyFaceSerializer(MekHZKTessBody& tessBody,
                                                                                           MekFace& face) {
  return MekCreateTessBodyFaceSerializer(tessBody, face);
}

MekRIXTessBodyVertexSerializer* MekIHZKTessellationItfBldrImpl::CreateTessBodyVertexSerializer(MekHZKTessBody& tessBody,
                                                                                               MekVertex& vertex) {
  return MekCreateTessBodyVertexSerializer(tessBody, vertex);
}

MekRIXTessBodySerializer* MekIHZKTessellationItfBldrImpl::CreateTessBodySerializer(MekHZKTessBody& tessBody) {
  return MekCreateTessBodySerializer(tessBody);
}

MekHZKTessParamAccess* MekIHZKTessellationItfBldrImpl::CreateTessParamAccess(MekRIXScaleCategory category) {
  // The free function returns an owning pointer, and release gives up that ownership, so the
  // caller has to dispose of the result.
  return MekCreateTessParamAccess(category).release();
}

MekHZKTessParamAccess* MekIHZKTessellationItfBldrImpl::CreateTessParamAccess(MekGeoFactory* factory,
                                                                             MekSoftwareConfiguration* configuration) {
  return MekCreateTessParamAccess(factory, configuration).release();
}
