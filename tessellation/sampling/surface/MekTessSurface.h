#pragma once

#include <span>

#include "platform/geometry/MekIsoParameter.h"
#include "platform/geometry/surfaces/MekSurEvalLocal.h"
#include "platform/geometry/surfaces/MekSurLimits.h"
#include "platform/system/MekList.h"
#include "platform/system/MekTemporaryArray.h"
#include "tessellation/sampling/MekTessSurfaceZone.h"
#include "tessellation/sampling/surface/MekTessIsoLine.h"

class MekSurface;
class MekTessBodySampler;
class MekTessChecker;
class MekTessIsoparManager;
class MekTessMemoryManager;
class MekTessPointOnEdgeCache;
class MekTessSamplerData;
class MekTessSurfaceCriterion;
class MekTessSurfaceEval;
class MekTessSurfaceSampler;
class MekTolerance;

// A surface as the mesher samples it. Its grid is a chain of parallel iso lines over the working limits, in ascending
// order, with which the face's contours are then cut. The geometry comes from a subclass. Lines, points, criterion and
// manager all live in arenas: the surface owns nothing.
class MekTessSurface : public MekPooled {
 public:
  // What ChordalSurfaceDiscretizer answers.
  enum ChordalCode { kChordalDone = 0, kChordalNoSurface = 1, kChordalTooManyTriangles = 5, kChordalStepFailed = 7 };

  // What the formulas of the analytic surfaces answer.
  enum FormulaCode { kFormulaDone = 0, kFormulaNoInput = 1, kFormulaWrongKind = 2, kFormulaUnknownParameters = 3 };

  // What the test of a grid cell answers.
  enum CellCode {
    kCellSplitInTwo = -3,
    kCellSplitInThree = -2,
    kCellShortened = -1,
    kCellAccepted = 0,
    kCellNoRoot = 5,
  };

  explicit MekTessSurface(MekTessSurfaceSampler* sampler);
  virtual ~MekTessSurface() = default;

  // --- Set-up ---

  // Widens the working limits to take these in. No grid is laid before the first call with limits that are not empty.
  void AddLimits(const MekSurLimits& limits);
  // The direction of the lines made from now on.
  void ChangeDirection(MekIsoParameter direction);
  void ChangeSamplerData(const MekTessSamplerData* samplerData);
  // Raises the initial numbers of lines, ends included; they never fall.
  void SetDefaultNumberOfPoints(int inU, int inV);
  // With the by-pass, Discretize starts from two lines of two points whatever those numbers.
  void SetByPassCalIso(bool byPass) { _ByPassCalIso = byPass; }
  // The arena of the lines and the specific parameters; at first the body sampler's main one.
  void SetMemoryManager(MekTessMemoryManager* arena) { _Arena = arena; }
  virtual void ComputeMinimumDistanceUV();

  // --- State ---

  // Whether the surface has all that it needs to make points and lines.
  bool IsSetUp() const;

  void GetExtremities(double& uMin, double& vMin, double& uMax, double& vMax) const {
    uMin = _Axes[0].low;
    vMin = _Axes[1].low;
    uMax = _Axes[0].high;
    vMax = _Axes[1].high;
  }
  MekSurLimits GetLimits() const { return {_Axes[0].low, _Axes[1].low, _Axes[0].high, _Axes[1].high, _Reference}; }

  MekIsoParameter GetDirection() const { return _Direction; }
  // The other direction, as of the last ChangeDirection.
  MekIsoParameter GetNewDirection() const { return _OtherDirection; }

  bool IsDiscretized() const { return _CountIsopars != 0; }
  int GetCountIsopars() const { return _CountIsopars; }
  MekTessIsoLine* GetFirstIsopar() const { return _FirstIsopar; }
  MekTessIsoLine* GetLastIsopar() const { return _LastIsopar; }

  int GetDefaultNumberOfPointsU() const { return _Axes[0].defaultCount; }
  int GetDefaultNumberOfPointsV() const { return _Axes[1].defaultCount; }
  // Of the even points that a line starts with, one in so many is a grid point.
  int GetNbPtsGarde() const { return _NbPtsGarde; }
  int GetNbMaxPtsByIso() const { return _MaxPointsByIsopar; }
  // Lines, and points of a line, that are closer than this count as one.
  double GetMinimumDistanceUV() const { return _MinimumDistanceUV; }
  // The share of the sag that the criterion spends along a grid direction.
  double GetSagEstimationRatio() const { return _SagEstimationRatio; }

