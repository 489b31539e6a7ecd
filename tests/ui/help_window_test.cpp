// The DNA help text (its lines, their kinds and groups, the quoted lines, and that what it
// names and shows in examples is the DNA language as the program runs it) and the help window
// (captions, layout, loading, reopening and closing).
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTextEdit>
#include <QtTest>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "dna/interpreter.h"
#include "dna/sysvars.h"
#include "dna/tokenizer.h"
#include "model/world.h"
#include "ui/inspect/help_window.h"

namespace {

// The help text lays itself out with tabs, so this one separator both splits heads from their
// descriptions and tells the kinds of line apart.
const QString kTab = QStringLiteral("\t");

// The text's lines without their CR LF; fails (and gives nothing) unless every line ends so.
QStringList Lines(const QString& text) {
  // The last line must carry its CR LF too. Chopping it before the split keeps an extra empty line
  // from appearing at the end: "a\r\nb\r\n" gives a and b, two lines and not three.
  if (!text.endsWith(QStringLiteral("\r\n"))) return {};
  QStringList lines = text.chopped(2).split(QStringLiteral("\r\n"));
  for (const QString& l : lines) {
    // A CR or LF left over after the split is one that stood alone. The empty list returned then
    // fails the callers' check for 298 lines, before they index into it.
    if (l.contains(QLatin1Char('\r')) || l.contains(QLatin1Char('\n'))) return {};
  }
  return lines;
}

// The kinds are told apart by form alone, mainly by where the tabs stand. Unknown is the
// catch-all, and one such line fails the test of kinds.
enum class Kind { Title, Empty, Head, Continuation, Syntax, Value, Introduction, Remark, Unknown };

// The order of the checks matters. The title starts with four tabs, so the two-tab rule would call
// it Unknown if it came first. Syntax and value lines have a second tab after their label, so the
// one-tab rule would reject them as remarks.
Kind KindOf(const QString& l) {
  // A head is a name, a tab, five dashes, a tab and a description with no further tab. Static, so
  // the pattern is compiled once and not for each line tested.
  static const QRegularExpression head(QStringLiteral("^[^\\t]+\\t-----\\t[^\\t]+$"));
  // Value lines list the special shot numbers, and the pattern accepts -1 to -6 and no others. A
  // line for -7 would come out as Unknown.
  static const QRegularExpression value(QStringLiteral("^\\t-[1-6]\\t[^\\t]+$"));
  if (l.isEmpty()) return Kind::Empty;
  if (l == QStringLiteral("\t\t\t\tVozizIdur V2.32beta DNA")) return Kind::Title;
  if (head.match(l).hasMatch()) return Kind::Head;
  if (l.startsWith(QStringLiteral("\tSyntax.\t"))) return Kind::Syntax;
  if (value.match(l).hasMatch()) return Kind::Value;
  // Exactly two tabs before the words make a continuation; a third tab has no known form.
  if (l.startsWith(QStringLiteral("\t\t"))) return l.at(2) != QLatin1Char('\t') ? Kind::Continuation : Kind::Unknown;
  // A remark has its one tab at the start. A tab further on makes the line Unknown, as does a tab
  // inside a line that starts without one.
  if (l.startsWith(kTab)) return l.indexOf(kTab, 1) < 0 ? Kind::Remark : Kind::Unknown;
  return l.contains(kTab) ? Kind::Unknown : Kind::Introduction;
}

QString HeadName(const QString& l) { return l.section(kTab, 0, 0); }

// The system-variable words that a head names ("eye1 thru eye9" names nine).
QStringList NamesOf(const QString& head) {
  // The match is on the exact wording of the head, so rewording it in the text would send the
  // whole phrase on as one name, which the language check would then look up.
  if (head == QStringLiteral("eye1 thru eye9")) {
    QStringList eyes;
    for (int i = 1; i <= 9; ++i) eyes << QStringLiteral("eye%1").arg(i);
    return eyes;
  }
  return {head};
}

// Both ends belong to the group. The line list counts from 0, so line n of the text is lines[n -
// 1] wherever a group is used.
struct Group {
  int first, last;  // line numbers, from 1
  QStringList heads;
};

// The entries of the text in order, by the lines their group spans.
const std::vector<Group>& Groups() {
  static const std::vector<Group> groups = {
      {9, 11, {"add"}},
      {13, 15, {"sub"}},
      {17, 19, {"mult"}},
      {21, 23, {"div"}},
      {25, 27, {"rnd"}},
      {29, 31, {"inc"}},
      {33, 35, {"dec"}},
      {37, 39, {"store"}},
      {41, 45, {"angle"}},
      {50, 55, {"=", "%=", "!=", "!%=", ">", "<"}},
      {66, 71, {"up", "dn", "sx", "dx"}},
      {73, 78, {"aimsx", "aimdx", "setaim", "setaim"}},
      {80, 93, {"shoot", "shootval", "backshot"}},
      {95, 103, {"ploc", "vloc", "venval"}},
      {105, 115, {"robage", "mass", "maxvel", "aim", "eye1 thru eye9"}},
      {117, 120, {"vel", "pain", "pleas"}},
      {122, 129, {"hitup", "hitdn", "hitsx", "hitdx", "shup", "shdn", "shsx", "shdx"}},
      {131, 133, {"edge", "fixed", "fixpos"}},
      {135, 139, {"depth", "daytime", "ypos", "xpos"}},
      {141, 148, {"nrg", "body", "strbody", "fdbody"}},
      {150, 152, {"setboy", "rdboy"}},
      {154, 159, {"repro", "mrepro", "sexrepro"}},
      {163, 200, {"tie", "tienum", "deltie", "tiepres", "tieloc", "tieval", "tieang", "tielen", "fixang", "fixlen",
                  "stifftie", "sharenrg", "sharewaste", "shareshell", "shareslime", "multi"}},
      {205, 221, {"refup", "refdn", "refsx", "refdx", "refaimsx", "refaimdx", "refshoot", "refeye", "refnrg", "refage",
                  "refaim", "reftie", "refpoison", "refvenom", "reffixed", "refkills"}},
      {226, 237, {"myup", "mydn", "mysx", "mydx", "myaimsx", "myaimdx", "myshoot", "myeye", "myties", "mypoison",
                  "myvenom", "kills"}},
      {241, 244, {"out1", "out2", "in1", "in2"}},
      {248, 253, {"memloc", "memval", "tmemloc", "tmemval"}},
      {257, 276, {"mkslime", "mkshell", "slime", "shell", "strvenom", "strpoison", "venom", "poison", "waste", "pwaste",
                  "sun"}},
      {280, 294, {"readtie", "trefup", "trefdn", "trefsx", "trefdx", "trefaimsx", "trefaimdx", "trefshoot", "trefeye",
                  "trefnrg", "trefage", "trefbody", "treffixed", "trefaim"}},
  };
  return groups;
}

// Heads of the arithmetic and comparison groups name commands; the later ones name system
// variables.
constexpr int kFirstSystemVariableLine = 57;

// Words the text names that the language lacks. The text keeps them as it has them.
const QStringList kNotInLanguage = {};

// The system variables are loaded before the world is handed out, because the tests look names up
// through it and could not find .up or .shoot otherwise.
std::unique_ptr<model::World> LanguageWorld() {
  auto w = std::make_unique<model::World>();
  dna::LoadSysVars(*w);
  return w;
}

}  // namespace

