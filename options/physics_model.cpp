/*
 * Turns slider positions, typed fluid numbers and tick boxes into physics fields of the working
 * settings, and back again. A control's handler writes straight into TmpOtps and refreshes the
 * label or box derived from it in the same call. Activate goes the other way: it reads the fields
 * and mostly passes them through those same handlers, so a shown value can be written back
 * rounded. Both directions share the factors in kScales. The explanations come from TopicText and
 * do not depend on the settings.
 */
#include "options/physics_model.h"

#include <charconv>

#include "model/numeric.h"
#include "model/world.h"

namespace options {

namespace {

constexpr const char* kCrLf = "\r\n";

// Each slider's range and the factor between its position and the stored value.
struct SliderScale {
  int max;
  float scale;
};
// Indexed by SliderId, so the rows must keep the enumeration's order. The stored value is position
// / scale: position 25 of Z axis gravity means 2.5, and the friction coefficients end at 150 / 100
// = 1.5.
constexpr std::array<SliderScale, PhysicsModel::kSliders> kScales = {{
    {100, 10.0f},   // Z axis gravity
    {150, 100.0f},  // kinetic coefficient
    {150, 100.0f},  // static coefficient
    {100, 100.0f},  // bang efficiency
    {100, 10.0f},   // Y axis gravity
    {100, 10.0f},   // Brownian motion
}};

}  // namespace

float ReynoldsNumber(double viscosity, double density) {
  // A viscosity of exactly 0 is replaced to avoid dividing by zero: density 1e-6 then gives 1.2e-4
  // / 1e-7 = 1200. The stored viscosity stays 0.
  const double v = viscosity == 0.0 ? 1e-7 : viscosity;
  return ToSingle(density * 120.0 / v);
}

std::string ReynoldsText(float re) {
  char buf[64];
  std::to_chars_result res;
  // Below 10000 the shortest plain decimal is written, so 1200 reads "1200"; from there on two
  // decimals and an exponent, so 12345 reads "1.23E+04". Even the smallest floats in plain
  // decimals fit into 64 characters.
  if (re < 10000.0f) {
    res = std::to_chars(buf, buf + sizeof buf, re, std::chars_format::fixed);
  } else {
    res = std::to_chars(buf, buf + sizeof buf, re, std::chars_format::scientific, 2);
  }
  std::string s(buf, res.ptr);
  for (char& c : s)
    if (c == 'e') c = 'E';
  return s;
}

PhysicsModel::PhysicsModel(World& w) : w_(w) {
  // Every slider starts at 0 with its range set; Activate later moves it to the stored value.
  for (int i = 0; i < kSliders; ++i) sliders[static_cast<size_t>(i)] = Slider{0, kScales[static_cast<size_t>(i)].max, 0, true};
  // The third box only shows the computed Reynolds number, and FluidChanged refuses its index.
  fluid[2].enabled = false;
}

// Returns a reference, so that one mapping serves both reading and writing. kSliders is the number
// of sliders, not a slider; it is listed only to complete the switch, and callers must not pass
// it.
float& PhysicsModel::Field(SliderId id) {
  SimOptions& o = w_.TmpOtps;
  switch (id) {
    case kZGravity: return o.ZGravity;
    case kKineticCoef: return o.KineticCoef;
    case kStaticCoef: return o.StaticCoef;
    case kBangEfficiency: return o.BangEfficiency;
    case kYGravity: return o.YGravity;
    case kBrownian:
    case kSliders: break;
  }
  return o.Brownian;
}

void PhysicsModel::RefreshLabel(SliderId id) {
  std::string& label = sliderLabels[static_cast<size_t>(id)];
  if (id == kBangEfficiency) {
    // Shown as a percentage: a field of 0.8 gives 80. Rounding is needed because the
    // single-precision product can miss the whole number slightly.
    label = NumberForm(RoundToInt32(Field(id) * kScales[kBangEfficiency].scale)) + "%";
  } else {
    label = NumberFormSingle(Field(id));
  }
}

void PhysicsModel::SliderChanged(SliderId id, int value) {
  // An id outside the sliders would index past the arrays.
  if (id < 0 || id >= kSliders) return;
  Slider& s = sliders[static_cast<size_t>(id)];
  // The clamped position is what gets stored, so slider, field and label agree even when `value`
  // is out of range.
  s.value = s.Clamped(value);
  Field(id) = static_cast<float>(s.value) / kScales[static_cast<size_t>(id)].scale;
  // Reads the field back, so it has to follow the assignment.
  RefreshLabel(id);
}

void PhysicsModel::SetFluidText(int box, const std::string& text) {
  // An unchanged text must not reach FluidChanged, which would parse the shown number again and
  // could replace a more precise stored value by its rounded form.
  if (fluid[static_cast<size_t>(box)].text == text) return;
  FluidChanged(box, text);
}

void PhysicsModel::FluidChanged(int box, const std::string& text) {
  if (box != 0 && box != 1) return;
  fluid[static_cast<size_t>(box)].text = text;
  SimOptions& o = w_.TmpOtps;
  // The boxes hold multiples of 1e-5 and 1e-7: viscosity "5" stores 5e-5 and density "10" stores
  // 1e-6. The Reynolds number is then 1e-6 * 120 / 5e-5 = 2.4.
  if (box == 0) o.Viscosity = TypedDouble(text) * 1e-5;
  else o.Density = TypedDouble(text) * 1e-7;
  // Computed from both fields, so an edit of either box brings it up to date.
  fluid[2].text = ReynoldsText(ReynoldsNumber(o.Viscosity, o.Density));
}

void PhysicsModel::FluidLeft(int box) {
  if (box != 0 && box != 1) return;
  // Brings the field in line with the box before both texts are rewritten from the fields; 1e5 and
  // 1e7 below undo the factors in FluidChanged.
  FluidChanged(box, fluid[static_cast<size_t>(box)].text);
  // Shows what was understood of the typed text.
  SetFluidText(0, ShownNumber(1e5 * w_.TmpOtps.Viscosity));
  SetFluidText(1, ShownNumber(1e7 * w_.TmpOtps.Density));
}

// Shared by the user's clicks and by CheckFromCode, so ticking from code also changes the
// explanation. Toggle numbers other than 0 and 1 are ignored.
void PhysicsModel::ToggleClicked(int toggle, bool checked) {
  SimOptions& o = w_.TmpOtps;
  if (toggle == 0) {
    toggles[0].checked = checked;
    o.ZeroMomentum = checked ? kTrue : kFalse;
    Explain(Topic::ZeroMomentum);
  } else if (toggle == 1) {
    toggles[1].checked = checked;
    o.PlanetEaters = checked ? kTrue : kFalse;
    Explain(Topic::PlanetEaters);
    // The G box can be edited only while the toggle is on; switching it off leaves the stored
    // PlanetEatersG as it is.
    planetEatersG.enabled = checked;
  }
}

void PhysicsModel::CheckFromCode(int toggle) {
  // Acts only on an unticked box, so a repeated Activate does not run the click's effects again.
  // It can tick a box but not untick one.
  if (!toggles[static_cast<size_t>(toggle)].checked) ToggleClicked(toggle, true);
}

void PhysicsModel::PlanetEatersGChanged(const std::string& text) {
  planetEatersG.text = text;
  // The box counts in thousands: "14.4" stores 14400.
  w_.TmpOtps.PlanetEatersG = ToSingle(TypedNumber(text) * 1000.0);
}

void PhysicsModel::Activate() {
  SimOptions& o = w_.TmpOtps;
  if (o.ZeroMomentum != kFalse) CheckFromCode(0);
  if (o.PlanetEaters != kFalse) CheckFromCode(1);

  const std::string g = NumberFormSingle(o.PlanetEatersG / 1000.0f);
  // The handler runs only for a differing text, and then stores G anew from the shown number.
  if (planetEatersG.text != g) PlanetEatersGChanged(g);

  for (int i = 0; i < kSliders; ++i) {
    const SliderId id = static_cast<SliderId>(i);
    // Kept as a double until the range is checked, because converting a huge value to int would be
    // undefined. A value between two steps moves to the nearest: a coefficient of 0.123 gives
    // 12.3, position 12, and is stored as 0.12. Brownian motion of 12 gives 120, past the end at
    // 100, and stays 12.
    const double position = RoundHalfEven(Field(id) * kScales[static_cast<size_t>(i)].scale);
    Slider& s = sliders[static_cast<size_t>(i)];
    if (position >= s.min && position <= s.max) {
      SliderChanged(id, static_cast<int>(position));
    } else {
      // Beyond the slider's reach: it stands at its nearer end and the value is kept as it is.
      s.value = position < s.min ? s.min : s.max;
      RefreshLabel(id);
    }
  }

  SetFluidText(0, ShownNumber(1e5 * o.Viscosity));
  SetFluidText(1, ShownNumber(1e7 * o.Density));
  // Needed even after the two lines above, since SetFluidText skips the Reynolds number when a box
  // already shows the right text.
  fluid[2].text = ReynoldsText(ReynoldsNumber(o.Viscosity, o.Density));
}

void PhysicsModel::Explain(Topic topic) { info = TopicText(topic); }

std::string PhysicsModel::TopicText(Topic topic) {
  // A std::string rather than a literal, because two literals cannot be joined with +; each chain
  // below needs it as an operand.
  const std::string br = kCrLf;
  switch (topic) {
    case Topic::Units:
      return "Vozizidur uses the following units:" + br + br +
             "Distance : Twip.  A small bot has a diameter of 120 twips." + br + br +
             "Time : Cycle. The smallest measure of time possible is a single cycle" + br + br +
             "Mass : Mass.  Yes, the unit is called a Mass.  A small bot has a mass of roughly 1 Mass." + br + br +
             "Force :                            .  Mass twip per cycle per cycle.  A Bang of one cycle has a "
             "force of one Zelko." + br + br +
             "Energy : NRG.  1 NRG is the basic unit block of what a bot reads back as *.nrg.  Each Bang "
             "costs 1 NRG under ideal settings." + br + br +
             "Impulse : Bang.  A Bang is a measure of the change in momentum of an object over a given "
             "time period, as well as a measure of flow of energy.  A robot under ideal conditions doing "
             "1 .up store is spending 1 NRG and producing 1 Bang.";
    case Topic::General:
      return "The medium in which the bots live has some remarkable properties that can become "
             "difficult to invision all at once.  Imagine their world is shaped like a piece of paper.  "
             "It's very long and very wide, but not very deep.  For friction, 'down' is considered to be "
             "in the direction of depth, that is, into your screen.  Since bots cannot move in this "
             "direction, Z axis Gravity only effects the force of friction.  Y axis gravity is imagining "
             "that 'down' for the bots and 'down' for you, the user, are the same.  " + br + br +
             "For the purposes of friction, the bots are considered to be sliding along on a solid "
             "surface.  For purposes of drag (fluid dynamics) and bouyancy, it's supposed that the bots "
             "are living in an infinite body of liquid which can flow around them in all 3 dimensions." +
             br + br +
             "If the above paragraphs just confused the heck out of you, don't worry.  That's why there's "
             "presets on the main options page.  If you still feel up to playing with the sliders, I feel "
             "confidant you'll soon understand the effects with a little practice.";
    case Topic::Reynolds:
      return "Reynolds number is a unitless representation of the ratio of turbulent forces to laminar "
             "forces.  Low Reynolds numbers mean a Laminar flow, while high numbers mean a turbulent "
             "flow.  The program will only use this number if flow type is dynamic.  Otherwise it's for "
             "your information only.  A reynolds number of less than 3E+5 is characteristic of Laminar "
             "flows.";
    case Topic::Laminar:
      return "Laminar flow is characteristic of small objects moving slowly through thick liquids.  "
             "Imagine dust moving through air or bacteria moving through water.  The resistive force to "
             "movement is linearly proportional to velocity.";
    case Topic::Viscosity:
      // The range quoted for the text box rests on the 1e-5 factor in FluidChanged; the two must
      // change together.
      return "Viscosity currently only effects bots under laminar flow types.  Resistive force under "
             "laminar flow = 6 * pi * viscosity * velocity * radius of bot (normal bot has a radius of "
             "60).  Experimentation has yielded that the approximate magnitude of an appropriate "
             "viscosity is between 1E-5 and 1E-3 (or between 1 and 100 in the text box, since it's "
             "multiplied by E-5).";
    case Topic::Density:
      // This density is the stored value; with the box's factor of 1e-7 it is typed as 10.
      return "Density controls Bouyancy, Added Mass, and Terbulent Flow.  A small bot has a density of "
             "about 1E-6.  The higher the density, the stronger bouyancy forces, added mass, and "
             "terbulent drag are.  Terbulent drag is pi/4 * radius of bot ^ 2 (remember that an average "
             "bot radius is 60) * velocity ^2 * density.";
    case Topic::ZGravity:
      return "Z axis gravity only effects the force of gravity.  The larger Z axis gravity, the "
             "stronger the effect of friction will be.";
    case Topic::KineticCoef:
      return "Coefficient of Kinetic Friction.  Generally lower than coefficient of static friction.  "
             "This multiplied by weight caused by Z axis gravity from a moving object gives a resistive "
             "force to motion that's independant of velocity.";
    case Topic::StaticCoef:
      return "Coefficient of Static Friction.  Generally higher than coefficient of kinetic friction.  "
             "This multiplied by weight caused by Z axis gravity give a resistive force that must be "
             "overcome for motion to be achieved.";
    case Topic::BangEfficiency:
      // These percentages are the slider's label; 60%-80% is stored as 0.6 to 0.8.
      return "Bang efficiency measures how efficient the .up, .dn, .dx, and .sx commands are.  100% is "
             "the ideal case, meaning that there is 100% conversion of energy spent to work done." + br +
             br +
             "This is technically impossible because of the second law of thermodynamics.  A range of "
             "60%-80% corresponds to biological systems, while 10-30% corresponds to most artifical "
             "systems such as machines.";
    case Topic::YGravity:
      return "Measured in twips per cycle per cycle.  Points downwards, as if your computer is the side "
             "of a fishbowl.  Used in bouyancy and weight calculations.";
    case Topic::Brownian:
      return "Random perturbations in the medium.  High Brownian motion is representative of very tiny "
             "organisms,such as viruses and bacteria.  The effect is to give the bot up to the set "
             "amount of Zelkos in a random direction each cycle.";
    case Topic::ZeroMomentum:
      return "Zero momentum simply prevents a bot from keeping any velocity from cycle to cycle.  "
             "Effects are similar to Laminar flow, but there are subtle differences.";
    case Topic::PlanetEaters:
      // The figures hold for masses of 1 and the 120 twip diameter: touching bots have centres 120
      // apart, so 14400 / 120^2 = 1 and 864000 / 120^2 = 60. Five lengths between them put the
      // centres 720 apart, and 864000 / 720^2 is about 1.7. In the G box these values are typed as
      // 14.4 and 864.
      return "Planet Eaters gives all bots an attractive force towards all other bots.  The force is "
             "equal to G * m1 * m2 / distance between bots ^ 2.  A value of 14.4E+3 gives 1 Zelko "
             "attractive force to touching bots.  A G of 864E+3 gives a force of 60 Zelkos to touching "
             "bots, and a force of 1.7 to bots 5 bot lengths away from each other.";
  }
  // Reached only for a value outside the listed topics. The switch has no default, so a compiler
  // can warn when a new topic lacks its text.
  return std::string();
}

}  // namespace options
