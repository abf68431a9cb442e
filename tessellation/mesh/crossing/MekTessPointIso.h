#pragma once

#include "platform/geometry/MekIsoParameter.h"
#include "tessellation/mesh/MekTessTypes.h"

class MekSurface;
class MekTessBarre;
class MekTessContour;
class MekTessPoint;
class MekTessPointOnSurface;

// One point of an iso line in the solver's list: a crossing with a contour, or a sample between two crossings.
class MekTessPointIso {
 public:
  // Indexes of the links, of the list's ends (the one a walk starts from), and of the per-side bars and flags.
  static constexpr int kNext = 0;
  static constexpr int kPrevious = 1;

  // Keeps only the links.
  void InitClass(MekTessPoint* point, MekTessTypes::TypePointIso type, MekIsoParameter direction,
                 MekTessPointOnSurface* sample, const double uv[2], MekTessContour* contour);

  const double* GetUv() const { return _Uv; }
  void GetUv(double uv[2]) const {
    uv[0] = _Uv[0];
    uv[1] = _Uv[1];
  }
  MekTessPoint* GetPoint() const { return _Point; }
  void SetPoint(MekTessPoint* point) { _Point = point; }
  MekTessPointOnSurface* GetPointOnSurf() const { return _Sample; }
  MekTessContour* GetContour() const { return _Contour; }
  MekTessTypes::TypePointIso GetType() const { return _Type; }
  void SetTypePoint(MekTessTypes::TypePointIso type) { _Type = type; }
  MekIsoParameter GetIsoparDir() const { return _Direction; }

  MekTessBarre* GetBarreCont(int side) const { return _ContourBars[side]; }
  void SetBarreCont(int side, MekTessBarre* bar) { _ContourBars[side] = bar; }
  MekTessBarre* GetBarreIso(int side) const { return _IsoBars[side]; }
  void SetBarreIso(int side, MekTessBarre* bar) { _IsoBars[side] = bar; }
  MekTessPointIso* GetPointIsoNP(int link) const { return _Links[link]; }
  void SetPointIsoNP(int link, MekTessPointIso* point) { _Links[link] = point; }

  // The solver keeps the sense of a crossing in flag 0 until it is paired; a cut then uses one flag for each side.
  int GetFlagCal(int side) const { return _Flags[side]; }
  void SetFlagCal(int side, int flag) { _Flags[side] = static_cast<short>(flag); }

  // Where ProjectionXyzYN puts a crossing. The modes from kOnEdge on fall back to kOnChord, and say so.
  enum ProjectionMode { kOnSurface = 0, kOnChord = 1, kOnEdge = 2, kOnEdgeAtU = 3, kOnEdgeAtV = 4 };
  enum ProjectionResult { kProjected = 0, kAtBarStart = 1, kAtBarEnd = 2, kProjectionFailed = 3, kFellBackToChord = 4 };
  // Computes the position of a crossing on its first contour bar. On an edge, `uv` and `w` are recomputed too.
  ProjectionResult ProjectionXyzYN(const MekSurface* surface, int& mode, double xyz[3], double uv[2], double& w,
                                   bool tight);

  // What the last projection found. The distance is that from the surface to the chord, or negative without one.
  static constexpr double kNotMeasured = -1;
  static constexpr double kOffChord = -2;
  double GetDistXyz2() const { return _SquareDistance; }
  double GetW() const { return _W; }
  int GetYN() const { return _Mode; }
  int GetIerPxyn() const { return _Result; }
  bool TightProjectionDone() const { return _Tight; }

  // Takes the markers of a cut off the mesh points of `count` records, from this one along the previous links.
  void MajTypePoint(int count);
  // Unlinks the record from the list with these two ends; no count changes.
  void RemoveOfListe(MekTessPointIso* ends[2]);

 private:
  ProjectionResult ProjectOnEdge(MekTessBarre& edgeBar, int& mode, double xyz[3], double uv[2], double& w, bool tight);
  ProjectionResult ProjectOnChord(ProjectionResult soFar, double xyz[3]);

  double _Uv[2] = {};
  double _W = 0;
  double _SquareDistance = kNotMeasured;
  MekTessPoint* _Point = nullptr;
  MekTessPointOnSurface* _Sample = nullptr;
  MekTessContour* _Contour = nullptr;
  MekTessBarre* _ContourBars[2] = {};
  MekTessBarre* _IsoBars[2] = {};
  MekTessPointIso* _Links[2] = {};
  MekTessTypes::TypePointIso _Type = MekTessTypes::PointIsoUnset;
  MekIsoParameter _Direction = MekIsoParamU;
  short _Flags[2] = {};
  short _Mode = 0;
  short _Result = 0;
  bool _Tight = false;
};
