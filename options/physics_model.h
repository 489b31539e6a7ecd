// The advanced physics dialog's rules: the fluid, friction and other physical constants of the
// working settings, each written into TmpOtps at once (there is no cancel), the Reynolds number
// of the chosen fluid, and the information texts.
#pragma once

#include <array>
#include <string>

#include "options/dialog_controls.h"
#include "options/model_names.h"

namespace options {

// The Reynolds number of a bot 120 twips across moving at 1 twip per cycle, as a single float:
// density x 120 / viscosity, a viscosity of exactly 0 counting as 1e-7.
float ReynoldsNumber(double viscosity, double density);
// Its text: plain decimals below 10000 ("0.24", "1200"), else scientific with two decimals
// ("1.20E+04").
std::string ReynoldsText(float re);

class PhysicsModel {
 public:
  // The sliders, by their place in the window.
  enum SliderId { kZGravity, kKineticCoef, kStaticCoef, kBangEfficiency, kYGravity, kBrownian, kSliders };
  // What the information box can be asked to explain.
  enum class Topic {
    Units, General, Reynolds, Laminar, Viscosity, Density, ZGravity, KineticCoef, StaticCoef,
    BangEfficiency, YGravity, Brownian, ZeroMomentum, PlanetEaters
  };

  explicit PhysicsModel(World& w);

  // The window became the active window: the controls are loaded from TmpOtps, and through the
  // change rules each value is written back at its control's resolution.
  void Activate();

  void SliderChanged(SliderId id, int value);
  // Viscosity (0) or density (1) box: its text changed, or it lost the focus.
  void FluidChanged(int box, const std::string& text);
  void FluidLeft(int box);
  // Zero Momentum (0) or Planet Eaters (1) clicked to `checked`.
  void ToggleClicked(int toggle, bool checked);
  void PlanetEatersGChanged(const std::string& text);
  // A button, a focus or the "Laminar" option: the information box explains the topic.
  void Explain(Topic topic);

  static std::string TopicText(Topic topic);

  // Controls as the window shows them.
  std::array<TextBox, 3> fluid;  // viscosity x 1e5, density x 1e7, Reynolds number (read only)
  std::array<Slider, kSliders> sliders;
  std::array<std::string, kSliders> sliderLabels;
  std::array<CheckBox, 2> toggles;
  TextBox planetEatersG;
  std::string info = "Info screen explaining all of the above.";

 private:
  float& Field(SliderId id);
  void SetFluidText(int box, const std::string& text);
  void RefreshLabel(SliderId id);
  void CheckFromCode(int toggle);

  World& w_;
};

}  // namespace options