  // The ascending parameters at which lines and points should lie, found on first use.
  std::span<const double> GetArraySpecificPtsU() { return SpecificPoints(0); }
  std::span<const double> GetArraySpecificPtsV() { return SpecificPoints(1); }
  int GetCountSpecificPtsU() { return static_cast<int>(SpecificPoints(0).size()); }
  int GetCountSpecificPtsV() { return static_cast<int>(SpecificPoints(1).size()); }

  // Null for a plane that needs no points.
  MekTessSurfaceCriterion* GetCriterion() const { return _Criterion; }
  const MekTessSamplerData* GetSamplingData() const { return _SamplerData; }
  MekTessMemoryManager* GetMemoryManager() const { return _Arena; }
  const MekSurParamReference* GetReference() const { return _Reference; }

  // Whether the refinement gave up on finding the surface twisted.
  bool IsTwisted() const;

  // --- The geometry ---

  virtual MekSurface* GetSurface() const = 0;
  // The tolerance of the model that the surface belongs to, else the default one.
  const MekTolerance& GetSurfaceTolerance() const;
  virtual unsigned GetTagSurface() const { return 0; }
  // A description for messages, valid until the next call on any surface.
  virtual const char* GetId() const = 0;

  virtual void Eval(const MekSurParam& param, MekSurEvalCommand command, MekSurEvalLocal& local) const = 0;
  void GetPoint(const MekSurParam& param, MekSurEvalLocal& local, MekMathPoint& point) const;
  void GetPointAndNormal(const MekSurParam& param, MekSurEvalLocal& local, MekMathPoint& point,
                         MekMathVector& normal) const;

  // Whether the surface folds or bends too sharply inside the box for refinement to end.
  virtual bool IsTwisted(double uMin, double vMin, double uMax, double vMax) const;
  virtual bool IsTabulated() const = 0;
  virtual bool IsTabulatedWithNurbs() const = 0;
  virtual bool IsRevolved() const = 0;

  // The distinct knots; none in an analytic direction.
  virtual std::span<const double> GetParamOfArcU() const = 0;
  virtual std::span<const double> GetParamOfArcV() const = 0;
  int GetNumberOfArcU() const { return static_cast<int>(GetParamOfArcU().size()); }
  int GetNumberOfArcV() const { return static_cast<int>(GetParamOfArcV().size()); }

  // Of a tabulated surface: the number of even points that its profile starts with (else 0), which may change
  // GetNbPtsGarde; and the profile's derivatives at two parameters (else nothing is written).
  virtual int GetNbInitTab() = 0;
  virtual void GetTangentesExtremite(double start, double end, MekMathVector& startTangent,
                                     MekMathVector& endTangent) const = 0;

  // --- Points ---

  // A new point between previous and next, in the body sampler's temporary arena. A null space point or zone is made
  // here. With `check`, a given space point too far from the surface for the tolerance is refused: the result is null.
  MekTessPointOnSurface* CreatePoint(const MekSurParam& param, MekTessPointOnSurface* previous,
                                     MekTessPointOnSurface* next, bool temporary = false, MekMathPoint* point = nullptr,
                                     const MekTessSurfaceZone* zone = nullptr, bool check = false,
                                     double tolerance = 0.0);

  // The same with the parameters, widths and normal that a cached edge point holds for one of its p-curves.
  MekTessPointOnSurface* CreatePoint(const MekTessPointOnEdgeCache* cache, int pcurve, MekTessPointOnSurface* previous,
                                     MekTessPointOnSurface* next, bool temporary, MekMathPoint* point,
                                     const MekTessSurfaceZone* zone, bool check, double tolerance);

  // --- The grid ---

  // Lays the initial lines, refines between them, drops those not needed and regularises as the run asks.
  void Discretize();

  // Lets go of everything that lies in the arena given to SetMemoryManager, which is about to be reset.
  void ForgetGrid(MekTessMemoryManager* nextArena);

  // These two answer whether they laid a grid.
  bool DiscretizeByExternalFunction();
  bool DiscretizeByChordalSurfaceDiscretizer();