// Qt Test runs the private slots one by one in the order declared. The slots share no members:
// each fetches the text or builds its window itself, so one can fail or be run alone without
// upsetting the others.
class HelpWindowTest : public QObject {
  Q_OBJECT
 private slots:
  void textLinesAndTheirKinds();
  void quotedLines();
  void groupsAndTheirHeads();
  void namesAreKnownToTheLanguage();
  void examplesDoWhatTheTextSays();
  void opensWithItsCaptionsAndText();
  void openingAgainKeepsTextAndScroll();
  void closingAndReopeningReloads();
};

void HelpWindowTest::textLinesAndTheirKinds() {
  const QString text = ui::DnaHelpText();
  const QStringList lines = Lines(text);
  // Also catches a broken line end, since Lines then gives an empty list.
  QCOMPARE(lines.size(), 298);
  QVERIFY(text.startsWith(QStringLiteral("\t\t\t\tVozizIdur V2.32beta DNA\r\n")));
  QVERIFY(text.endsWith(QStringLiteral("\tSee You later\r\n")));

  std::map<Kind, int> count;
  for (int i = 0; i < lines.size(); ++i) {
    const Kind k = KindOf(lines[i]);
    // The index starts at 0 and the message counts from 1, like the line numbers in the tables.
    // QFAIL leaves the slot, so the first odd line is the one reported.
    if (k == Kind::Unknown) QFAIL(qPrintable(QStringLiteral("line %1 has no known form").arg(i + 1)));
    ++count[k];
  }
  // The expected counts add up to the whole text: 1 + 44 + 138 + 75 + 12 + 6 + 10 + 12 = 298.
  // Adding a line to the text means changing one of these and the total. A kind that never
  // occurred reads as 0 here.
  QCOMPARE(count[Kind::Title], 1);
  QCOMPARE(count[Kind::Empty], 44);
  QCOMPARE(count[Kind::Head], 138);
  QCOMPARE(count[Kind::Continuation], 75);
  QCOMPARE(count[Kind::Syntax], 12);
  QCOMPARE(count[Kind::Value], 6);
  QCOMPARE(count[Kind::Introduction], 10);
  QCOMPARE(count[Kind::Remark], 12);

  // Exactly two lines end with a blank, both continuation lines; and the text is plain
  // printable ASCII apart from its tabs and line ends.
  int trailing = 0;
  for (const QString& l : lines) {
    if (l.endsWith(QLatin1Char(' '))) {
      ++trailing;
      QCOMPARE(KindOf(l), Kind::Continuation);
    }
    // Codes 32 to 126 pass, so typographic quotes, dashes or a no-break space slipping into the
    // text would fail.
    for (QChar c : l) QVERIFY2(c == QLatin1Char('\t') || (c.unicode() >= 32 && c.unicode() < 127), qPrintable(l));
  }
  QCOMPARE(trailing, 2);
}

