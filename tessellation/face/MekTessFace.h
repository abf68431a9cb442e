#pragma once

class MekTessFace {
 public:
  // --- Set-up, state and element factories ---

  // --- The pipeline and its results ---

  // --- The boundary domain ---

  // --- Cells and inner contours ---

  // --- Crossings of boundary polylines ---

  // --- Points on edges ---

  // --- Clean-up ---

  // --- Flips, fans and strips ---

  // --- Sag-driven remeshing ---

 private:
};
