#pragma once

#include "platform/model/MekHZKTessBody.h"
#include "platform/topology/MekTopologyLists.h"

class MekBody;
class MekSoftwareConfiguration;
struct MekRIXTessParam;
class MekTessCurveDiscretizer;
class MekTessSurfaceDiscretizer;
class MekTessSurfaceRegularizer;

// Collects a request for a tessellated body and makes the body in Run: from earlier tessellated bodies (their caches
// are derived, not made again), or from a parameter, over the listed faces or all. A builder may run several times;
// each run makes a new body.
class MekTessBodyBuilder {
 public:
  // Walks the earlier bodies: for (Iterator it(builder); !it.End(); ++it) Use(*it);
  class Iterator {
   public:
    explicit Iterator(const MekTessBodyBuilder& builder) : _Bodies(&builder._TessBodies) {}
    MekRIXTessBody* operator*() const { return (*_Bodies)[_Position]; }
    Iterator& operator++() {
      ++_Position;
      return *this;
    }
    bool End() const { return _Position > _Bodies->Size(); }

   private:
    const MekListPtrMekRIXTessBody* _Bodies;
    int _Position = 1;
  };

  MekTessBodyBuilder();
  MekTessBodyBuilder(const MekTessBodyBuilder& other);
  MekTessBodyBuilder& operator=(const MekTessBodyBuilder& other);
  ~MekTessBodyBuilder();

  void SetBody(MekBody* body) { _Body = body; }
  MekBody* GetBody() const { return _Body; }
  MekSoftwareConfiguration* GetSoftwareConfiguration() const { return _Configuration; }
  // Not counted.
  void SetSoftwareConfiguration(MekSoftwareConfiguration* configuration) { _Configuration = configuration; }
  const MekTessParam& GetTessParam() const { return _Parameter; }
  void SetTessParam(const MekTessParam& parameter);
  // Mode 0 and output kind 1, both sags the modeller's sag, iso counts 2 and 3.
  void SetTessParam(const MekRIXTessParam& parameter);
  void SetCurveDiscretizer(MekTessCurveDiscretizer& discretizer) { _CurveDiscretizer = &discretizer; }
  void SetSurfaceDiscretizer(MekTessSurfaceDiscretizer& discretizer) { _SurfaceDiscretizer = &discretizer; }
  void SetSurfaceRegularizer(MekTessSurfaceRegularizer& regularizer) { _SurfaceRegularizer = &regularizer; }
  void DoDynamicTessellation(unsigned char dynamic) { _Dynamic = dynamic; }
  int SetListOfFaceToBeTessellated(const MekListPtrMekFace& faces, unsigned char flag);
  // Takes a reference.
  void AddTessBody(MekRIXTessBody* body);
  void RemoveTessBody(MekRIXTessBody* body);
  int GetNbTessBodies() const { return _TessBodies.Size(); }

  // Gives back what `out` held, then makes the body: S_OK; E_FAIL with a null `out` without a body, without a
  // parameter and earlier bodies, or when the cache could not be made; E_OUTOFMEMORY when the body could not be
  // allocated.
  MekStatus Run(MekHZKTessBody*& out);

  // A body over a token whose cache exists; null when it cannot be made. The body removes the token's data at its
  // end, so the token becomes the body's.
  static MekHZKTessBody* NewTessBody(MekBody* body, const MekTessParamToken& token);

 private:
  void ReleaseTessBodies();

  MekSoftwareConfiguration* _Configuration = nullptr;
  MekBody* _Body = nullptr;
  MekTessParam _Parameter;
  bool _IsParameterSet = false;
  unsigned char _Dynamic = 0;
  MekTessCurveDiscretizer* _CurveDiscretizer = nullptr;
  MekTessSurfaceDiscretizer* _SurfaceDiscretizer = nullptr;
  MekTessSurfaceRegularizer* _SurfaceRegularizer = nullptr;
  MekListPtrMekRIXTessBody _TessBodies;
  MekListPtrMekFace _Faces;
  unsigned char _FacesFlag = 0;
};
