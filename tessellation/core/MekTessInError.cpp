/*
 * Builds a MekTessInError from a message key and numbers turned into text, and throws it with the
 * caller's location.
 */
#include "tessellation/core/MekTessInError.h"

#include <string>
#include <utility>
#include <vector>

void ThrowTessError(const char* key, std::initializer_list<double> parameters, std::source_location where) {
  std::vector<std::string> texts;
  for (const double parameter : parameters) texts.push_back(MekBuildFromNum(parameter, "%g"));
  MekTessInError error(key, MekTessInError::kCatalog);
  error.SetNLSParameters(std::move(texts));
  MekError::Throw(std::move(error), where);
}

// `where` is handed on explicitly, since the default argument would record this line instead of
// the caller's.
void ThrowInternalError(std::source_location where) { ThrowTessError(MekTessInError::kInternalError, {}, where); }
