#pragma once

#include <array>

#include "tessellation/sampling/MekTessSurfaceZone.h"

class MekMathVector;
class MekMathVector2D;
class MekTessSettings;
class MekTessToleranceSet;

// The limits of one discretisation (sag, angle, step, point counts) in the forms that the criteria compare with, and
// the local estimates of how far one may move on a curve or a surface before reaching one of them.
// 1-D limits are for edges and curves, 2-D limits for surfaces.
class MekTessSamplerData {
 public:
  // What the quadratic form given to EvaluateBox measures, which decides how it is scaled.
  enum BoxMode { kLengthForm = 1, kAngleForm = 2 };
  static constexpr double kKeepStep = -1.0;

  MekTessSamplerData(const MekTessSettings& settings, const MekTessToleranceSet& tolerances);

  // A copy for a refinement pass, with the 1-D sags (and on request the 2-D sags) multiplied by sagFactor.
  // A negative step keeps the source's; any other becomes the active step.
  MekTessSamplerData(const MekTessSamplerData& source, double sagFactor, double step, bool scaleSag2D);

  // The parameter move allowed from a point of a curve with these first and second derivatives.
  double EvaluateMove(const MekMathVector& first, const MekMathVector& second) const;
  // The same for a plane curve against the 2-D sag, without step or adaptive mode.
  double EvaluateMove2D(const MekMathVector2D& first, const MekMathVector2D& second) const;

  // Where to split the interval between two parameters, given the move allowed at each.
  double EvaluatePosition(double start, double end, double startMove, double endMove) const;

  // Finds the steps (du, dv) that keep A du² + 2B du dv + G dv² within bound, given {A, B, G}, and narrows the
  // zone to them (or widens it, without takeMinimum).
  void EvaluateBox(const std::array<double, 3>& coefficients, double bound, MekTessSurfaceZone& zone, int mode,
                   bool takeMinimum) const;

  // Each sag comes as itself, times 8 ("Data"), as the bound on a tangent's offset from a chord, and that squared.
  double Sag1D() const { return _Sag1D.value; }
  double Sag1DData() const { return _Sag1D.data; }
  double Sag1DEstimationData() const { return _Sag1D.estimation; }
  double Sag1DSquareEstimation() const { return _Sag1D.squareEstimation; }
  double Sag2D() const { return _Sag2D.value; }
  double Sag2DData() const { return _Sag2D.data; }
  double Sag2DEstimationData() const { return _Sag2D.estimation; }
  double Sag2DSquareEstimation() const { return _Sag2D.squareEstimation; }

  // The sags below which the angle no longer asks for points; 0 when there is no such floor.
  double Sag1DMin() const { return _Sag1DMin.value; }
  double Sag1DMinData() const { return _Sag1DMin.data; }
  double Sag1DMinEstimationData() const { return _Sag1DMin.estimation; }
  double Sag1DMinSquareEstimation() const { return _Sag1DMin.squareEstimation; }
  double Sag2DMin() const { return _Sag2DMin.value; }
  double Sag2DMinData() const { return _Sag2DMin.data; }
  double Sag2DMinEstimationData() const { return _Sag2DMin.estimation; }
  double Sag2DMinSquareEstimation() const { return _Sag2DMin.squareEstimation; }

  // Each angle comes in radians, as 1 - cos ("Data"), as cos ("Dot"), as |tan| and as |1 / tan|.
  double Angle() const { return _Angle.value; }
  double AngleData() const { return _Angle.data; }
  double AngleDotData() const { return _Angle.cosine; }
  double AngleTangentData() const { return _Angle.tangent; }
  double InvTangentAngle() const { return _Angle.inverseTangent; }
  double AngleMax() const { return _AngleMax.value; }
  double AngleDataMax() const { return _AngleMax.data; }
  double AngleDotDataMax() const { return _AngleMax.cosine; }
  double AngleTangentDataMax() const { return _AngleMax.tangent; }
  double InvTangentAngleMax() const { return _AngleMax.inverseTangent; }

  // Without a step, all three lengths are the value that stands for no limit.
  bool IsStepActive() const { return _StepActive; }
  double Step() const { return _Step; }
  double SquareStep() const { return _SquareStep; }
  double StepData() const { return _SquareStep; }

  double EpsilonUV() const { return _EpsilonUV; }
  double Scale() const { return _Scale; }
  double ApproximateResolution() const { return _ApproximateResolution; }
  int MaxRecursionsOnCurve() const { return _MaxRecursionsOnCurve; }
  int MaxRecursionsOnSurface() const { return _MaxRecursionsOnSurface; }
  int MaxPtsUOnSurface() const { return _MaxPtsUOnSurface; }
  int MaxPtsVOnSurface() const { return _MaxPtsVOnSurface; }
  int NbPtsInitU() const { return _NbPtsInitU; }
  int NbPtsInitV() const { return _NbPtsInitV; }
  short IsoparExtremityMode() const { return _IsoparExtremityMode; }
  bool Wysiwyg() const { return _Wysiwyg; }

  // Leaves the minimum sag and the approximate resolution as they are.
  void ChangeSag1d(double sag) { _Sag1D = SagForms(sag); }
  void SetScale(double scale) { _Scale = scale; }
  void SetStepActive(bool active) { _StepActive = active; }
  void SetIsoparExtremityMode(short mode) { _IsoparExtremityMode = mode; }
  void SetMaxRecursionsOnCurve(int depth) { _MaxRecursionsOnCurve = depth; }
  void SetMaxRecursionsOnSurface(int depth) { _MaxRecursionsOnSurface = depth; }

 private:
  struct SagForms {
    explicit SagForms(double sag = 0.0);
    double value, data, estimation, squareEstimation;
  };
  struct AngleForms {
    AngleForms() = default;
    explicit AngleForms(double angle);
    double value, data, cosine, tangent, inverseTangent;
  };
  static constexpr int kDefaultMaxRecursions = 9;

  void ReadSags(const MekTessSettings& settings);
  void ActivateStep(double step);

  SagForms _Sag1D, _Sag2D, _Sag1DMin, _Sag2DMin;
  AngleForms _Angle, _AngleMax;
  double _Step, _SquareStep;
  double _EpsilonUV;
  double _Scale = 1.0;
  double _ApproximateResolution;
  int _MaxRecursionsOnCurve = kDefaultMaxRecursions;
  int _MaxRecursionsOnSurface = kDefaultMaxRecursions;
  int _MaxPtsUOnSurface, _MaxPtsVOnSurface;
  int _NbPtsInitU = 2, _NbPtsInitV = 2;
  short _IsoparExtremityMode = 0;
  bool _StepActive = false;
  bool _Wysiwyg;
};
