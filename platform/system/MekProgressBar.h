#pragma once

// The modeller's progress report. SetProgress answers 0 when the user asks to stop, non-zero to go on; the base goes
// on always.
class MekProgressBar {
 public:
  virtual ~MekProgressBar() = default;
  virtual int SetProgress(double /*done*/, double /*total*/, int /*step*/, const char* /*message*/) { return 1; }
};