void HelpWindowTest::quotedLines() {
  const QStringList lines = Lines(ui::DnaHelpText());
  QCOMPARE(lines.size(), 298);
  // Keyed by line number from 1. The comparison is character for character, including tabs and
  // spelling, so even a small correction in the help text must be made here as well.
  const std::map<int, QString> quoted = {
      {1, "\t\t\t\tVozizIdur V2.32beta DNA"},
      {2, ""},
      {3, "\tThis is a very brief listing of all the DNA commands and how they work"},
      {4, "\tJust to keep it interesting it is told from a robot's eye view. HeHe!"},
      {5, ""},
      {6, "First here is a reminder of the mathematical operators"},
      {7, "These can only be used in the Action step of the DNA. (after START)"},
      {9, "add\t-----\tAdds the top two values on the stack and leaves the result on the stack"},
      {10, "\t\tThe original two numbers are removed."},
      {11, "\tSyntax.\t(15 25 add) will add 15 to 25 and leave 40 on the stack"},
      {46, ""},
      {47, ""},
      {48, "And here are the Boolean comparisson functions which can also be used in the condition step of the DNA"},
      {57, "And finally the System Variables which can also be found in the file (sysvars2.21.txt)"},
      {58, "Store a value in one of these locations or read a value from it to activate the command"},
      {59, "Many of these are READ ONLY! eg. You can't store a meaningful value into .refeye!"},
      {60, "There may be a few exceptions to this rule but hey! I have to keep some secrets."},
      {61, ""},
      {62, "Each of these labels represents a memory location. Remember to put a dot in front of them."},
      {63, "If you want to read a value the use a star too."},
      {64, "*.refeye will give you the value stored in the mem location represented by the label .refeye."},
      {80, "shoot\t-----\tMakes me shoot a particle from my front end(usually)."},
      {81, "shootval\t-----\tDefines the value of the particle shot with the shoot command."},
      {82, "backshot\t-----\tAny non zero value here makes me shoot backwards instead of forward. Neat huh?"},
      {83, "\tSyntax.\t(50 .shoot store) will store a value of 50 in my memory location 7 (.shoot)"},
      {84, "\t\tThe value stored in .shoot defines the memory location in which it will strike its target."},
      {85, "\t\tThe value stored in .shootval will be transferred into that memory location when the shot hits another "
           "robot"},
      {86, "\t\tA number of specific negative numbers can be used with .shoot."},
      {87, "\t-1\tForces the target robot to fire a -2 (containing some of his energy) shot back toward the first robot"},
      {88, "\t\tA -1 shot does not require a value to be stored in .shootval."},
      {89, "\t-2\tFires a shot containing some of the robot's energy."},
      {90, "\t-3\tFires a venom shot."},
      {91, "\t-4\tFires a shot containing some of the robot's waste."},
      {92, "\t-5\tPoison shot. Cannot be fired voluntarily, only in response to an incoming -1 shot."},
      {93, "\t-6\tAs -1 but specifically targets body points rather than energy points."},
      {105, "robage\t-----\tHow old am I? Returns my own age."},
      {106, "mass\t-----\tHow fat am I? Returns the my own mass."},
      {107, "maxvel\t-----\tHow fast can I move? Returns my maximum velocity. Depends on mass."},
      {108, "aim\t-----\tWhat direction am I facing? Returns my own aim direction."},
      {109, "eye1 thru eye9\t-----\tWhat am I looking at? Returns a value inversly proportional to my"},
      {110, "\t\tdistance from a viewed robot."},
      {111, "\t\tEach eye views a 10 degree arc."},
      {112, "\t\tEye5 looks straight ahead and is the most important eye of all since all reference variables."},
      {113, "\t\t(or refvars)are calculated from this eye."},
      {114, "\t\tEye1 looks to the extreme left. About 45 degrees from the centre"},
      {115, "\t\tEye9 looks to the extreme right. About 45 degrees from the centre"},
      {161, "\t!!TIES!!. These things are cool. I can do so much with them."},
      {202, "\tThe reference variables! This is where I read information about the robot in my eye5 cell. (or even the "
            "last one"},
      {203, "\twho used to be in it, as these refvars are never cleared aftr use.)"},
      {223, "\tThe personal variables! This is where I read information about myself."},
      {224, "\tIt would be pretty strange to be able to check your DNA but not my own, wouldn't it?"},
      {239, "\tMore advanced comunication methods."},
      {246, "\t\tBut I can also read your most closely guarded secrets if I really want to."},
      {255, "\tHere are some useful commands for combat and waste management."},
      {278, "\tThe Tie reference variables! This is where I read information about the robot on the other end of my "
            "tie."},
      {295, ""},
      {296, ""},
      {297, "\tWell that is all the stuff that they have given me so far. Maybe I will get more stuff to play with in "
            "later versions!"},
      {298, "\tSee You later"},
  };
  for (const auto& [n, line] : quoted) QCOMPARE(lines[n - 1], line);

  // Lines 77 and 78 are two heads of one name with different descriptions.
  QCOMPARE(HeadName(lines[76]), QStringLiteral("setaim"));
  QCOMPARE(HeadName(lines[77]), QStringLiteral("setaim"));
  // Guards against one line having simply been copied over the other, which the equal names alone
  // would not show.
  QVERIFY(lines[76] != lines[77]);
}

