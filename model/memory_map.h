// The robot's memory map: every cell of Robot.mem that the core reads or writes by name, with the
// DNA word that names it (dna/sysvars holds the language's table of words; a test checks that the
// two agree). Cells are 1..1000; where a run of cells is used by index, the first one is named
// and the comment gives the run.
#pragma once

#include <string_view>

namespace model::cells {

// ---- movement and heading ----
constexpr int kUp = 1;
constexpr int kDn = 2;
constexpr int kSx = 3;
constexpr int kDx = 4;
constexpr int kAimDx = 5;
constexpr int kAimSx = 6;
constexpr int kShoot = 7;
constexpr int kShootVal = 8;
constexpr int kRobAge = 9;
constexpr int kMass = 10;
constexpr int kMaxVel = 11;
constexpr int kTimer = 12;
constexpr int kAim = 18;
constexpr int kSetAim = 19;

// ---- body, velocity and touch senses ----
constexpr int kBodGain = 194;
constexpr int kBodLoss = 195;
constexpr int kVelScalar = 196;
constexpr int kVelSx = 197;
constexpr int kVelDx = 198;
constexpr int kVelDn = 199;
constexpr int kVelUp = 200;
constexpr int kHit = 201;
constexpr int kShFlav = 202;
constexpr int kPain = 203;
constexpr int kPleas = 204;
constexpr int kHitUp = 205;
constexpr int kHitDn = 206;
constexpr int kHitDx = 207;
constexpr int kHitSx = 208;
constexpr int kShAng = 209;
constexpr int kShUp = 210;
constexpr int kShDn = 211;
constexpr int kShDx = 212;
constexpr int kShSx = 213;
constexpr int kEdge = 214;
constexpr int kFixed = 215;
constexpr int kFixPos = 216;
constexpr int kYPos = 217;
constexpr int kDaytime = 218;
constexpr int kXPos = 219;
constexpr int kKills = 220;

// ---- reproduction, energy and body ----
constexpr int kRepro = 300;
constexpr int kMRepro = 301;
constexpr int kSexRepro = 302;
constexpr int kNrg = 310;
constexpr int kBody = 311;
constexpr int kFdBody = 312;
constexpr int kStrBody = 313;
constexpr int kSetBoy = 314;
constexpr int kRdBoy = 315;

// ---- ties, viruses and genes ----
constexpr int kTie = 330;
constexpr int kStiffTie = 331;
constexpr int kMkVirus = 335;
constexpr int kDnaLen = 336;
constexpr int kVTimer = 337;
constexpr int kVShoot = 338;
constexpr int kGenes = 339;
constexpr int kDelGene = 340;
constexpr int kThisGene = 341;

// ---- the field ----
constexpr int kSun = 400;
constexpr int kTotalBots = 401;
constexpr int kTotalMySpecies = 402;

// ---- the tied partner ----
constexpr int kTrefBody = 437;      // where the partner's body is sensed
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
constexpr int kTrefUp = 456;        // 456..463: the partner's counts trefup .. trefeye
constexpr int kTrefNrg = 464;
constexpr int kTrefAge = 465;
constexpr int kNumTies = 466;
constexpr int kDelTie = 467;
constexpr int kFixAng = 468;
constexpr int kFixLen = 469;
constexpr int kMulti = 470;
constexpr int kReadTie = 471;
constexpr int kTrefBodyWord = 472;  // the cell the word "trefbody" names in DNA text (its last entry)
constexpr int kMemVal = 473;
constexpr int kMemLoc = 474;
constexpr int kTMemVal = 475;
constexpr int kTMemLoc = 476;
constexpr int kRefFixed = 477;
constexpr int kTrefFixed = 478;
constexpr int kTrefAim = 479;
constexpr int kTieAng1 = 480;       // 480..483: tieang1 .. tieang4
constexpr int kTieLen1 = 484;       // 484..487: tielen1 .. tielen4

// ---- eyes ----
constexpr int kEye1 = 501;          // 501..509: eye1 .. eye9
constexpr int kEye9 = 509;
constexpr int kEyeF = 510;
constexpr int kFocusEye = 511;
constexpr int kEyeDir0 = 520;       // eyeNdir is cell kEyeDir0 + N, N = 1..9 (520 itself is unnamed)
constexpr int kEyeWidth0 = 530;     // eyeNwidth is cell kEyeWidth0 + N, N = 1..9 (530 is unnamed)

// ---- the robot in focus ----
constexpr int kRefType = 685;
constexpr int kRefMulti = 686;
constexpr int kRefShell = 687;
constexpr int kRefBody = 688;
constexpr int kRefXPos = 689;
constexpr int kRefYPos = 690;
constexpr int kRefVelScalar = 695;
constexpr int kRefVelSx = 696;
constexpr int kRefVelDx = 697;
constexpr int kRefVelDn = 698;
constexpr int kRefVelUp = 699;
constexpr int kRefUp = 701;         // 701..708: its counts refup .. refeye
constexpr int kRefNrg = 709;
constexpr int kRefAge = 710;
constexpr int kRefAim = 711;
constexpr int kRefTie = 712;
constexpr int kRefPoison = 713;
constexpr int kRefVenom = 714;
constexpr int kRefKills = 715;

// ---- the robot's own DNA counts ----
constexpr int kMyUp = 721;          // 721..728: myup .. myeye
constexpr int kMyTies = 729;
constexpr int kMyPoison = 730;
constexpr int kMyVenom = 731;

// ---- communication ----
constexpr int kOut1 = 800;          // 800..804: out1 .. out5
constexpr int kIn1 = 810;           // 810..814: in1 .. in5

// ---- substances ----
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

// ---- shots ----
constexpr int kBackShot = 900;
constexpr int kAimShoot = 901;

// ---- cells without a word ----
constexpr int kInherited = 971;     // 971..975: copied from the parent at birth
constexpr int kEarlyLife = 976;     // 976..990: early-life memory, one cell per cycle of age

// A named cell and the DNA word for it.
struct NamedCell {
  int cell;
  std::string_view word;
};

// Every single cell above that has a word (the runs are checked cell by cell from their first).
inline constexpr NamedCell kNamedCells[] = {
    {kUp, "up"}, {kDn, "dn"}, {kSx, "sx"}, {kDx, "dx"}, {kAimDx, "aimdx"}, {kAimSx, "aimsx"},
    {kShoot, "shoot"}, {kShootVal, "shootval"}, {kRobAge, "robage"}, {kMass, "mass"},
    {kMaxVel, "maxvel"}, {kTimer, "timer"}, {kAim, "aim"}, {kSetAim, "setaim"},
    {kBodGain, "bodgain"}, {kBodLoss, "bodloss"}, {kVelScalar, "velscalar"}, {kVelSx, "velsx"},
    {kVelDx, "veldx"}, {kVelDn, "veldn"}, {kVelUp, "velup"}, {kHit, "hit"}, {kShFlav, "shflav"},
    {kPain, "pain"}, {kPleas, "pleas"}, {kHitUp, "hitup"}, {kHitDn, "hitdn"}, {kHitDx, "hitdx"},
    {kHitSx, "hitsx"}, {kShAng, "shang"}, {kShUp, "shup"}, {kShDn, "shdn"}, {kShDx, "shdx"},
    {kShSx, "shsx"}, {kEdge, "edge"}, {kFixed, "fixed"}, {kFixPos, "fixpos"}, {kYPos, "ypos"},
    {kDaytime, "daytime"}, {kXPos, "xpos"}, {kKills, "kills"}, {kRepro, "repro"},
    {kMRepro, "mrepro"}, {kSexRepro, "sexrepro"}, {kNrg, "nrg"}, {kBody, "body"},
    {kFdBody, "fdbody"}, {kStrBody, "strbody"}, {kSetBoy, "setboy"}, {kRdBoy, "rdboy"},
    {kTie, "tie"}, {kStiffTie, "stifftie"}, {kMkVirus, "mkvirus"}, {kDnaLen, "dnalen"},
    {kVTimer, "vtimer"}, {kVShoot, "vShoot"}, {kGenes, "genes"}, {kDelGene, "delgene"},
    {kThisGene, "thisgene"}, {kSun, "sun"}, {kTotalBots, "totalbots"},
    {kTotalMySpecies, "totalmyspecies"}, {kTrefBody, "trefbody"}, {kTrefXPos, "trefxpos"},
    {kTrefYPos, "trefypos"}, {kTrefVelMySx, "trefvelmysx"}, {kTrefVelMyDx, "trefvelmydx"},
    {kTrefVelMyDn, "trefvelmydn"}, {kTrefVelMyUp, "trefvelmyup"},
    {kTrefVelScalar, "trefvelscalar"}, {kTrefVelYourSx, "trefvelyoursx"},
    {kTrefVelYourDx, "trefvelyourdx"}, {kTrefVelYourDn, "trefvelyourdn"},
    {kTrefVelYourUp, "trefvelyourup"}, {kTrefShell, "trefshell"}, {kTieAng, "tieang"},
    {kTieLen, "tielen"}, {kTieLoc, "tieloc"}, {kTieVal, "tieval"}, {kTiePres, "tiepres"},
    {kTieNum, "tienum"}, {kTrefNrg, "trefnrg"}, {kTrefAge, "trefage"}, {kNumTies, "numties"},
    {kDelTie, "deltie"}, {kFixAng, "fixang"}, {kFixLen, "fixlen"}, {kMulti, "multi"},
    {kReadTie, "readtie"}, {kTrefBodyWord, "trefbody"}, {kMemVal, "memval"},
    {kMemLoc, "memloc"}, {kTMemVal, "tmemval"}, {kTMemLoc, "tmemloc"}, {kRefFixed, "reffixed"},
    {kTrefFixed, "treffixed"}, {kTrefAim, "trefaim"}, {kEye9, "eye9"}, {kEyeF, "eyef"},
    {kFocusEye, "focuseye"}, {kRefType, "reftype"}, {kRefMulti, "refmulti"},
    {kRefShell, "refshell"}, {kRefBody, "refbody"}, {kRefXPos, "refxpos"}, {kRefYPos, "refypos"},
    {kRefVelScalar, "refvelscalar"}, {kRefVelSx, "refvelsx"}, {kRefVelDx, "refveldx"},
    {kRefVelDn, "refveldn"}, {kRefVelUp, "refvelup"}, {kRefNrg, "refnrg"}, {kRefAge, "refage"},
    {kRefAim, "refaim"}, {kRefTie, "reftie"}, {kRefPoison, "refpoison"},
    {kRefVenom, "refvenom"}, {kRefKills, "refkills"}, {kMyTies, "myties"},
    {kMyPoison, "mypoison"}, {kMyVenom, "myvenom"}, {kMkSlime, "mkslime"}, {kSlime, "slime"},
    {kMkShell, "mkshell"}, {kShell, "shell"}, {kStrVenom, "strvenom"}, {kVenom, "venom"},
    {kStrPoison, "strpoison"}, {kPoison, "poison"}, {kWaste, "waste"}, {kPWaste, "pwaste"},
    {kShareNrg, "sharenrg"}, {kShareWaste, "sharewaste"}, {kShareShell, "shareshell"},
    {kShareSlime, "shareslime"}, {kPLoc, "ploc"}, {kVLoc, "vloc"}, {kVenVal, "venval"},
    {kParalyzed, "paralyzed"}, {kPoisoned, "poisoned"}, {kBackShot, "backshot"},
    {kAimShoot, "aimshoot"},
};

}  // namespace model::cells
