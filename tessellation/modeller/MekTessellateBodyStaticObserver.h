#pragma once

#include "platform/polyhedral/MekPolyLists.h"
#include "platform/system/MekBaseUnknown.h"
#include "platform/system/MekInstrumentation.h"
#include "platform/system/MekList.h"
#include "platform/system/MekString.h"
#include "platform/system/MekUnicodeString.h"

class MekBody;
class MekEdge;
class MekFace;
class MekGeoFactory;
class MekIPolyCurve;
class MekIPolySurface;
class MekMapOfEdgeToPolySurfaceVertexLine;
class MekMapOfVertexToPolyCurveVertex;
class MekMapOfVertexToPolySurfaceVertex;
class MekMathPolyBuffers;
class MekTessellateBodyStatic;
class MekTessellateParam;

// Records the queries made to a static tessellated body for the modeller's record and replay: one line per query in
// the capture file, the body's before-run and after-run behaviours handed to the infrastructure, and each computed
// output handed to the analysis services of the test-services library, looked up by name when it is asked for.
//
// Made by its body on the first query while capture is enabled; it starts on the first event, ends with its body (or
// destroys itself through SetOmbrixExtension in mode 1), and records nothing once ended. Nothing it does changes an
// answer of the body.
class MekTessellateBodyStaticObserver {
 public:
  explicit MekTessellateBodyStaticObserver(MekTessellateBodyStatic* body) : _Body(body) {}
  // The copy takes its own reference on the extension.
  MekTessellateBodyStaticObserver(const MekTessellateBodyStaticObserver& other) = default;
  MekTessellateBodyStaticObserver& operator=(const MekTessellateBodyStaticObserver&) = delete;
  virtual ~MekTessellateBodyStaticObserver() = default;

  MekTessellateBodyStatic* GetCapturedOperator() const { return _Body; }
  // The capture name, made once for the process.
  static const MekString& GetName();
  // Whether the infrastructure monitors the capture name, or replays in a way that asks for it.
  static unsigned char IsCaptureEnabled();

  // Each runs once; the after-run step only after the before-run one.
  void BeforeRun();
  void AfterRun();

  // The attached extension; with create, the behaviour extension of the capture name, when there is one, becomes it.
  MekechExt* HasOmbrixExtension(unsigned char create);
  // A non-null extension is attached with a reference. In mode 1 the observer then lets its extension go (telling
  // it first, when none is given, that its component goes) and destroys itself, after clearing its body's pointer.
  void SetOmbrixExtension(MekechExt* extension, unsigned char mode);

  // Writes the event's line: the first event starts the capture file afresh; none after the after-run step.
  void RegisterEvent(const MekUnicodeString& name, int tag, int flags);

  // Hand an output over to its analysis service when the output name is the form's.
  void RegisterEdgeOutput(MekGeoFactory* factory, const MekTessellateParam* parameters, const MekUnicodeString& name,
                          MekEdge* edge, MekIPolyCurve* curve, MekListPtrMekIPolyCurveVertex* vertices);
  void RegisterEdgeOutput(MekGeoFactory* factory, const MekTessellateParam* parameters, const MekUnicodeString& name,
                          MekEdge* edge, MekIPolyCurve* curve, MekMapOfVertexToPolyCurveVertex* vertices);
  void RegisterEdgeOutput(MekGeoFactory* factory, const MekTessellateParam* parameters, const MekUnicodeString& name,
                          MekEdge* edge, const MekMathPolyBuffers* buffers, short orientation, int alone);
  void RegisterFaceOutput(MekGeoFactory* factory, const MekTessellateParam* parameters, const MekUnicodeString& name,
                          MekFace* face, MekIPolySurface* surface, MekMapOfEdgeToPolySurfaceVertexLine* lines,
                          MekMapOfVertexToPolySurfaceVertex* vertices);
  void RegisterFaceOutput(MekGeoFactory* factory, const MekTessellateParam* parameters, const MekUnicodeString& name,
                          MekFace* face, const MekMathPolyBuffers* buffers, short orientation, int alone);

  // The files start with no name; a sink on an empty name discards what it is given.
  void SetCaptureFileName(const MekUnicodeString& name) { _CaptureFileName = name; }
  void SetOutputFileName(const MekUnicodeString& name) { _OutputFileName = name; }
  const MekUnicodeString& GetCaptureFileName() const { return _CaptureFileName; }
  const MekUnicodeString& GetOutputFileName() const { return _OutputFileName; }

  int GetReportFlag() const { return _ReportFlag; }
  bool IsStarted() const { return _Started != 0; }
  bool IsEnded() const { return _Ended != 0; }

 private:
  // The behaviour steps of one moment of the run: the before-run one (0) or the after-run one (1).
  void RunStep(int after);
  // Opens the output file, finds the named service unless the switch says not to, calls it through call, closes.
  template <class Service, class Call>
  void HandOver(const MekUnicodeString& name, const char* trigger, const char* service, Call call);
  MekBody* ObservedBody() const;

  int _ReportFlag = 0;
  MekRef<MekechExt> _Extension;
  MekTessellateBodyStatic* _Body;
  unsigned char _Started = 0;
  unsigned char _Ended = 0;
  MekUnicodeString _CaptureFileName;
  MekUnicodeString _OutputFileName;
};