void HelpWindowTest::groupsAndTheirHeads() {
  const QStringList lines = Lines(ui::DnaHelpText());
  QCOMPARE(lines.size(), 298);
  // One slot more than there are lines, so that it can be indexed by line number from 1; slot 0
  // stays unused.
  std::vector<bool> inGroup(lines.size() + 1, false);
  int heads = 0;
  for (const Group& g : Groups()) {
    const QString where = QStringLiteral("group at line %1").arg(g.first);
    QVERIFY2(lines[g.first - 2].isEmpty() && lines[g.last].isEmpty(), qPrintable(where));
    QStringList found;
    for (int n = g.first; n <= g.last; ++n) {
      inGroup[n] = true;
      QVERIFY2(!lines[n - 1].isEmpty(), qPrintable(where));
      if (KindOf(lines[n - 1]) == Kind::Head) found << HeadName(lines[n - 1]);
    }
    // Compares names, order and repeats together, so two swapped heads fail as surely as a missing
    // one.
    QCOMPARE(found, g.heads);
    heads += static_cast<int>(found.size());
    // Continuation, syntax and value lines follow the head they belong to; only the group
    // of the poison and venom locations opens with three continuation lines.
    const int opening = g.first == 95 ? 3 : 0;
    for (int n = g.first; n < g.first + opening; ++n) QCOMPARE(KindOf(lines[n - 1]), Kind::Continuation);
    QCOMPARE(KindOf(lines[g.first + opening - 1]), Kind::Head);
  }
  QCOMPARE(heads, 138);
  // Every head belongs to one of the groups above.
  for (int n = 1; n <= lines.size(); ++n) {
    // This is the reverse check: the loop above shows that the groups hold the listed heads, and
    // this one that no head stands outside them.
    if (KindOf(lines[n - 1]) == Kind::Head) QVERIFY2(inGroup[n], qPrintable(QString::number(n)));
  }
  // Each arithmetic entry has one continuation and one syntax line; "angle" carries its
  // sentence on into its syntax line and adds two more lines.
  for (int first : {9, 13, 17, 21, 25, 29, 33, 37}) {
    QCOMPARE(KindOf(lines[first]), Kind::Continuation);
    QCOMPARE(KindOf(lines[first + 1]), Kind::Syntax);
  }
  QCOMPARE(KindOf(lines[41]), Kind::Continuation);
  QVERIFY(!lines[41].endsWith(QLatin1Char('.')));
  QCOMPARE(KindOf(lines[42]), Kind::Syntax);
  QCOMPARE(KindOf(lines[43]), Kind::Continuation);
  QCOMPARE(KindOf(lines[44]), Kind::Continuation);
}

