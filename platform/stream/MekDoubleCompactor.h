#pragma once

#include <vector>

#include "platform/stream/MekFixedPoint64.h"

class MekMathStream;

// Writes doubles relative to a predicted reference, losslessly: each value takes 8 bytes, its bits exclusive-or the
// reference's, so that an exact prediction stores eight zero bytes. A compactor writes or reads, never both.
//
// The mode, precision and last arguments are the modeller's tuning of its coding and change nothing here; each call's
// arguments are recorded on the calling thread, for tests.
class MekDoubleCompactor {
 public:
  enum Direction { kWrite, kRead };

  struct Call {
    double reference;
    int mode;
    int precision;
    int last;
  };

  MekDoubleCompactor(MekMathStream& stream, Direction direction);

  void WriteDoubleWithRef(double value, const MekFixedPoint64::Number& reference, int mode, int precision, int last);
  // False, and the value as it was, when the bytes run out or the stream has failed.
  bool ReadDoubleWithRef(const MekFixedPoint64::Number& reference, int mode, int precision, double& value);
  // Ends the writing; nothing is held back, so nothing more is written.
  void EndWrite();

  static const std::vector<Call>& GetRecordedCalls();
  static void ClearRecordedCalls();

 private:
  MekMathStream& _Stream;
  Direction _Direction;
};
