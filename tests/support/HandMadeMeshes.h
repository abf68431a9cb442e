#pragma once

// Hand-made mesher results for the exact cases of the face stores: point iterators, strips, fans and isolated
// triangles as lists of point numbers.

#include <algorithm>
#include <array>
#include <utility>
#include <vector>

#include "platform/math/MekMathVector.h"
#include "platform/model/MekRIXTessIterators.h"
#include "platform/system/MekTemporaryArray.h"

namespace handmade {

// Points with a position, a UV and a normal.
class Points final : public MekRIXTessPointIter {
 public:
  // Point k has the normal (k / 100, 0, 1), so that a normal taken from another point shows.
  explicit Points(int count) {
    for (int k = 0; k < count; ++k) {
      _Rows.push_back({1.0 * k, 2.0 * k, 0.5, 0.1 * k, 0.2 * k});
      _Normals.emplace_back(0.01 * k, 0, 1);
    }
  }
  int GetNbPoint() const override { return static_cast<int>(_Rows.size()); }
  int GetPointNu() const override { return IsExhausted() ? 0 : _At; }
  const double* GetPointXyz() const override { return IsExhausted() ? nullptr : _Rows[_At].data(); }
  const double* GetPointUv() const override { return IsExhausted() ? nullptr : _Rows[_At].data() + 3; }
  bool GetPointNor(const MekMathVector*& normal) const override {
    normal = IsExhausted() ? nullptr : &_Normals[static_cast<std::size_t>(_At)];
    return normal != nullptr;
  }
  void GetPointXyzAll(float positions[][3]) const override {
    for (std::size_t k = 0; k < _Rows.size(); ++k)
      for (int a = 0; a < 3; ++a) positions[k][a] = static_cast<float>(_Rows[k][a]);
  }
  void GetPointNorAll(float normals[][3]) const override {
    for (std::size_t k = 0; k < _Rows.size(); ++k)
      for (int a = 0; a < 3; ++a) normals[k][a] = static_cast<float>(_Normals[k][a]);
  }
  void GetPointUvAll(float parameters[][2]) const override {
    for (std::size_t k = 0; k < _Rows.size(); ++k) parameters[k][0] = parameters[k][1] = 0;
  }
  void GoToNext() override { ++_At; }
  void Reset() override { _At = 0; }
  bool IsExhausted() const override { return _At >= GetNbPoint(); }

 private:
  std::vector<std::array<double, 5>> _Rows;
  std::vector<MekMathVector> _Normals;
  int _At = 0;
};

struct Runs {
  std::vector<std::vector<int>> runs;
  int Count(int& total) const {
    total = 0;
    for (const auto& run : runs) total += static_cast<int>(run.size());
    return static_cast<int>(runs.size());
  }
  void All(int* counts, int* numbers) const {
    for (const auto& run : runs) {
      *counts++ = static_cast<int>(run.size());
      numbers = std::copy(run.begin(), run.end(), numbers);
    }
  }
};

// The walk that the stores never use: they read all runs at once.
template <class Base>
class RunsIter : public Base {
 public:
  explicit RunsIter(Runs runs) : _Runs(std::move(runs)) {}
  void GoToNext() override {}
  void Reset() override {}
  bool IsExhausted() const override { return true; }

 protected:
  Runs _Runs;
};

class Strips final : public RunsIter<MekRIXTessStripeIter> {
 public:
  using RunsIter::RunsIter;
  int GetNbStri(int& total) const override { return _Runs.Count(total); }
  int GetStriNbPts() const override { return 0; }
  void GetStriNuPts(int*) const override {}
  void GetStriAllNuPts(int* counts, int* numbers) const override { _Runs.All(counts, numbers); }
};

class Fans final : public RunsIter<MekRIXTessFanIter> {
 public:
  using RunsIter::RunsIter;
  int GetNbFan(int& total) const override { return _Runs.Count(total); }
  int GetFanNbPts() const override { return 0; }
  void GetFanNuPts(int*) const override {}
  void GetFanAllNuPts(int* counts, int* numbers) const override { _Runs.All(counts, numbers); }
};

class Triangles final : public MekRIXTessTrianIter {
 public:
  explicit Triangles(std::vector<std::array<int, 3>> triangles) : _Triangles(std::move(triangles)) {}
  int GetNbTrian() const override { return static_cast<int>(_Triangles.size()); }
  void GetTrianNuPts(int[3]) const override {}
  void GetTrianAllNuPts(int numbers[][3]) const override {
    for (std::size_t t = 0; t < _Triangles.size(); ++t) std::copy_n(_Triangles[t].begin(), 3, numbers[t]);
  }
  void GoToNext() override {}
  void Reset() override {}
  bool IsExhausted() const override { return true; }

 private:
  std::vector<std::array<int, 3>> _Triangles;
};

struct Mesh {
  int points = 12;
  Runs strips, fans;
  std::vector<std::array<int, 3>> triangles;
};

// Calls with n = 1, 2, ... until a call runs whole; answers how many calls failed. Each call makes its inputs, sets
// the n-th platform allocation from then on to fail, and answers whether the failure was reached.
template <class Call>
int ForEveryFailure(Call call) {
  for (long n = 1;; ++n)
    if (!call(n)) return static_cast<int>(n - 1);
}

// Whether the failure set earlier was reached; no later request fails.
inline bool FailureReached() { return MekFailAllocation(0) == 0; }

}  // namespace handmade
