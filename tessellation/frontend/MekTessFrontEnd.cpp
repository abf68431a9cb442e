/*
 * Owns the implementation behind every front end and forwards the step and the run to it.
 * Reconfigure puts a new one in its place, so a step or input given earlier is lost.
 */
#include "tessellation/frontend/MekTessFrontEnd.h"

#include "tessellation/frontend/MekTessellatorImplementation.h"

MekTessFrontEnd::MekTessFrontEnd(double sag, double angle, const char* caller)
    : _Implementation(std::make_unique<MekTessellatorImplementation>(sag, MekMathInfinite, angle, caller, nullptr)) {}

// Defined here because the unique_ptr needs the complete type to delete it, and the header only
// declares that type.
MekTessFrontEnd::~MekTessFrontEnd() = default;

bool MekTessFrontEnd::Reconfigure(MekSoftwareConfiguration* configuration, double sag, double angle) {
  if (!configuration) return false;
  // First, because the end of any operator clears the configuration that the next one registers.
  _Implementation.reset();
  _Implementation = std::make_unique<MekTessellatorImplementation>(sag, MekMathInfinite, angle, nullptr, configuration);
  return true;
}

void MekTessFrontEnd::SetStep(double step) { _Implementation->SetStep(step); }

void MekTessFrontEnd::Run() { _Implementation->Run(); }