void HelpWindowTest::namesAreKnownToTheLanguage() {
  const auto w = LanguageWorld();
  const QStringList lines = Lines(ui::DnaHelpText());
  QCOMPARE(lines.size(), 298);

  QStringList unknown;
  auto isSystemVariable = [&](const QString& name) {
    // A result of 0 is taken to mean that the name is unknown. The dot is put in front because the
    // heads are written without it, while the lookup here is for a label.
    return dna::TextToNumber(*w, std::string(".").append(name.toStdString()), 0) != 0;
  };
  for (int n = 1; n <= lines.size(); ++n) {
    if (KindOf(lines[n - 1]) != Kind::Head) continue;
    const QString head = HeadName(lines[n - 1]);
    if (n < kFirstSystemVariableLine) {
      std::string word = head.toStdString();
      std::string text = word;
      model::DNAToken token{};
      dna::ConvertToken(*w, text, token, 0, false);
      const bool command = token.type >= 2 && token.type <= 7;
      if (!command) unknown << head;
    } else {
      for (const QString& name : NamesOf(head)) {
        if (!isSystemVariable(name)) unknown << name;
      }
    }
  }
  // Every label written with its dot (".up", "*.refeye") names a system variable too.
  static const QRegularExpression dotted(QStringLiteral("(?:^|[\\s(*])\\.([A-Za-z][A-Za-z0-9]*)"));
  // The dot counts when it starts the line or follows a blank, "(" or "*", and a letter comes
  // next. So "*.refeye" and "(.shoot)" give names, while the full stop of a sentence and the dots
  // in "sysvars2.21.txt" do not.
  for (const QString& l : lines) {
    for (auto it = dotted.globalMatch(l); it.hasNext();) {
      const QString name = it.next().captured(1);
      if (!isSystemVariable(name)) unknown << name;
    }
  }
  // Names are collected over the whole text, and a label may be used many times, so the failure
  // message lists each missing name once.
  unknown.removeDuplicates();
  // Exceptions are taken out last, whichever of the checks reported them. The list is empty now,
  // so no name is excused.
  for (const QString& name : kNotInLanguage) unknown.removeAll(name);
  QVERIFY2(unknown.isEmpty(), qPrintable(unknown.join(QStringLiteral(", "))));
}

