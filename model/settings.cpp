#include "model/settings.h"

#include "model/world.h"

namespace model {

void SetStartupDefaults(SimOptions& o) {
  o.FieldWidth = 16000;
  o.FieldHeight = 12000;
  o.MaxPop = 100;
  o.MinVeg = 50;
  o.VegNrg = 100;
  o.DisableTies = kFalse;
  o.ExchangeFraction = 1.0f;
  o.ExchangeFixedNrg = 200;
  o.ExchangeProp = kTrue;
  o.Brownian = 0.5f;
  o.BangEfficiency = 0.66f;
  o.RepopCooldown = 10;
  o.RepopAmount = 10;
  o.MaxVel = 60.0f;
  o.WasteThreshold = -1;
  o.ChartInterval = 200;
  o.Elasticity = 0.0f;
  o.FluidSolid = 2;
  o.CostPreset = 2;
  o.DontDecayNrgShots = kFalse;
  o.SunUp = kFalse;
  o.SunUpThreshold = 500000;
  o.SunDown = kFalse;
  o.SunDownThreshold = 1000000;
  o.StripMutations = kFalse;
  o.DeleteOldFiles = kFalse;
  o.FixBotRadius = kFalse;
  o.ThresholdMode = 0;
  o.DayCounter = 0;
  o.Daytime = kTrue;
  o.VerticalDrift = kFalse;
  o.HorizontalDrift = kFalse;
  o.ShapesSeeThrough = kFalse;
  o.Costs[DynamicCostSensitivity] = 50.0f;
}

// Plain member-wise copies: every text is a std::string and every table a std::array, so the
// two records share nothing afterwards.
void CopyWorkingToLive(World& w) { w.SimOpts = w.TmpOtps; }

void CopyLiveToWorking(World& w) { w.TmpOtps = w.SimOpts; }

}  // namespace model
