/*
 * Counts a reference down, keeping the result in a local that outlives the delete.
 */
#include "platform/system/MekBaseUnknown.h"

int MekBaseUnknown::Release() const {
  const int left = --_References;
  if (left == 0) delete this;
  return left;
}
