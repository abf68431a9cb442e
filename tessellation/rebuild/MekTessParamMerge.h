#pragma once

#include <span>
#include <vector>

#include "platform/system/MekList.h"
#include "platform/system/MekPolyIntDoublyLinkedList.h"
#include "platform/system/MekStatus.h"

class MekCell;
class MekEdge;

// What the merge and the rebuild's walk know of one use of an edge by a face: its normalised parameters (ascending,
// snapped in place by the merge; null when the use has none) and the number of face-mesh vertices that the rebuild
// walks along it.
struct MekTessMergeUse {
  double* _Params = nullptr;
  unsigned _NbParams = 0;
  unsigned _NbVertices = 0;
};

// The texts a family prints when a use runs past the edge's plain list: after a snap onto its last entry (null for
// silence) and while looking for a parameter beyond it.
struct MekTessMergeMessages {
  const char* _BeyondList = nullptr;
  const char* _NotFound = nullptr;
};

// The merge of the parameter lists of an edge's uses into one ascending list, shared by both families' working data
// and builders. The list starts as the edge's own parameters; the first insertion moves it into the workspace (values
// in insertion order, 1-based, and an order list of their numbers), which the family then writes back into its edge.
class MekTessParamMerge {
 public:
  // The tolerances of the edge's factory, or the default ones without a factory.
  static void Tolerances(const MekEdge* edge, double& relative, double& allowance);

  MekTessParamMerge(std::span<const double> own, double relative, double allowance,
                    const MekTessMergeMessages& messages, MekRawColldouble& values, MekPolyIntDoublyLinkedList& order);

  // Walks one use's parameters against the list, snapping those within the threshold onto their entry and inserting
  // the missing ones; true when the use inserted something.
  bool Walk(double* params, unsigned count);

  unsigned GetCount() const { return _Count; }
  int GetInserted() const { return _Inserted; }
  // Whether the list lives in the workspace, which happens at the first insertion.
  bool IsListed() const { return _Listed; }
  const MekRawColldouble& GetValues() const { return _Values; }
  const MekPolyIntDoublyLinkedList& GetOrder() const { return _Order; }
  // The merged parameters, ascending; the second form writes them into an array kept by the caller.
  std::vector<double> GetMerged() const;
  void GetMerged(std::vector<double>& merged) const;

  // The delta vertices that the rebuild's walk inserts on a use of the merged list: E_FAIL, with 0, for a use with
  // more parameters than the list.
  static MekStatus CountSplits(std::span<const double> merged, int sense, const MekTessMergeUse& use, unsigned& splits);

  // Both families' use of the merge on one edge: every use of `uses` walked in turn, its face moved to the end of the
  // edge's delta cells when it inserted something. Each use comes with the family's face record, null without one.
  template <class Edge, class FaceRecord>
  void WalkUses(Edge& edge, std::span<const std::pair<MekTessMergeUse, FaceRecord*>> uses) {
    for (const auto& [use, face] : uses)
      if (use._Params && Walk(use._Params, use._NbParams) && face && face->GetFace())
        edge.AddDeltaCell(face->GetFace());
  }

  // Adds each use's delta vertices to its face's split count; E_FAIL when a use has more parameters than the list,
  // which adds nothing for that use.
  template <class FaceRecord>
  static MekStatus AddSplits(std::span<const double> merged, int sense,
                             std::span<const std::pair<MekTessMergeUse, FaceRecord*>> uses) {
    MekStatus status = S_OK;
    for (const auto& [use, face] : uses) {
      if (!face) continue;
      unsigned splits = 0;
      if (MekFailed(CountSplits(merged, sense, use, splits))) status = E_FAIL;
      face->SetNbSplits(face->GetNbSplits() + splits);
    }
    return status;
  }

 private:
  void StartWalk();
  bool AtEnd() const { return _Listed ? _Element == 0 : _Position >= _Own.size(); }
  double Current() const;
  void Advance();
  void Insert(double value);

  std::span<const double> _Own;
  double _Relative;
  double _Allowance;
  MekTessMergeMessages _Messages;
  MekRawColldouble& _Values;
  MekPolyIntDoublyLinkedList& _Order;
  unsigned _Count;
  int _Inserted = 0;
  bool _Listed = false;
  std::size_t _Position = 0;
  int _Element = 0;
};

// The rebuild's walk along one use, shared by both families: the merged points in the edge's storage order, each
// either a point of the use (the next of its vertex list) or a delta that the face must insert. A use parameter equal
// to the merged value is the same point, since the merge snapped it. The walk ends when the use's points run out.
class MekTessUseWalk {
 public:
  // `merged` ascending; the walk runs over it forwards for sense 1, backwards otherwise.
  MekTessUseWalk(std::span<const double> merged, int sense, const MekTessMergeUse& use);

  // Moves to the next merged point; false when the walk is over.
  bool Next();
  // The place of the current point along the walk, from 0, and its merged value.
  unsigned GetIndex() const { return _Index; }
  double GetValue() const { return _Value; }
  bool IsDelta() const { return _Delta; }
  // For a point of the use: its place in the use's vertex list, from 0.
  unsigned GetPoint() const { return _Point; }
  // For a delta: the place of the use's next point, which ends the bar that the delta splits.
  unsigned GetNextPoint() const { return _NextPoint; }
  // Whether the use has every merged point, so that its vertex list is taken as it is.
  bool IsComplete() const;

 private:
  std::span<const double> _Merged;
  int _Sense;
  MekTessMergeUse _Use;
  unsigned _Index = 0;
  unsigned _Next = 0;
  unsigned _Point = 0;
  unsigned _NextPoint = 0;
  unsigned _NextParam = 0;
  double _Value = 0.0;
  bool _Delta = false;
};
