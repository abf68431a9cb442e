#pragma once

#include "tessellation/mesh/MekTessTypes.h"

class MekTessAssCont;
class MekTessContour;
class MekTessFace;
class MekTessPoint;

// A point's number as callers see it, counting from 0. A missing point is reported, and so is a number beyond the
// points of the face, if one is given.
int DeliveredNumber(const MekTessPoint* point, const MekTessFace* face);

// The face if it has a mesh, else null.
const MekTessFace* IfMeshed(const MekTessFace* face);

// Writes the delivered numbers of points. Without an array it only counts.
class PointNumberWriter {
 public:
  PointNumberWriter(const MekTessFace* face, int* numbers) : _Face(face), _Numbers(numbers) {}

  void Add(const MekTessPoint* point) {
    if (_Numbers) _Numbers[_Count] = DeliveredNumber(point, _Face);
    ++_Count;
  }
  // For points that need not be looked up, as there is no array.
  void Skip(int count) { _Count += count; }
  bool OnlyCounts() const { return !_Numbers; }
  int Count() const { return _Count; }

 private:
  const MekTessFace* _Face;
  int* _Numbers;
  int _Count = 0;
};

// The strips, the fans, the polygons, the triangles or the iso lines of a face, each as a sequence of point numbers,
// read in place from the face's contours. The face iterators are made of it.
class PointSequences {
 public:
  struct Kind {
    bool (*isInGroup)(MekTessTypes::TypeAssCont type);
    // Whether a sequence can start at a contour, which may be null. If not, the group has no more of them.
    bool (*startsAt)(const MekTessContour* contour);
    // Writes the sequence that starts at a contour, and answers the contour after its last.
    const MekTessContour* (*write)(const MekTessContour& start, PointNumberWriter& writer);
  };

  static const Kind kStrips, kFans, kPolygons, kTriangles, kIsoLines;

  explicit PointSequences(const Kind& kind) : _Kind(&kind) {}

  // A null face, or one without mesh, has no sequences.
  void Bind(const MekTessFace* face);
  int Count() const { return _Count; }
  int Count(int& totalPoints) const {
    totalPoints = _TotalPoints;
    return _Count;
  }
  // `counts` may be null.
  void WriteAll(int* counts, int* numbers) const;

  // The first contour of the current sequence; null after the last.
  const MekTessContour* Current() const { return _Start; }
  // Answers the number of points; `numbers` may be null.
  int WriteCurrent(int* numbers) const;
  void GoToNext();
  void Reset();

 private:
  void EnterGroupFrom(const MekTessAssCont* group);
  int WriteAndAdvance(int* numbers);

  const Kind* _Kind;
  const MekTessFace* _Face = nullptr;
  const MekTessAssCont* _Group = nullptr;
  const MekTessContour* _Start = nullptr;
  int _Count = 0;
  int _TotalPoints = 0;
};

// What the iterators over point sequences have in common. They read the mesh in place, and are valid until the next
// run of the operator that made it. A new one is empty.
template <class Interface>
class PointSequenceIter : public Interface {
 public:
  // A null face, or one without mesh, leaves the iterator empty.
  void Initialize(const MekTessFace* face) { _Sequences.Bind(face); }

  void GoToNext() override { _Sequences.GoToNext(); }
  void Reset() override { _Sequences.Reset(); }
  bool IsExhausted() const override { return !_Sequences.Current(); }

 protected:
  explicit PointSequenceIter(const PointSequences::Kind& kind) : _Sequences(kind) {}

  PointSequences _Sequences;
};