void HelpWindowTest::examplesDoWhatTheTextSays() {
  const QString text = ui::DnaHelpText();
  const auto w = LanguageWorld();

  // An example as the text writes it, run by the interpreter in a robot at (1000, 1000) with
  // the given cells; it leaves a value on top of the stack, values in cells, or (for a
  // comparison, run as a condition) a result.
  enum Leaves { kTop, kCells, kTrue, kFalse };
  // The field cells has two roles. For kCells it holds the result expected after the run; for the
  // other outcomes it holds memory set up before it. The field top matters for kTop alone, and a
  // negative value there asks for a range check in place of an exact one.
  struct Example {
    QString dna;
    Leaves leaves;
    std::map<int, int> cells;  // kCells: cell -> value after the run; else cells given
    int top = 0;
  };
  // Operands are taken in the order written: 25 15 sub gives 25 - 15 = 10. A name without a star
  // stands for its cell number, so ".nrg .memloc store" leaves 310 in cell 474. Each comparison
  // appears twice, once with a cell value on each side of its limit.
  const std::vector<Example> examples = {
      {"15 25 add", kTop, {}, 40},
      {"25 15 sub", kTop, {}, 10},
      {"5 6 mult", kTop, {}, 30},
      {"50 5 div", kTop, {}, 10},
      {"10 rnd", kTop, {}, -1},  // any of 0 to 10
      {".up inc", kCells, {{1, 1}}},
      {".aimsx dec", kCells, {{6, -1}}},
      {"10 .up store", kCells, {{1, 10}}},
      {"30 .up store", kCells, {{1, 30}}},
      {"50 .shoot store", kCells, {{7, 50}}},
      {"-3 .shoot store", kCells, {{7, -3}}},
      {"-4 .shoot store", kCells, {{7, -4}}},
      {".up .vloc store 0 .venval store", kCells, {{835, 1}, {836, 0}}},
      {"100 .strbody store", kCells, {{313, 100}}},
      {"50 .repro store", kCells, {{300, 50}}},
      {"1 .tie store", kCells, {{330, 1}}},
      {"1 .deltie store", kCells, {{467, 1}}},
      {"50 .sharenrg store", kCells, {{830, 50}}},
      {".nrg .memloc store", kCells, {{474, 310}}},
      {"*.refxpos *.refypos angle", kTop, {{689, 1000}, {690, 200}}, 314},  // straight above
      {"*.refxpos *.refypos angle .setaim store", kCells, {{19, 314}}},
      {"*.eye5 40 >", kTrue, {{505, 50}}},
      {"*.eye5 40 >", kFalse, {{505, 30}}},
      {"*.nrg 500 <", kTrue, {{310, 400}}},
      {"*.nrg 500 <", kFalse, {{310, 600}}},
  };
  for (const Example& e : examples) {
    // Ties the table to the help: the example must stand in the text word for word within
    // parentheses, so neither can be changed without the other.
    QVERIFY2(text.contains("(" + e.dna + ")"), qPrintable(e.dna));
    model::Robot& r = w->RobotArray[1];
    // A fresh robot for each example, since all of them run in slot 1 of one world. The results of
    // inc and dec, 1 and -1, rest on the cells starting at 0.
    r = model::Robot{};
    // The qualifier is needed: the enum above has a kTrue of its own, which hides the model's name
    // in this function.
    r.exist = model::kTrue;
    r.pos = model::Vector{1000.0f, 1000.0f, 0.0f};
    // The *.nrg examples do not rest on this value. They read cell 310, set to 400 or 600 below;
    // 1000 would make "500 <" false in both.
    r.nrg = 1000.0f;
    r.mem[689] = 1000;  // refxpos and refypos: the robot seen stands straight above
    r.mem[690] = 200;
    // For kCells the map is the expected result. Writing it into memory beforehand would let an
    // example pass without having stored anything.
    if (e.leaves != kCells) {
      for (const auto& [cell, value] : e.cells) r.mem[static_cast<size_t>(cell)] = static_cast<int16_t>(value);
    }
    w->HighestRobotSlot = 1;

    const bool compares = e.leaves == kTrue || e.leaves == kFalse;
    QStringList words = e.dna.split(QLatin1Char(' '));
    // A comparison is run in the condition part, as "cond *.eye5 40 > start stop", so that its
    // outcome ends up in CondResult. The others run in the action part, as "start 15 25 add stop",
    // and leave their result on the stack or in memory.
    if (compares) {
      words.prepend(QStringLiteral("cond"));
      words.append(QStringLiteral("start"));
    } else {
      words.prepend(QStringLiteral("start"));
    }
    words.append(QStringLiteral("stop"));
    // Element 0 is a blank token and the program starts at index 1. The variable shares its name
    // with the namespace, yet dna::ConvertToken still compiles, because a lookup before :: ignores
    // variables.
    model::DNAArray dna(1);
    for (const QString& word : words) {
      std::string t = word.toStdString();
      model::DNAToken token{};
      dna::ConvertToken(*w, t, token, 0, false);
      dna.push_back(token);
    }
    dna.push_back({10, 1});
    r.dna = dna;
    // The length is the index of the last token, as element 0 is not counted. "15 25 add" gives
    // five words with start and stop, plus the closing token: seven elements and a length of 6.
    r.DnaLen = static_cast<int16_t>(dna.size() - 1);

    dna::DnaMachine after;
    // The machine's state is copied out through the last argument, which is how the stack and the
    // condition result can be inspected after the run.
    dna::ExecuteDNAPlain(*w, 1, &after);
    switch (e.leaves) {
      case kTop:
        // Exactly one value may remain, so an operator that left an operand behind fails even with
        // the right result on top.
        QVERIFY2(after.IntStackPos == 1, qPrintable(e.dna));
        if (e.top >= 0) {
          QCOMPARE(after.IntStack[0], e.top);
        } else {
          // The outcome of rnd differs from run to run, so only its range can be checked, with
          // both ends allowed.
          QVERIFY2(after.IntStack[0] >= 0 && after.IntStack[0] <= 10, qPrintable(e.dna));
        }
        break;
      case kCells:
        for (const auto& [cell, value] : e.cells) {
          const int held = r.mem[static_cast<size_t>(cell)];
          QVERIFY2(held == value, qPrintable(QStringLiteral("%1: cell %2 holds %3").arg(e.dna).arg(cell).arg(held)));
        }
        break;
      case kTrue:
      case kFalse:
        // The interpreter's true is -1, not 1, and its false is 0.
        QVERIFY2(after.CondResult == (e.leaves == kTrue ? -1 : 0), qPrintable(e.dna));
        break;
    }
  }
}

