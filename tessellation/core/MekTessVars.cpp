/*
 * Fills the mesher's static switches from the debug environment. Each typed getter asks
 * MekTessDebugGetString and returns its fallback on null; GetVariables passes the current value as
 * that fallback. The instance pointer leads to no data of its own and marks that the reading has
 * been done.
 */
#include "tessellation/core/MekTessVars.h"

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <string_view>

#include "platform/system/MekEnvironment.h"

void MekTessVars::MekTessVars_Init() {
  static MekTessVars instance;
  if (_TessVars) return;
  // The static object outlives MekTessVars_DeleteAtExit, so a later call marks it again and
  // rereads; a variable unset since then keeps the value read earlier, not its default.
  _TessVars = &instance;
  GetVariables();
}

int MekTessVars::MekTessVars_DeleteAtExit() {
  _TessVars = nullptr;
  return 0;
}

void MekTessVars::GetVariables() {
  tessxscalefix01 = GetVarChr("tessxscalefix01", tessxscalefix01);
  tessratiomodelsag = GetVarInt("tessratiomodelsag", tessratiomodelsag);
  tessprotoratio = GetVarDouble("tessprotoratio", tessprotoratio);
  tessprotosagmultiplier = GetVarDouble("tessprotosagmultiplier", tessprotosagmultiplier);
  TessXScaleCells = GetVarInt("TessXScaleCells", TessXScaleCells);
  tess_double = GetVarInt("tess_double", tess_double);
  tess_arrondis = GetVarInt("tess_arrondis", tess_arrondis);
  tess_settings_getdouble = GetVarInt("tess_settings_getdouble", tess_settings_getdouble);
  tess_toltests = GetVarInt("tess_toltests", tess_toltests);
}

const char* MekTessVars::GetVarChr(const char* name, const char* fallback) {
  const char* text = MekTessDebugGetString(name);
  return text ? text : fallback;
}

int MekTessVars::GetVarInt(const char* name, int fallback) {
  const char* text = MekTessDebugGetString(name);
  return text ? std::atoi(text) : fallback;
}

double MekTessVars::GetVarDouble(const char* name, double fallback) {
  const char* text = MekTessDebugGetString(name);
  return text ? std::atof(text) : fallback;
}

void MekTessVars::SplitStringCCS(const char* text, std::vector<std::string>& pieces, const char* separator) {
  if (!text) return;
  const std::string_view gap = separator;
  std::string_view rest = text;
  // An empty separator would be found at once and remove nothing, so the test for it keeps the
  // loop finite. With a comma, "a,,b" gives a, an empty piece and b.
  while (!gap.empty() && rest.find(gap) != rest.npos) {
    pieces.emplace_back(rest.substr(0, rest.find(gap)));
    rest.remove_prefix(pieces.back().size() + gap.size());
  }
  pieces.emplace_back(rest);
}

void MekTessVars::InitializeVariableData(const char* text, int& count, int (&values)[2]) {
  std::vector<std::string> pieces;
  SplitStringCCS(text, pieces, ",");
  count = static_cast<int>(pieces.size());
  // For "16,272615424" the count is 2 and the values become 272615424 and 16; slots without a
  // number stay as they were.
  for (int i = 0; i < std::min<int>(count, std::ssize(values)); ++i)
    values[i] = static_cast<int>(std::strtoul(pieces[count - 1 - i].c_str(), nullptr, 10));
}

int MekTessDebugInit(const char* name, int fallback) { return MekTessVars::GetVarInt(name, fallback); }

const char* MekTessDebugGetString(const char* name) {
  return MekRIXDebugAvailable() ? MekMathDebug::_stringGetEnv(name) : nullptr;
}