  // A new line with its points, between previous and next; null once the surface has all the lines it may have.
  MekTessIsoLine* InsertIsopar(double parameter, MekTessIsoLine* previous, MekTessIsoLine* next, bool gridEnds);

  // --- The chordal grid, as two ascending lists of parameters ---

  // The lists stay as they are unless the answer is kChordalDone.
  ChordalCode ChordalSurfaceDiscretizer(MekRawColldouble& valuesU, MekRawColldouble& valuesV) const;

  // The closed formulas. They empty both lists first. A step or an angle of 0 is no limit.
  static FormulaCode TesselatePlane(const MekSurface* surface, const MekSurLimits* limits, double step,
                                    MekRawColldouble& valuesU, MekRawColldouble& valuesV);
  static FormulaCode TesselateCylinder(const MekSurface* surface, const MekSurLimits* limits, double sag, double step,
                                       double angle, MekRawColldouble& valuesU, MekRawColldouble& valuesV);
  static FormulaCode TesselateSphere(const MekSurface* surface, const MekSurLimits* limits, double sag, double step,
                                     double angle, MekRawColldouble& valuesU, MekRawColldouble& valuesV);
  static FormulaCode TesselateCone(const MekSurface* surface, const MekSurLimits* limits, double sag, double step,
                                   double angle, MekRawColldouble& valuesU, MekRawColldouble& valuesV);
  static FormulaCode TesselateTorus(const MekSurface* surface, const MekSurLimits* limits, double sag, double step,
                                    MekRawColldouble& valuesU, MekRawColldouble& valuesV);

  // The squared distance of a cell's centre to the cell cut in two triangles, along the worse diagonal; the corners
  // are in cyclic order. Answers 1 above squareSag, 0 within it, and -1 (the error too) for a degenerate cell.
  static int VerifErreurCorde2(const MekMathPoint& centre, std::span<const MekMathPoint, 4> corners, double squareSag,
                               double& error);

  // Test the cell u..uEnd by vLow..vHigh, or uLow..uHigh by v..vEnd, and lower its end to where it keeps the sag.
  static CellCode ValideParamU(const MekTessSurfaceEval& surface, double vLow, double vHigh, double u, double sag,
                               double& uEnd);
  static CellCode ValideParamU(const MekSurface& surface, double vLow, double vHigh, double u, double sag,
                               double& uEnd);
  static CellCode ValideParamV(const MekTessSurfaceEval& surface, double uLow, double uHigh, double v, double sag,
                               double& vEnd);
  static CellCode ValideParamV(const MekSurface& surface, double uLow, double uHigh, double v, double sag,
                               double& vEnd);

  // Even lists that give about a million triangles over the working limits.
  void RattrappeNombreTriangles(MekRawColldouble& valuesU, MekRawColldouble& valuesV) const;

  // The image of x under the linear map that takes x0 to y0 and x1 to y1.
  static double EquivalentParam(double x, double y0, double y1, double x0, double x1) {
    return y0 + (y1 - y0) * (x - x0) / (x1 - x0);
  }

  // --- Measures of the true deviation ---

  // Each adds one sag and one angle to the checker, unless the segment or triangle is degenerate.
  void VerifySegment(const MekTessPointOnSurface& start, const MekTessPointOnSurface& end,
                     MekTessChecker& checker) const;
  void VerifyTriangle(const MekTessPointOnSurface& first, const MekTessPointOnSurface& second,
                      const MekTessPointOnSurface& third, MekTessChecker& checker) const;

  // Each raises sag and angle to the largest found on rays from a point: to one parameter, to the segment between two,
  // or across the box of those half-widths round it.
  void VerifySegment(const MekTessPointOnSurface& point, const MekSurParam& target, MekSurEvalLocal& local, double& sag,
                     double& angle) const;
  void VerifyFan(const MekTessPointOnSurface& point, const MekSurParam& start, const MekSurParam& end,
                 MekSurEvalLocal& local, double& sag, double& angle) const;
  void VerifyBox(const MekTessPointOnSurface& point, MekSurEvalLocal& local, double widthU, double widthV, double& sag,
                 double& angle) const;

  // The largest sag and angle within the widths of any point of the grid.
  void Verify(double& sag, double& angle) const;

 protected:
  // What the surface keeps for u, and again for v.
  struct Axis {
    double Extent() const { return high - low; }