void HelpWindowTest::opensWithItsCaptionsAndText() {
  QWidget owner;
  // Declared after owner and so destroyed before it. In the other order a parent would try to
  // delete a child that lives on the stack.
  ui::DNA_Help window(&owner);
  // As designed, before it loads.
  QCOMPARE(window.windowTitle(), QStringLiteral("Help for DNA commands"));
  QCOMPARE(window.lblTitle()->text(), QStringLiteral("Application Title"));

  window.Open();
  QVERIFY(window.isVisible());
  QVERIFY(!window.isModal());
  QCOMPARE(window.windowTitle(), QStringLiteral("VozizIdur V2.32beta DNA Help"));
  QCOMPARE(window.lblTitle()->text(), QStringLiteral("VozizIdur V2.32beta DNA Help"));
  QCOMPARE(window.size(), QSize(697, 489));
  // Equal limits mean that the user cannot resize the window, which the fixed positions checked
  // below rely on. The text box leaves 16 pixels on either side: 697 - 16 - 665 = 16.
  QCOMPARE(window.minimumSize(), window.maximumSize());
  QVERIFY(!(window.windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
  QCOMPARE(window.Help()->geometry(), QRect(16, 56, 665, 389));
  QCOMPARE(window.cmdOK()->geometry(), QRect(432, 456, 116, 23));
  QCOMPARE(window.cmdOK()->text(), QStringLiteral("Enough Already!!"));
  QVERIFY(window.cmdOK()->isDefault());
  QVERIFY(window.cmdOK()->font().bold());
  // The box accepts typing, and the two tests after this one use that to tell kept text from
  // reloaded text.
  QVERIFY(!window.Help()->isReadOnly());

  // The box holds the whole text, a paragraph per line: four tabs first, and after
  // "See You later" the break of the last line.
  QString expected = ui::DnaHelpText();
  // The text box gives its paragraphs back separated by a single LF, so the CR LF pairs must be
  // reduced before the two can be compared.
  expected.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  const QString shown = window.Help()->toPlainText();
  QCOMPARE(shown, expected);
  QVERIFY(shown.startsWith(QStringLiteral("\t\t\t\tVozizIdur")));
  QVERIFY(shown.endsWith(QStringLiteral("See You later\n")));
  // 298 lines plus the empty paragraph that follows the last line break.
  QCOMPARE(window.Help()->document()->blockCount(), 299);
}

void HelpWindowTest::openingAgainKeepsTextAndScroll() {
  QWidget owner;
  owner.show();
  ui::DNA_Help* window = ui::ShowDnaHelp(&owner);
  QVERIFY(window->isVisible());
  // Typing comes before scrolling, because a text box scrolls to its cursor on input and would
  // lose the position set below.
  QTest::keyClicks(window->Help(), QStringLiteral("my notes"));
  QScrollBar* bar = window->Help()->verticalScrollBar();
  // Without room to scroll, half of the maximum would be 0 and the comparison at the end would
  // prove nothing.
  QVERIFY(bar->maximum() > 0);
  bar->setValue(bar->maximum() / 2);
  const int scrolled = bar->value();
  const QString typed = window->Help()->toPlainText();

  // The window is still open here, so the second call must give back the same one without loading
  // it again; a reload would drop the typed notes.
  QCOMPARE(ui::ShowDnaHelp(&owner), window);
  QCOMPARE(window->Help()->toPlainText(), typed);
  QCOMPARE(bar->value(), scrolled);
}

void HelpWindowTest::closingAndReopeningReloads() {
  QWidget owner;
  owner.show();
  QString expected = ui::DnaHelpText();
  expected.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));

  // The button, Enter (also inside the text box), Esc and the close box each close it; the
  // next opening shows the text afresh, from the top.
  const std::vector<std::pair<const char*, std::function<void(ui::DNA_Help*)>>> closers = {
      {"button", [](ui::DNA_Help* h) { QTest::mouseClick(h->cmdOK(), Qt::LeftButton); }},
      {"enter in box", [](ui::DNA_Help* h) { QTest::keyClick(h->Help(), Qt::Key_Return); }},
      {"keypad enter", [](ui::DNA_Help* h) { QTest::keyClick(h->Help(), Qt::Key_Enter, Qt::KeypadModifier); }},
      {"escape", [](ui::DNA_Help* h) { QTest::keyClick(h->Help(), Qt::Key_Escape); }},
      {"close box", [](ui::DNA_Help* h) { h->close(); }},
  };
  // Gives the first pass an open, freshly loaded window. Each pass then ends by reopening it,
  // which sets up the next one.
  ui::DNA_Help* window = ui::ShowDnaHelp(&owner);
  for (const auto& [how, close] : closers) {
    QTest::keyClicks(window->Help(), QStringLiteral("scribble"));
    // Scrolled to the very end so that a position of 0 after reopening shows a real return to the
    // top.
    window->Help()->verticalScrollBar()->setValue(window->Help()->verticalScrollBar()->maximum());
    close(window);
    // Closing must hide the window and not destroy it, as the same pointer is used on the
    // following lines and in the next pass.
    QVERIFY2(!window->isVisible(), how);
    // What was typed stays until the window loads again; Enter added no line to it.
    QVERIFY2(window->Help()->toPlainText().contains(QStringLiteral("scribble")), how);
    // An Enter that reached the text box would add a line break, and "scribble" contains none, so
    // equal counts show that the key did nothing but close. This has to be checked before
    // reopening, which replaces the text.
    QVERIFY2(window->Help()->toPlainText().count(QLatin1Char('\n')) == expected.count(QLatin1Char('\n')), how);
    QCOMPARE(ui::ShowDnaHelp(&owner), window);
    QVERIFY2(window->isVisible(), how);
    QVERIFY2(window->Help()->toPlainText() == expected, how);
    QVERIFY2(window->Help()->verticalScrollBar()->value() == 0, how);
  }
}

// Supplies main with a QApplication, which the widgets need. As the test class is defined in this
// source file, its generated moc code has to be included after it.
QTEST_MAIN(HelpWindowTest)
#include "help_window_test.moc"
