// Settings record, species table and the cost table.
//
// One `SimOptions` record holds every setting of a simulation. The world keeps two of them:
// `SimOpts`, in force, and `TmpOtps`, the working copy edited by the dialogs and held by the
// settings files. They exchange values only through whole-record copies.
//
// Field order and widths are the stored ones; booleans are 16-bit (-1 true, 0 false); texts are
// bytes in the Windows-1252 code page, never decoded here. A default-constructed record holds
// zeros, False and empty texts, as both records do when the program starts.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "model/records.h"

namespace model {

struct World;

constexpr int kSpeciesSlots = 77;  // species table slots 0..76
constexpr int kSkinPoints = 14;    // skin elements 0..13
constexpr int kCostEntries = 71;   // cost table entries 0..70

// Names of the cost table entries. Entries 8, 10..19, 34..50 and 62..70 have no meaning: they
// are stored, copied and saved like the rest.
enum CostIndex : int {
  NumberCost = 0,
  StarNumberCost = 1,
  BasicCommandCost = 2,
  AdvancedCommandCost = 3,
  BitwiseCommandCost = 4,
  ConditionCost = 5,
  LogicCost = 6,
  StoresCost = 7,
  FlowCommandCost = 9,
  MovementCost = 20,
  RotationCost = 21,
  TieFormationCost = 22,
  ShotFormationCost = 23,
  DnaUpkeepCost = 24,
  DnaCopyCost = 25,
  VenomCost = 26,
  PoisonCost = 27,
  SlimeCost = 28,
  ShellCost = 29,
  BodyUpkeepCost = 30,
  AgeCost = 31,
  AgeCostStart = 32,
  AgeCostIncrease = 33,
  AgeCostLog = 51,
  BotNoCostThreshold = 52,
  DynamicCostTargetPopulation = 53,
  CostX = 54,
  DynamicCostSensitivity = 55,
  DynamicCosts = 56,
  DynamicCostsRangeU = 57,
  DynamicCostsRangeL = 58,
  CostReinstate = 59,
  LinearAgeCost = 60,
  DynamicCostsIncludePlants = 61,
};

// An object reference that nothing ever sets: it carries no state, so copies of the record that
// holds it share nothing.
struct ReservedObjectRef {};

// One species; also the record of league entries, challengers and species reported by other
// simulations.
struct SpeciesRecord {
  std::array<int16_t, kSkinPoints> Skin{};  // pairs (distance, angle in 1/100 rad)
  std::string Path;         // folder of the species' file; "&#" = program folder
  std::string Name;         // DNA file name with extension; also Robot.FName of its robots
  int16_t StartNrg = 0;
  Bool16 Veg = kFalse;
  Bool16 Fixed = kFalse;
  int32_t Color = 0;        // red in the low byte, then green, then blue
  int16_t ColorIndex = 0;
  float PosTop = 0.0f;      // placement area, fractions 0..1 of the field
  float PosLeft = 0.0f;
  float PosBottom = 0.0f;
  float PosRight = 0.0f;
  int16_t Qty = 0;
  std::string Comment;      // leading comment lines of the species' file
  std::string Description;  // league entries only
  MutationRates Mutables;
  Bool16 DisableVision = kFalse;
  Bool16 DisableDNA = kFalse;
  Bool16 DisableMovementSysvars = kFalse;
  Bool16 DisableReproduction = kFalse;
  Bool16 VirusImmune = kFalse;
  int16_t Population = 0;
  int16_t SubSpeciesCounter = 0;
  Bool16 Native = kFalse;
  ReservedObjectRef ReservedObject;
};

struct SimOptions {
  std::string ReservedText;
  int32_t TotalCycles = 0;
  float CyclesPerSec = 0.0f;
  int32_t TimeRunning = 0;
  int32_t TotalBorn = 0;
  int16_t SpeciesCount = 0;  // used slots of Specie, 0..77
  std::array<SpeciesRecord, kSpeciesSlots> Specie{};
  int16_t FieldSize = 0;
  int32_t FieldWidth = 0;
  int32_t FieldHeight = 0;
  int16_t MaxPop = 0;
  int16_t MinVeg = 0;
  Bool16 KillDistVegs = kFalse;
  Bool16 ReservedFlag = kFalse;
  Bool16 DisableTies = kFalse;
  int16_t PopLimitMode = 0;
  Bool16 Toroid = kFalse;
  Bool16 TopDown = kFalse;
  Bool16 RightLeft = kFalse;
  std::string AutoSimPath;
  int16_t AutoSimMinutes = 0;
  std::string AutoRobPath;
  int16_t AutoRobMinutes = 0;
  float MutMultiplier = 0.0f;
  Bool16 MutOscill = kFalse;
  int32_t CyclesHi = 0;
  int32_t CyclesLo = 0;
  std::string DBName;
  Bool16 DBEnable = kFalse;
  Bool16 DBExcludeVegs = kFalse;
  int16_t ReservedInt = 0;
  Bool16 F1Conditions = kFalse;
  Bool16 LeagueOnStart = kFalse;
  Bool16 RestartSim = kFalse;
  Bool16 UseUserSeed = kFalse;
  int32_t UserSeedValue = 0;
  int32_t VegNrg = 0;
  Bool16 ZeroMomentum = kFalse;
  float AcSetting = 0.0f;
  std::array<float, kCostEntries> Costs{};  // indexed by CostIndex
  Bool16 PondMode = kFalse;
  int16_t LightIntensity = 0;
  float Gradient = 0.0f;
  Bool16 DayCycles = kFalse;
  Bool16 Daytime = kFalse;
  int16_t DayPeriod = 0;
  Bool16 CorpseMode = kFalse;
  Bool16 BuoyancyEnabled = kFalse;  // nothing sets it
  float DecaySize = 0.0f;
  int16_t DecayPeriod = 0;
  int16_t DecayType = 0;
  float ExchangeFraction = 0.0f;
  int16_t ExchangeFixedNrg = 0;
  Bool16 ExchangeProp = kFalse;
  float StaticCoef = 0.0f;
  float KineticCoef = 0.0f;
  float ZGravity = 0.0f;
  float YGravity = 0.0f;
  double Density = 0.0;
  double Viscosity = 0.0;
  int8_t FlowType = 0;
  float Brownian = 0.0f;
  float BangEfficiency = 0.0f;
  float SfSetting = 0.0f;
  Bool16 PlanetEaters = kFalse;
  float PlanetEatersG = 0.0f;
  int16_t RepopCooldown = 0;
  int16_t RepopAmount = 0;
  int32_t ReservedLong = 0;  // four bytes nothing reads or writes
  int16_t VegNrgType = 0;
  float BodyNrgDist = 0.0f;
  float MaxVel = 0.0f;
  int16_t WasteThreshold = 0;
  int16_t ChartInterval = 0;
  float Elasticity = 0.0f;
  int16_t FluidSolid = 0;
  int16_t CostPreset = 0;
  Bool16 DontDecayNrgShots = kFalse;
  Bool16 SunUp = kFalse;
  int32_t SunUpThreshold = 0;
  Bool16 SunDown = kFalse;
  int32_t SunDownThreshold = 0;
  int16_t ReservedInt2 = 0;
  Bool16 StripMutations = kFalse;
  Bool16 DeleteOldFiles = kFalse;
  Bool16 FixBotRadius = kFalse;
  int32_t DayCounter = 0;
  int16_t ThresholdMode = 0;
  Bool16 DeleteOldBotFiles = kFalse;
  Bool16 ShapesVisible = kFalse;
  Bool16 VerticalDrift = kFalse;
  Bool16 HorizontalDrift = kFalse;
  Bool16 ShapesSeeThrough = kFalse;
  Bool16 ShapesAbsorbShots = kFalse;
  int16_t DriftRate = 0;
  Bool16 ShapesTransparent = kFalse;
  Bool16 ShapesBlack = kFalse;
  Bool16 EGridEnabled = kFalse;
  int16_t EGridSize = 0;
  float SavedCostX = 0.0f;
  int32_t RobotNumberCounter = 0;
};

// Writes the built-in start-up defaults into `o`; every other field keeps its value (at program
// start: zero, False or empty).
void SetStartupDefaults(SimOptions& o);

// SimOpts becomes a whole copy of TmpOtps (texts, species and cost tables included).
void CopyWorkingToLive(World& w);

// TmpOtps becomes a whole copy of SimOpts.
void CopyLiveToWorking(World& w);

}  // namespace model
