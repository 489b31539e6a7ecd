// Memory cells that the substance, tie and reproduction routines read and write.
#pragma once

#include "engine/model_names.h"

namespace engine::cells {

// These numbers are indexes into a robot's mem array, which its DNA also addresses, so changing
// one moves the value to another cell instead of merely renaming it.
constexpr int kRobAge = 9;
constexpr int kTimer = 12;
constexpr int kAim = 18;
// UpdateAim writes the same heading here and to kAim, in units of 1/200 radian, 1256 to a turn. A
// value that differs from the current heading at the next update is taken as a command to turn.
constexpr int kSetAim = 19;
// UpdatePosition refreshes this cell and the four below after each move, limited to 32000 either
// way. kVelDn is the negative of kVelUp, and kVelSx of kVelDx.
constexpr int kVelScalar = 196;
constexpr int kVelSx = 197;
constexpr int kVelDx = 198;
constexpr int kVelDn = 199;
constexpr int kVelUp = 200;
constexpr int kFixPos = 216;
constexpr int kYPos = 217;
constexpr int kXPos = 219;
constexpr int kKills = 220;
constexpr int kRepro = 300;
constexpr int kMRepro = 301;
constexpr int kSexRepro = 302;
constexpr int kNrg = 310;
constexpr int kBody = 311;
constexpr int kFdBody = 312;
constexpr int kStrBody = 313;
constexpr int kSetBoy = 314;
constexpr int kRdBoy = 315;
constexpr int kTie = 330;
constexpr int kStiffTie = 331;
constexpr int kMkVirus = 335;
constexpr int kDnaLen = 336;
constexpr int kVTimer = 337;
constexpr int kVShoot = 338;
constexpr int kGenes = 339;
constexpr int kDelGene = 340;
constexpr int kTrefBody = 437;        // where the partner's body is sensed
constexpr int kTrefBodyWord = 472;    // the cell the word "trefbody" names in DNA text
constexpr int kTrefXPos = 438;
constexpr int kTrefYPos = 439;
constexpr int kTrefVelMySx = 440;
constexpr int kTrefVelMyDx = 441;
constexpr int kTrefVelMyDn = 442;
constexpr int kTrefVelMyUp = 443;
constexpr int kTrefVelScalar = 444;
constexpr int kTrefVelYourSx = 445;
constexpr int kTrefVelYourDx = 446;
constexpr int kTrefVelYourDn = 447;
constexpr int kTrefVelYourUp = 448;
constexpr int kTrefShell = 449;
constexpr int kTieAng = 450;
constexpr int kTieLen = 451;
constexpr int kTieLoc = 452;
constexpr int kTieVal = 453;
constexpr int kTiePres = 454;
constexpr int kTieNum = 455;
// Occurrence n sits at kTrefUp + n - 1; the eighth is 463, directly before kTrefNrg.
constexpr int kTrefUp = 456;  // 456..463: the partner's occurrences 1..8
constexpr int kTrefNrg = 464;
constexpr int kTrefAge = 465;
constexpr int kNumTies = 466;
constexpr int kDelTie = 467;
constexpr int kFixAng = 468;
constexpr int kFixLen = 469;
constexpr int kMulti = 470;
constexpr int kReadTie = 471;
constexpr int kTMemVal = 475;
constexpr int kTMemLoc = 476;
constexpr int kTrefFixed = 478;
constexpr int kTrefAim = 479;
// Four cells, so the largest offset is 3; an offset of 4 would already be kTieLen1.
constexpr int kTieAng1 = 480;  // 480..483
constexpr int kTieLen1 = 484;  // 484..487
constexpr int kEye1 = 501;     // 501..509
constexpr int kEye9 = 509;
constexpr int kMkSlime = 820;
constexpr int kSlime = 821;
constexpr int kMkShell = 822;
constexpr int kShell = 823;
constexpr int kStrVenom = 824;
constexpr int kVenom = 825;
constexpr int kStrPoison = 826;
constexpr int kPoison = 827;
constexpr int kWaste = 828;
constexpr int kPWaste = 829;
constexpr int kShareNrg = 830;
constexpr int kShareWaste = 831;
constexpr int kShareShell = 832;
constexpr int kShareSlime = 833;
constexpr int kPLoc = 834;
constexpr int kVLoc = 835;
constexpr int kVenVal = 836;
constexpr int kParalyzed = 837;
constexpr int kPoisoned = 838;
// Fifteen cells, following directly on the inherited block.
constexpr int kEarlyLife = 976;  // 976..990: early-life memory, one cell per cycle of age
// Five cells; copying a sixth would overwrite kEarlyLife.
constexpr int kInherited = 971;  // 971..975: copied from the parent at birth

}  // namespace engine::cells
