/*
 * Collects the inputs of a tessellation request and turns them into one reference-counted body per
 * successful Run. Earlier bodies come first: when the list holds some, the new body is derived
 * from them and the faces, discretizers, regularizer and dynamic flag are not used. Otherwise a
 * parameter must have been set. SetBody has to precede Run in both cases. The builder holds a
 * counted reference for each entry of its list of earlier bodies, but none on the body,
 * configuration, discretizers or regularizer.
 */
#include "tessellation/body/MekTessBodyBuilder.h"

#include <memory>

#include "platform/model/MekRIXTessParam.h"
#include "platform/system/MekError.h"
#include "tessellation/body/MekTessBody.h"
#include "tessellation/body/MekTessBodyBuilderCaptureObserver.h"

namespace {

// What a new builder asks for until it is told otherwise.
MekTessParam InitialParameter() {
  MekTessParam parameter;
  parameter._Mode = 0;
  parameter._OutputKind = 1;
  parameter._Step = static_cast<float>(MekMathInfinite);
  parameter._MaxAngle = static_cast<float>(MekPI * 0.25);
  parameter._NbIsoU = 2;
  parameter._NbIsoV = 3;
  return parameter;
}

}  // namespace

// The initial parameter does not count as set, so Run still fails until SetTessParam is called or
// an earlier body is added.
MekTessBodyBuilder::MekTessBodyBuilder() : _Parameter(InitialParameter()) {}

MekTessBodyBuilder::MekTessBodyBuilder(const MekTessBodyBuilder& other)
    : _Configuration(other._Configuration),
      _Body(other._Body),
      _Parameter(other._Parameter),
      _IsParameterSet(other._IsParameterSet),
      _Dynamic(other._Dynamic),
      _CurveDiscretizer(other._CurveDiscretizer),
      _SurfaceDiscretizer(other._SurfaceDiscretizer),
      _SurfaceRegularizer(other._SurfaceRegularizer),
      _TessBodies(other._TessBodies),
      _Faces(other._Faces),
      _FacesFlag(other._FacesFlag) {
  // The list holds plain pointers, so the copy takes its own references to match those its
  // destructor gives back.
  for (MekRIXTessBody* body : _TessBodies) body->AddRef();
}

MekTessBodyBuilder& MekTessBodyBuilder::operator=(const MekTessBodyBuilder& other) {
  // On self-assignment ReleaseTessBodies would empty the very list that is copied afterwards.
  if (this == &other) return *this;
  for (MekRIXTessBody* body : other._TessBodies) body->AddRef();
  ReleaseTessBodies();
  _Configuration = other._Configuration;
  _Body = other._Body;
  _Parameter = other._Parameter;
  _IsParameterSet = other._IsParameterSet;
  _Dynamic = other._Dynamic;
  _CurveDiscretizer = other._CurveDiscretizer;
  _SurfaceDiscretizer = other._SurfaceDiscretizer;
  _SurfaceRegularizer = other._SurfaceRegularizer;
  _TessBodies = other._TessBodies;
  _Faces = other._Faces;
  _FacesFlag = other._FacesFlag;
  return *this;
}

MekTessBodyBuilder::~MekTessBodyBuilder() { ReleaseTessBodies(); }

void MekTessBodyBuilder::ReleaseTessBodies() {
  for (MekRIXTessBody* body : _TessBodies) body->Release();
  _TessBodies.RemoveAll();
}

void MekTessBodyBuilder::SetTessParam(const MekTessParam& parameter) {
  _Parameter = parameter;
  _IsParameterSet = true;
}

void MekTessBodyBuilder::SetTessParam(const MekRIXTessParam& parameter) {
  // Starting from the initial values keeps anything from a previous call out of the fields not set
  // below.
  _Parameter = InitialParameter();
  _Parameter._Sag1D = _Parameter._Sag2D = parameter._Sag;
  _Parameter._Step = parameter._Step;
  _Parameter._MaxAngle = parameter._Angle;
  _IsParameterSet = true;
}

int MekTessBodyBuilder::SetListOfFaceToBeTessellated(const MekListPtrMekFace& faces, unsigned char flag) {
  _Faces = faces;
  _FacesFlag = flag;
  return 0;
}

void MekTessBodyBuilder::AddTessBody(MekRIXTessBody* body) {
  if (!body) return;
  body->AddRef();
  // Adding the same body twice makes two entries, each with its own reference.
  _TessBodies.Append(body);
}

void MekTessBodyBuilder::RemoveTessBody(MekRIXTessBody* body) {
  if (body && _TessBodies.RemoveValue(body) != 0) body->Release();
}

MekStatus MekTessBodyBuilder::Run(MekHZKTessBody*& out) {
  // A non-null `out` is released as a reference the caller held, so the caller must initialize the
  // pointer.
  if (out) out->Release();
  out = nullptr;
  std::unique_ptr<MekTessBodyBuilderCaptureObserver> observer;
  if (MekTessBodyBuilderCaptureObserver::IsCaptureEnabled())
    observer = std::make_unique<MekTessBodyBuilderCaptureObserver>(*this);
  if (!_Body) return E_FAIL;
  if (observer) observer->BeforeRun(_Body);

  MekStatus result = E_FAIL;
  MekTessBody* made = nullptr;
  try {
    if (!_TessBodies.IsEmpty()) {
      // List positions start at 1. The call also marks the parameter as set, so later runs keep it
      // even if the first body changes.
      if (!_IsParameterSet) SetTessParam(_TessBodies[1]->GetTessParam());
      made = new MekTessBody(_Body, _Parameter, _Configuration, _TessBodies);
    } else if (_IsParameterSet) {
      made = _Faces.IsEmpty() ? new MekTessBody(_Body, _Parameter, _Configuration, _CurveDiscretizer,
                                                _SurfaceDiscretizer, _SurfaceRegularizer, _Dynamic)
                              : new MekTessBody(_Body, _Parameter, _Configuration, _Faces, _CurveDiscretizer,
                                                _SurfaceDiscretizer, _SurfaceRegularizer, _Dynamic);
    }
    // A body whose token or cache could not be made is no result.
    if (made && made->IsMade()) {
      // The reference from the creation passes to the caller.
      out = made;
      result = S_OK;
    } else if (made) {
      made->Release();
    }
  } catch (const std::bad_alloc&) {
    // `out` is still null here, because it is assigned only after the constructor has finished.
    result = E_OUTOFMEMORY;
  } catch (const MekRIXNoMoreMemoryError&) {
    result = E_OUTOFMEMORY;
  }
  // A failed run is reported by BeforeRun alone.
  if (observer && out) observer->AfterRun(out);
  return result;
}

MekHZKTessBody* MekTessBodyBuilder::NewTessBody(MekBody* body, const MekTessParamToken& token) {
  if (!body) return nullptr;
  auto* made = new MekTessBody(nullptr, body, token);
  if (made->IsMade()) return made;
  made->Release();
  return nullptr;
}