    double low = 0.0;
    double high = 0.0;
    int defaultCount = 2;
    int uniformCount = 0;
    std::span<double> specific;
  };

  void SetSamplingData(MekTessIsoparManager* manager, const MekSurLimits& limits, MekTessSurfaceCriterion* criterion,
                       MekIsoParameter direction);
  void SetSamplingData(MekTessIsoparManager* manager, MekTessSurfaceCriterion* criterion) {
    _Manager = manager;
    _Criterion = criterion;
  }

  // The axis on which the lines have their parameter, and the one along them.
  const Axis& AcrossLines() const { return _Axes[FixedAxis(_Direction)]; }
  const Axis& AlongLines() const { return _Axes[RunningAxis(_Direction)]; }

  virtual void InitializeIsopars();
  virtual void InitializeSpecificPoints() = 0;
  virtual void RegularizeSpecificPoints() = 0;
  // A last chance to add lines after the refinement.
  virtual void ValidAndChangeConeSpecificity() {}

  // Lays so many even lines between the two end lines. Every gridPeriod-th one is a line of the grid.
  void InsertEvenIsopars(int count, int gridPeriod, bool gridEnds);
  // False when a line was needed but could not be made, which ends all refinement.
  bool CheckAndInsertIsopar(MekTessIsoLine& low, MekTessIsoLine& high, int budget);
  void RemoveIsopar(MekTessIsoLine& line);
  MiddleVerdict IsMiddleUseless(const MekTessIsoLine& first, const MekTessIsoLine& middle, const MekTessIsoLine& last,
                                bool skipLeft) const;
  void RemoveUselessIsopars() { RemoveUselessIsopars(true); }
  void ProcessSpecificPointsOnInitIsopars();
  void GridIsopars();
  void PermuteAndSimplifyGridIsopars();
  // Finds the uniform counts: the even lines that the tightest zone over the working limits asks for. They stay 0 on
  // limits without an extent.
  void UniformDiscretisation();

  Axis _Axes[2];
  double _MinimumDistanceUV = 0.0;
  double _SagEstimationRatio = 1.0;
  int _NbPtsGarde = 0;

 private:
  std::span<const double> SpecificPoints(int axis) {
    if (_Axes[axis].specific.empty()) InitializeSpecificPoints();
    return _Axes[axis].specific;
  }

  int MaxCount(int axis) const;
  int SubdivideDefaultCount(int axis, double step);
  bool InsertEndIsopars();
  void InsertSpecificIsopars();
  void RefineIsopars();
  void MergeCloseIsopars();
  void RemoveUselessIsopars(bool keepGridLines);
  void MarkWholeGrid();
  void LayGivenIsopars(std::span<const double> parameters, std::span<const MekMathSetOfPointsND* const> pointSets,
                       bool asGrid);
  bool SuitsExternalDiscretizer() const;

  bool IsTooFarFrom(const MekMathPoint& point, double tolerance) const;
  bool LacksNormal() const;
  const MekTessSurfaceZone* CreateUniformZone();
  MekTessPointOnSurface* PlacePoint(const MekSurParam& param, const MekMathVector& normal,
                                    MekTessPointOnSurface* previous, MekTessPointOnSurface* next, bool temporary,
                                    MekMathPoint* point, const MekTessSurfaceZone* zone, const MekSurEvalLocal* local);

  MekTessBodySampler* _BodySampler = nullptr;
  const MekTessSamplerData* _SamplerData = nullptr;
  MekTessMemoryManager* _Arena = nullptr;
  const MekSurParamReference* _Reference = nullptr;
  MekTessSurfaceCriterion* _Criterion = nullptr;
  MekTessIsoparManager* _Manager = nullptr;
  MekSurEvalLocal _Local;  // The last evaluation of CreatePoint.

  MekTessIsoLine* _FirstIsopar = nullptr;
  MekTessIsoLine* _LastIsopar = nullptr;
  int _CountIsopars = 0;
  int _MaxIsopars = 0;
  int _MaxPointsByIsopar = 0;
  MekIsoParameter _Direction = MekIsoParamU;
  MekIsoParameter _OtherDirection = MekIsoParamV;
  bool _HasLimits = false;
  bool _ByPassCalIso = false;
};

using MekListPtrMekTessSurface = MekListPtr<MekTessSurface>;
