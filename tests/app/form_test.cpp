// Start, close and the small tools of the main window, on the offscreen platform.

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QPushButton>
#include <QTranslator>
#include <QDir>
#include <QGuiApplication>
#include <QMenu>
#include <QPixmap>
#include <QScreen>
#include <QTest>
#include <cmath>

#include "app/acquisition.h"
#include "app/input_filters.h"
#include "app/qt_translation.h"
#include "app/radio_group.h"
#include "app/string_grid.h"
#include "app/up_down.h"
#include "app_test_support.h"
#include "dxf/reader.h"
#include "dxf_samples.h"
#include "geometry/sun.h"
#include "ui_form1.h"

namespace zole {
namespace {

using test::ReadFile;
using test::RecordedForm;
using test::ScratchDir;
using test::WriteFile;

// The line edits whose texts the restart test overwrites and expects back. Edit9 is left out
// because its text follows UpDown5: the restart test sets the position to 17 and then expects
// Edit9 to read "17".
std::vector<QLineEdit*> SettingBoxes(Ui::TForm1& ui) {
  return {ui.Edit3,  ui.Edit5,  ui.Edit23, ui.Edit12, ui.Edit4,  ui.Edit6,  ui.Edit38,
          ui.Edit2,  ui.Edit7,  ui.Edit11, ui.Edit17, ui.Edit15, ui.Edit19, ui.Edit20,
          ui.Edit21, ui.Edit24, ui.Edit25, ui.Edit13, ui.Edit18, ui.Edit22, ui.Edit27,
          ui.Edit28, ui.Edit29, ui.Edit30, ui.Edit31, ui.Edit32, ui.Edit33, ui.Edit34,
          ui.Edit35, ui.Edit36, ui.Edit37, ui.Edit8,  ui.Edit40, ui.Edit50, ui.Edit51,
          ui.BoundaryLayerBox, ui.MarkLayerBox};
}

// The check boxes the restart test flips. Most of them start checked, so after the flip they come
// back unchecked. CheckBox9, CheckBox13 and CheckBox12 start unchecked, so they are the three
// expected back checked.
std::vector<QCheckBox*> SettingChecks(Ui::TForm1& ui) {
  return {ui.CheckBox8, ui.CheckBox4,  ui.CheckBox3,  ui.CheckBox5,  ui.CheckBox9, ui.CheckBox6,
          ui.CheckBox7, ui.CheckBox10, ui.CheckBox11, ui.CheckBox13, ui.CheckBox12};
}

// The radio groups set to item 2 before closing. RadioGroup4 is not listed because it moves with
// RadioGroup2 (see SeasonAndAreaModeChoices). Even so, after the restart it is expected at item 2
// as well.
std::vector<TRadioGroup*> SettingGroups(Ui::TForm1& ui) {
  return {ui.RadioGroup1, ui.RadioGroup3, ui.RadioGroup5, ui.RadioGroup6, ui.RadioGroup2};
}

// With a fresh scratch folder there is no settings file to read, so every control must show its
// built-in default. Each case pairs a box with the exact text expected, including the empty
// MarkLayerBox.
TEST(FormStart, FirstStartWithoutSettingsFile) {
  ScratchDir dir;
  RecordedForm w(dir.places());
  Ui::TForm1& ui = w.form->controls();
  struct Case {
    QLineEdit* box;
    const char* text;
  };
  for (const Case& c : {Case{ui.Edit3, "36"},
                        Case{ui.Edit5, "0"},
                        Case{ui.Edit23, "0"},
                        Case{ui.Edit12, "90.0"},
                        Case{ui.Edit4, "4.0"},
                        Case{ui.Edit6, "0.0"},
                        Case{ui.Edit38, "300.0"},
                        Case{ui.Edit2, "8.0"},
                        Case{ui.Edit7, "16.0"},
                        Case{ui.Edit11, "1.0"},
                        Case{ui.Edit17, "0"},
                        Case{ui.Edit15, "25"},
                        Case{ui.Edit19, "200"},
                        Case{ui.Edit20, "3.0"},
                        Case{ui.Edit21, "100"},
                        Case{ui.Edit24, "10"},
                        Case{ui.Edit25, "2"},
                        Case{ui.Edit13, "0"},
                        Case{ui.Edit18, "0"},
                        Case{ui.Edit22, "10.0"},
                        Case{ui.Edit27, "ZOLE_JIKOKU"},
                        Case{ui.Edit28, "ZOLE_TOUJI"},
                        Case{ui.Edit29, "ZOLE_HEKIMEN"},
                        Case{ui.Edit30, "ZOLE_HWAKU"},
                        Case{ui.Edit31, "ZOLE_HTOJI"},
                        Case{ui.Edit32, "ZOLE_NINI"},
                        Case{ui.Edit33, "ZOLE_TENKU"},
                        Case{ui.Edit34, "ZOLE_TMEMORI"},
                        Case{ui.Edit35, "ZOLE_THATCH"},
                        Case{ui.Edit36, "ZOLE_TSANSYA"},
                        Case{ui.Edit37, "ZOLE_TTATEITI"},
                        Case{ui.Edit8, "75"},
                        Case{ui.Edit40, "300"},
                        Case{ui.Edit9, "4"},
                        Case{ui.BoundaryLayerBox, "ZOLE_KYOUKAI"},
                        Case{ui.MarkLayerBox, ""}}) {
    // The object name tells which box failed, since one loop covers all 36 cases.
    SCOPED_TRACE(c.box->objectName().toStdString());
    EXPECT_EQ(c.box->text().toStdString(), c.text);
  }
  // All 14 hour items of CheckListBox1 start checked. The last one is 8.0Hr.
  for (int i = 0; i < ui.CheckListBox1->count(); ++i) {
    EXPECT_EQ(ui.CheckListBox1->item(i)->checkState(), Qt::Checked) << i;
  }
  EXPECT_EQ(ui.CheckListBox1->count(), 14);
  EXPECT_EQ(ui.CheckListBox1->item(13)->text(), QStringLiteral("8.0Hr"));
  // The three step groups start at item 1, whose text is 30秒. StatusSite moves them to item 2 to
  // get the quicker runs.
  for (TRadioGroup* g : {ui.RadioGroup3, ui.RadioGroup5, ui.RadioGroup6}) {
    EXPECT_EQ(g->itemIndex(), 1) << g->objectName().toStdString();
    EXPECT_EQ(g->item(1)->text(), QStringLiteral("30秒"));
  }
  EXPECT_EQ(ui.RadioGroup1->itemIndex(), 0);
  EXPECT_EQ(ui.RadioGroup2->itemIndex(), 0);
  EXPECT_EQ(ui.RadioGroup4->itemIndex(), 0);
  EXPECT_FALSE(ui.CheckBox3->isEnabled());  // tables exist only in the triangle modes
  // The double negation passes only when CheckBox8 starts checked.
  EXPECT_FALSE(ui.CheckBox8->isChecked() == false);
  EXPECT_FALSE(ui.CheckBox13->isChecked());
  // Season group item 0 is the starting choice, and it stands for the winter declination.
  EXPECT_EQ(w.form->workspace().sun.SunDecl, SeasonDeclination(Season::Winter));
  EXPECT_EQ(ui.PageControl1->currentIndex(), 0);
  // The built-in city list has 48 entries. The reference entry comes first, and short names are
  // padded with spaces so the commas line up.
  EXPECT_EQ(ui.ComboBox1->count(), 48);
  EXPECT_EQ(ui.ComboBox1->itemText(0), QStringLiteral("基準  ,36°00′"));
  EXPECT_EQ(ui.ComboBox1->itemText(1), QStringLiteral("北海道,43°04′"));
  EXPECT_EQ(ui.ComboBox1->itemText(47), QStringLiteral("沖縄  ,26°12′"));
  // Row 0 of each grid holds its column captions, each with a leading space.
  EXPECT_EQ(Cell(*ui.StringGrid1, 1, 0), QStringLiteral(" X座標"));
  EXPECT_EQ(Cell(*ui.StringGrid2, 10, 0), QStringLiteral(" 出時刻 3"));
  EXPECT_EQ(ui.StringGrid2->columnWidth(0), 30);
  EXPECT_EQ(ui.StringGrid2->columnWidth(5), 64);
  // Computing buttons wait for the first acquisition; stop buttons for a running command.
  for (QPushButton* b : {ui.Button3, ui.Button17, ui.Button8, ui.Button9, ui.Button11, ui.Button4,
                         ui.Button5, ui.Button6, ui.Button10, ui.Button7}) {
    // Every computing and stop button starts disabled. Button2, which starts the acquisition, is
    // the only command button checked as enabled.
    EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();
  }
  EXPECT_TRUE(ui.Button2->isEnabled());

  // The form is centred on the primary screen: the position is half the spare width and height.
  // For example, an 800×600 screen and the 379×272 form give (421/2, 328/2) = (210, 164), using
  // integer division.
  const QRect screen = QGuiApplication::primaryScreen()->geometry();
  EXPECT_EQ(w.form->pos(), QPoint((screen.width() - w.form->width()) / 2,
                                  (screen.height() - w.form->height()) / 2));
  EXPECT_EQ(w.form->size(), QSize(379, 272));
  // The window stays on top and has no maximize button.
  EXPECT_TRUE(w.form->windowFlags() & Qt::WindowStaysOnTopHint);
  EXPECT_FALSE(w.form->windowFlags() & Qt::WindowMaximizeButtonHint);
  // Starting without a settings file raises no message box.
  EXPECT_TRUE(w.messages->empty());
}

TEST(FormStart, CloseAndRestartRestoresEverySetting) {
  ScratchDir dir;
  // A key of another version must survive the save.
  WriteFile(dir.places().Ini(), "[Plugin]\r\nkept=yes\r\n");
  {
    // The form is destroyed at the end of this block, and that is when the settings are written.
    // The file is read only after the block.
    RecordedForm w(dir.places());
    Ui::TForm1& ui = w.form->controls();
    // Each box gets its own object name plus "x". A value read back into the wrong box therefore
    // shows up as a mismatched name.
    for (QLineEdit* box : SettingBoxes(ui)) box->setText(box->objectName() + QStringLiteral("x"));
    for (QCheckBox* box : SettingChecks(ui)) box->setChecked(!box->isChecked());
    for (TRadioGroup* g : SettingGroups(ui)) g->setItemIndex(2);
    // An item is unchecked when i % 3 is nonzero. Only items 0, 3, 6, 9 and 12 stay checked.
    for (int i = 0; i < 14; ++i) {
      ui.CheckListBox1->item(i)->setCheckState(i % 3 ? Qt::Unchecked : Qt::Checked);
    }
    ui.UpDown5->setPosition(17);
    w.form->move(31, 42);
  }
  // The searches below run on the raw text. They check the keys, their neighbours and the CRLF
  // line ends all at once.
  const std::string text = ReadFile(dir.places().Ini());
  EXPECT_NE(text.find("[Plugin]\r\nkept=yes\r\n"), std::string::npos);
  EXPECT_NE(text.find("[Nini]\r\nkankaku=2\r\n"), std::string::npos);
  // Left and Top come from the move to (31, 42) just before closing.
  EXPECT_NE(text.find("[Form]\r\nLeft=31\r\nTop=42\r\n"), std::string::npos);
  // Written in the closing order: Tokutei between two Common keys, the type B switches
  // before NextRow.
  EXPECT_NE(text.find("[Tokutei]\r\ntakasa=Edit6x\r\n"), std::string::npos);
  // kisetsu=2 is the season group at item 2. After the restart it gives the summer declination
  // checked below.
  EXPECT_NE(text.find("takasa=Edit4x\r\ntakasa2=Edit38x\r\nkisetsu=2\r\n"), std::string::npos);
  // The flipped type B checks are written as 0. NextRow is written as 1 because its check was
  // flipped from off.
  EXPECT_NE(
      text.find("HankeiB=Edit21x\r\nKyusekiB=0\r\nMojiB=Edit22x\r\ntateitiB=0\r\nNextRow=1\r\n"),
      std::string::npos);
  EXPECT_NE(text.find("Htouji=Edit31x\r\n"), std::string::npos);

  // A second form over the same places reads back the file that was just written.
  RecordedForm again(dir.places());
  Ui::TForm1& ui = again.form->controls();
  for (QLineEdit* box : SettingBoxes(ui)) {
    EXPECT_EQ(box->text(), box->objectName() + QStringLiteral("x"));
  }
  EXPECT_TRUE(ui.CheckBox9->isChecked());  // default false
  for (QCheckBox* box : SettingChecks(ui)) {
    if (box != ui.CheckBox9 && box != ui.CheckBox13 && box != ui.CheckBox12) {
      EXPECT_FALSE(box->isChecked()) << box->objectName().toStdString();
    }
  }
  EXPECT_TRUE(ui.CheckBox13->isChecked());
  EXPECT_TRUE(ui.CheckBox12->isChecked());
  for (TRadioGroup* g : SettingGroups(ui))
    EXPECT_EQ(g->itemIndex(), 2) << g->objectName().toStdString();
  // RadioGroup4 is expected at 2 although only RadioGroup2 was set directly.
  EXPECT_EQ(ui.RadioGroup4->itemIndex(), 2);
  EXPECT_TRUE(ui.CheckBox3->isEnabled());
  EXPECT_EQ(again.form->workspace().sun.SunDecl, SeasonDeclination(Season::Summer));
  for (int i = 0; i < 14; ++i) {
    EXPECT_EQ(ui.CheckListBox1->item(i)->checkState(), i % 3 ? Qt::Unchecked : Qt::Checked) << i;
  }
  EXPECT_EQ(ui.UpDown5->position(), 17);
  // Edit9 shows the UpDown5 position, so it reads 17 without being written itself.
  EXPECT_EQ(ui.Edit9->text(), QStringLiteral("17"));
  EXPECT_EQ(again.form->pos(), QPoint(31, 42));
}

// The whole file of a first close: every key with its default, in the closing order (each new
// key lands at the end of its section, a new section at the end of the file).
TEST(FormStart, FirstCloseWritesEveryDefaultInTheClosingOrder) {
  ScratchDir dir;
  QPoint pos;
  {
    // The position is taken while the form exists, because the expected [Form] section needs it
    // once the form is gone.
    RecordedForm w(dir.places());
    pos = w.form->pos();
  }
  std::string expected = "[Form]\r\nLeft=" + std::to_string(pos.x()) + "\r\nTop=" + std::to_string(pos.y()) +
                         "\r\n"
                         "[Common]\r\nido1=36\r\nido2=0\r\nido3=0\r\nmakita=90.0\r\ntakasa=4.0\r\n"
                         "takasa2=300.0\r\nkisetsu=0\r\n"
                         "[Tokutei]\r\ntakasa=0.0\r\n"
                         "[Jikoku]\r\nkaishi=8.0\r\nowari=16.0\r\nkankaku=1.0\r\n"
                         "[Touji]\r\n";
  // The keys chk0 to chk13 are all 1 because every hour item starts checked.
  for (int i = 0; i < 14; ++i) expected += "chk" + std::to_string(i) + "=1\r\n";
  expected +=
      "kankaku=1\r\nkankaku2=1\r\nkankaku3=1\r\ntyokusen=4\r\ntyokuchk=1\r\n"
      "[Nini]\r\nkankaku=1\r\n"
      "[Hekimen]\r\nsenjou=1\r\n"
      "[Tenku]\r\nTakasa=0\r\nMenseki=0\r\nHankei=25\r\nKyuseki=1\r\nSyakudo=200\r\nMoji=3.0\r\n"
      "tateiti=1\r\nHankeiB=100\r\nKyusekiB=1\r\nMojiB=10.0\r\ntateitiB=1\r\nNextRow=0\r\n"
      "MemoriB=10\r\nHatchB=2\r\nMemori=0\r\nHatch=0\r\nIkkatsuA=75\r\nIkkatsuB=300\r\nKaiten=1\r\n"
      "[Layer]\r\nJikoku=ZOLE_JIKOKU\r\nTouji=ZOLE_TOUJI\r\nHekimen=ZOLE_HEKIMEN\r\n"
      "Hwaku=ZOLE_HWAKU\r\nHtouji=ZOLE_HTOJI\r\nNini=ZOLE_NINI\r\nTenku=ZOLE_TENKU\r\n"
      "Tmemori=ZOLE_TMEMORI\r\nThatch=ZOLE_THATCH\r\nTsansya=ZOLE_TSANSYA\r\n"
      "Ttateiti=ZOLE_TTATEITI\r\nKyoukai=ZOLE_KYOUKAI\r\nSokutei=\r\n"
      "[Hizolezu]\r\nJikokunomi=1\r\n"
      "[Bairitsu]\r\njihunbyou=0\r\nkeat=0\r\n"
      "[Kisei]\r\njikan5=4\r\njikan10=2.5\r\n";
  // The whole file is compared for exact equality, so any extra, missing or reordered key fails
  // the test.
  EXPECT_EQ(ReadFile(dir.places().Ini()), expected);
}

TEST(FormStart, AboutBoxSaysWhereTheSettingsAre) {
  ScratchDir dir;
  struct Case {
    bool programFolderWritable;
    const char* says;
  };
  for (const Case& c :
       {Case{true, "実行ファイルと同じフォルダ"}, Case{false, "ユーザーの設定フォルダ"}}) {
    SCOPED_TRACE(c.says);
    // The writability probe returns the case's flag. This makes ChooseFilePlaces pick the program
    // folder in one case and the user folder in the other.
    const FilePlaces places =
        ChooseFilePlaces(dir.path() / "bin" / "Zole", dir.path() / "user",
                         [&](const auto&) { return c.programFolderWritable; });
    // The chosen data folder is created first, because closing the form writes Zole.ini there.
    std::filesystem::create_directories(places.dataDir);
    {
      RecordedForm w(places);
      const QString text = w.form->controls().LabelSettingsPlace->text();
      EXPECT_TRUE(text.contains(QString::fromUtf8(c.says))) << text.toStdString();
      EXPECT_TRUE(text.contains(QString::fromStdString(places.dataDir.string())));
    }
    // The settings file exists in the chosen folder once the form has closed.
    EXPECT_TRUE(std::filesystem::exists(places.dataDir / "Zole.ini"));
  }
}

TEST(FormStart, DamagedSettingsFallBackToDefaults) {
  ScratchDir dir;
  // Each value is out of range: kankaku2=7, tyokusen=99, kisetsu=-1, and a position far off every
  // screen.
  WriteFile(dir.places().Ini(),
            "[Form]\r\nLeft=-30000\r\nTop=-30000\r\n"
            "[Touji]\r\nkankaku2=7\r\ntyokusen=99\r\n"
            "[Common]\r\nkisetsu=-1\r\n");
  RecordedForm w(dir.places());
  Ui::TForm1& ui = w.form->controls();
  // An index no item has would leave a command without a choice.
  EXPECT_EQ(ui.RadioGroup5->itemIndex(), 1);
  // kisetsu=-1 falls back to item 0.
  EXPECT_EQ(ui.RadioGroup1->itemIndex(), 0);
  // With tyokusen=99 in the file, UpDown5 ends at 20, not 99.
  EXPECT_EQ(ui.UpDown5->position(), 20);
  // A window on no screen could not be reached: it is centred.
  const QRect screen = QGuiApplication::primaryScreen()->geometry();
  EXPECT_EQ(w.form->pos(), QPoint((screen.width() - w.form->width()) / 2,
                                  (screen.height() - w.form->height()) / 2));
}

TEST(FormStart, CityListFileReplacesTheBuiltInList) {
  // The cases use 3 and 50 lines, fewer and more than the 48 built-in entries, so the count shows
  // that the file replaces the list rather than adding to it.
  for (int lines : {3, 50}) {
    SCOPED_TRACE(lines);
    ScratchDir dir;
    std::string list;
    // Line i reads 市i,(30 + i%10)°1(i%10)′. For i = 2 that gives 市2,32°12′, the item checked
    // below.
    for (int i = 0; i < lines; ++i)
      list += "市" + std::to_string(i) + "," + std::to_string(30 + i % 10) + "°1" +
              std::to_string(i % 10) + "′\r\n";
    WriteFile(dir.path() / "zole_ido.txt", list);
    RecordedForm w(dir.places());
    Ui::TForm1& ui = w.form->controls();
    ASSERT_EQ(ui.ComboBox1->count(), lines);
    EXPECT_EQ(ui.ComboBox1->itemText(2), QStringLiteral("市2,32°12′"));
    // No city is selected, so the latitude boxes keep their own values.
    EXPECT_EQ(ui.ComboBox1->currentIndex(), -1);
  }
}

TEST(FormStart, CityListInTheWindowsCodePage) {
  ScratchDir dir;
  // "東京,35°40′" and "大阪,34°41′" as a Windows editor saves them.
  WriteFile(dir.path() / "zole_ido.txt",
            "\x93\x8c\x8b\x9e,35\x81\x8b"
            "40\x81\x8c\r\n\x91\xe5\x8d\xe3,34\x81\x8b"
            "41\x81\x8c\r\n");
  RecordedForm w(dir.places());
  Ui::TForm1& ui = w.form->controls();
  ASSERT_EQ(ui.ComboBox1->count(), 2);
  EXPECT_EQ(ui.ComboBox1->itemText(1), QStringLiteral("大阪,34°41′"));
  ui.ComboBox1->setCurrentIndex(0);
  // The change handler is called directly after entry 0 is chosen. It fills the degree and minute
  // boxes from the first city.
  w.form->ComboBox1Change();
  EXPECT_EQ(ui.Edit3->text(), QStringLiteral("35"));
  EXPECT_EQ(ui.Edit5->text(), QStringLiteral("40"));
}

TEST(FormTools, LatitudePickerFillsTheLatitudeBoxes) {
  ScratchDir dir;
  RecordedForm w(dir.places());
  Ui::TForm1& ui = w.form->controls();
  struct Case {
    const char* entry;
    const char* deg;
    const char* min;
    const char* sec;
  };
  // A missing seconds part gives 00. An entry with no latitude at all ("どこか") leaves 36, 00, 00 in
  // the boxes.
  for (const Case& c :
       {Case{"基準  ,36°00′", "36", "00", "00"}, Case{"東京  ,35°40′", "35", "40", "00"},
        Case{"札幌,43°03′39″", "43", "03", "39"}, Case{"どこか", "36", "00", "00"}}) {
    SCOPED_TRACE(c.entry);
    // Clearing the list makes the case's entry the only item.
    ui.ComboBox1->clear();
    ui.ComboBox1->addItem(QString::fromUtf8(c.entry));
    ui.ComboBox1->setCurrentIndex(0);
    w.form->ComboBox1Change();
    EXPECT_EQ(ui.Edit3->text().toStdString(), c.deg);
    EXPECT_EQ(ui.Edit5->text().toStdString(), c.min);
    EXPECT_EQ(ui.Edit23->text().toStdString(), c.sec);
  }
}

TEST(FormTools, DegreesMinutesSecondsConverter) {
  ScratchDir dir;
  RecordedForm w(dir.places());
  Ui::TForm1& ui = w.form->controls();
  struct ToDecimal {
    const char* d;
    const char* m;
    const char* s;
    const char* decimal;
  };
  // The decimal is degrees + minutes/60 + seconds/3600, shown with four decimals. For example, 130
  // + 33/60 = 130.55 gives 130.5500. Empty seconds and a non-number such as "x" count as 0, so 0 +
  // 30/60 gives 0.5000.
  for (const ToDecimal& c :
       {ToDecimal{"130", "33", "00", "130.5500"}, ToDecimal{"35", "41", "", "35.6833"},
        ToDecimal{"x", "30", "0", "0.5000"},
        // Exactly 0.11875: summed in extended precision it rounds to just below.
        ToDecimal{"0", "7", "7.5", "0.1187"}}) {
    SCOPED_TRACE(c.decimal);
    ui.Edit46->setText(c.d);
    ui.Edit47->setText(c.m);
    ui.Edit48->setText(c.s);
    ui.SpeedButton6->click();
    EXPECT_EQ(ui.Edit49->text().toStdString(), c.decimal);
  }
  // SpeedButton7 splits the decimal back into parts, cutting off rather than rounding. For
  // 10.9999, 0.9999 × 60 = 59.994 gives 59 minutes, and 0.994 × 60 = 59.64 gives 59 seconds. Text
  // that is not a number gives 0, 00, 00. A negative value with a zero degree part carries its
  // sign on the minutes.
  for (const ToDecimal& c :
       {ToDecimal{"130", "33", "00", "130.5500"}, ToDecimal{"9", "30", "00", "9.5"},
        // 35.4 - 35 is 0.39999...: still 24 minutes, not 23'59".
        ToDecimal{"35", "24", "00", "35.4"}, ToDecimal{"0", "42", "00", "0.7"},
        // Truncated, not rounded.
        ToDecimal{"10", "59", "59", "10.9999"}, ToDecimal{"0", "00", "00", "abc"},
        ToDecimal{"-9", "-30", "00", "-9.5"}, ToDecimal{"0", "-30", "00", "-0.5"},
        // Far beyond any angle, yet no overflow.
        ToDecimal{"10000000000000000", "00", "00", "1e16"},
        ToDecimal{"2600000000000000", "30", "00", "2600000000000000.5"}}) {
    SCOPED_TRACE(c.decimal);
    ui.Edit49->setText(c.decimal);
    ui.SpeedButton7->click();
    EXPECT_EQ(ui.Edit46->text().toStdString(), c.d);
    EXPECT_EQ(ui.Edit47->text().toStdString(), c.m);
    EXPECT_EQ(ui.Edit48->text().toStdString(), c.s);
  }
}

// Row 0 is left alone, so the captions stay. Every cell of the data rows is named by its row and
// column, so a moved cell shows where it came from.
void FillGrid(QTableWidget& grid, int dataRows) {
  SetRowCount(grid, dataRows + 1);
  for (int r = 1; r <= dataRows; ++r) {
    for (int c = 0; c < grid.columnCount(); ++c)
      SetCell(grid, c, r, QStringLiteral("r%1c%2").arg(r).arg(c));
  }
}

TEST(FormTools, GridPopupReversesAndCopies) {
  ScratchDir dir;
  RecordedForm w(dir.places());
  Ui::TForm1& ui = w.form->controls();
  struct Case {
    int page;
    QTableWidget* grid;
    QTableWidget* other;
  };
  // Page 4 goes with StringGrid1 and page 2 with StringGrid2. The popup acts on the grid of the
  // current page only.
  for (const Case& c :
       {Case{4, ui.StringGrid1, ui.StringGrid2}, Case{2, ui.StringGrid2, ui.StringGrid1}}) {
    SCOPED_TRACE(c.page);
    ui.PageControl1->setCurrentIndex(c.page);
    FillGrid(*c.grid, 4);
    FillGrid(*c.other, 2);
    w.form->N2Click();
    // After reversing, row r holds old row 5 − r. Row 1 now shows r4c1 and row 4 shows r1c1.
    for (int r = 1; r <= 4; ++r) EXPECT_EQ(Cell(*c.grid, 1, r), QStringLiteral("r%1c1").arg(5 - r));
    EXPECT_EQ(Cell(*c.grid, 1, 0), QStringLiteral(" X座標"));
    EXPECT_EQ(Cell(*c.other, 1, 1), QStringLiteral("r1c1"));  // the other grid stays

    // A single data row comes back unchanged from the reversal.
    FillGrid(*c.grid, 1);
    w.form->N2Click();
    EXPECT_EQ(Cell(*c.grid, 1, 1), QStringLiteral("r1c1"));

    // N1Click copies the caption row and every data row, cells joined by tabs and each row ended
    // with CRLF. Two data rows give three lines.
    FillGrid(*c.grid, 2);
    w.form->N1Click();
    QString expected;
    for (int r = 0; r <= 2; ++r) {
      QStringList cells;
      for (int col = 0; col < c.grid->columnCount(); ++col) cells << Cell(*c.grid, col, r);
      expected += cells.join('\t') + "\r\n";
    }
    EXPECT_EQ(QGuiApplication::clipboard()->text(), expected);
    EXPECT_TRUE(expected.startsWith(QStringLiteral("番号\t X座標\t")));

    // With only the caption row left, the clipboard holds exactly one line.
    SetRowCount(*c.grid, 1);
    w.form->N1Click();
    EXPECT_EQ(QGuiApplication::clipboard()->text().count(QStringLiteral("\r\n")), 1);
  }
}

TEST(FormTools, GridCorrectionsOfPageSky2) {
  ScratchDir dir;
  RecordedForm w(dir.places());
  Ui::TForm1& ui = w.form->controls();
  ui.PageControl1->setCurrentIndex(4);
  // The form is shown and made active so that key clicks reach the editors and focus can be
  // checked.
  w.form->show();
  QApplication::setActiveWindow(w.form.get());
  QTableWidget& grid = *ui.StringGrid1;
  FillGrid(grid, 3);
  // Clearing column 2 of row 2 gives a row with an X but no Y.
  SetCell(grid, 2, 2, QString());  // row 2 has no Y
  // The four buttons are enabled by hand so that their disabling by the height edit can be seen.
  for (QPushButton* b : {ui.Button13, ui.Button14, ui.Button18, ui.Button24}) b->setEnabled(true);

  // Before any row is chosen the first one is current.
  QTest::keyClicks(ui.Edit10, "Q");
  // Typed text goes to column 3 of row 1, the row that is current before any row is chosen.
  EXPECT_EQ(Cell(grid, 3, 1), QStringLiteral("Q"));
  ui.Edit10->clear();

  // Choosing a row copies its columns 3 and 4 into Edit10 and Edit26.
  SetCurrentRow(grid, 2);
  // Choosing a row with an X shows its name and height in the two editors.
  EXPECT_EQ(ui.Edit10->text(), QStringLiteral("r2c3"));
  EXPECT_EQ(ui.Edit26->text(), QStringLiteral("r2c4"));
  QTest::keyClicks(ui.Edit26, "5");
  EXPECT_EQ(Cell(grid, 4, 2), QStringLiteral("r2c4"));  // without Y, nothing changes
  EXPECT_TRUE(ui.Button13->isEnabled());
  ui.Edit10->clear();
  QTest::keyClicks(ui.Edit10, "P");
  EXPECT_EQ(Cell(grid, 3, 2), QStringLiteral("P"));  // the name needs only X

  // Row 3 has both X and Y, so the typed height lands in column 4 and the four buttons are
  // disabled.
  SetCurrentRow(grid, 3);
  ui.Edit26->clear();
  QTest::keyClicks(ui.Edit26, "-1.5");
  EXPECT_EQ(Cell(grid, 4, 3), QStringLiteral("-1.5"));
  for (QPushButton* b : {ui.Button13, ui.Button14, ui.Button18, ui.Button24}) {
    EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();
  }
  QTest::keyClick(ui.Edit26, Qt::Key_Return);  // after the last row: back to row 1
  EXPECT_EQ(CurrentRow(grid), 1);
  // The wrap back to row 1 also returns focus to the name editor, Edit10.
  EXPECT_EQ(QApplication::focusWidget(), ui.Edit10);
}

TEST(FormTools, KeyFiltersOfTheNumberBoxes) {
  ScratchDir dir;
  RecordedForm w(dir.places());
  w.form->show();
  // kBoxFilters names each filtered box and its key class. The box is found by that name, so a
  // renamed box fails the ASSERT.
  for (const BoxFilter& f : kBoxFilters) {
    auto* box = w.form->findChild<QLineEdit*>(
        QString::fromUtf8(f.box.data(), static_cast<int>(f.box.size())));
    ASSERT_NE(box, nullptr);
    SCOPED_TRACE(box->objectName().toStdString());
    box->clear();
    // "1a, .-2" is reduced according to the key class. Class D keeps the digits, giving 12. DP
    // also keeps the point, giving 1.2. Any other class also keeps the minus, giving 1.-2.
    // Letters, commas and spaces are dropped in every class.
    QTest::keyClicks(box, "1a, .-2");
    const char* expected = f.keys == KeyClass::D ? "12" : f.keys == KeyClass::DP ? "1.2" : "1.-2";
    EXPECT_EQ(box->text().toStdString(), expected);
    // Backspace gets through the filter and removes one character.
    QTest::keyClick(box, Qt::Key_Backspace);
    EXPECT_EQ(box->text().size(), static_cast<qsizetype>(std::strlen(expected) - 1));
  }
  Ui::TForm1& ui = w.form->controls();
  ui.Edit23->clear();
  QTest::keyClicks(ui.Edit23, "1a");  // the seconds box has no filter
  EXPECT_EQ(ui.Edit23->text(), QStringLiteral("1a"));
}

TEST(FormTools, EnterMovesAlongTheChains) {
  ScratchDir dir;
  RecordedForm w(dir.places());
  w.form->show();
  QApplication::setActiveWindow(w.form.get());
  Ui::TForm1& ui = w.form->controls();
  struct Case {
    QLineEdit* from;
    QLineEdit* to;  // the box itself: Enter is only consumed
  };
  // Each Return passes focus to the next box in its chain. Edit4 ends its chain, and Edit5 leads
  // to Edit23.
  for (const Case& c :
       {Case{ui.Edit12, ui.Edit2}, Case{ui.Edit2, ui.Edit7}, Case{ui.Edit7, ui.Edit11},
        Case{ui.Edit11, ui.Edit4}, Case{ui.Edit4, ui.Edit4}, Case{ui.Edit3, ui.Edit5},
        Case{ui.Edit5, ui.Edit23}}) {
    SCOPED_TRACE(c.from->objectName().toStdString());
    c.from->setFocus();
    const QString before = c.from->text();
    QTest::keyClick(c.from, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), c.to);
    // The box text stays unchanged, because the Return is consumed and not typed.
    EXPECT_EQ(c.from->text(), before);
  }
}

TEST(FormTools, KeysReachingTheWindowItself) {
  test::App();  // key events belong to an application's keyboard
  struct Case {
    int key;
    const char* text;
    Qt::KeyboardModifiers modifiers;
    bool allowed;
  };
  // Digits, the point, Return and Backspace are let through; letters, minus and space are refused.
  for (const Case& c :
       {Case{Qt::Key_5, "5", Qt::NoModifier, true}, Case{Qt::Key_Period, ".", Qt::NoModifier, true},
        Case{Qt::Key_Return, "\r", Qt::NoModifier, true},
        Case{Qt::Key_Backspace, "\b", Qt::NoModifier, true},
        Case{Qt::Key_A, "a", Qt::NoModifier, false},
        Case{Qt::Key_Minus, "-", Qt::NoModifier, false},
        Case{Qt::Key_Space, " ", Qt::NoModifier, false},
        // Alt and AltGr (Ctrl+Alt) type their character; Ctrl alone is a shortcut.
        Case{Qt::Key_A, "a", Qt::AltModifier, false},
        Case{Qt::Key_At, "@", Qt::ControlModifier | Qt::AltModifier, false},
        Case{Qt::Key_C, "\x03", Qt::ControlModifier, true},
        Case{Qt::Key_V, "v", Qt::ControlModifier | Qt::ShiftModifier, true},
        // A press carrying several characters is judged by all of them.
        Case{Qt::Key_1, "1a", Qt::NoModifier, false}, Case{Qt::Key_1, "1.5", Qt::NoModifier, true}}) {
    SCOPED_TRACE(c.text);
    // The event carries the case's text, and FormKeyAllowed judges it without any widget.
    const QKeyEvent event(QEvent::KeyPress, c.key, c.modifiers, QString::fromLatin1(c.text));
    EXPECT_EQ(FormKeyAllowed(event), c.allowed);
  }
}

TEST(FormTools, SeasonAndAreaModeChoices) {
  ScratchDir dir;
  RecordedForm w(dir.places());
  Ui::TForm1& ui = w.form->controls();
  struct Season {
    int index;
    double declination;
  };
  // Item 1 gives a declination of 0. Items 2 and 0 give the same magnitude with opposite signs.
  for (const Season& s :
       {Season{2, 0.4092797095926703}, Season{1, 0.0}, Season{0, -0.4092797095926703}}) {
    ui.RadioGroup1->item(s.index)->click();
    EXPECT_DOUBLE_EQ(w.form->workspace().sun.SunDecl, s.declination);
  }
  // RadioGroup2 and RadioGroup4 follow each other both ways. In this sequence CheckBox7 is enabled
  // at item 1 and disabled at item 0.
  ui.RadioGroup2->item(1)->click();
  EXPECT_EQ(ui.RadioGroup4->itemIndex(), 1);
  EXPECT_TRUE(ui.CheckBox7->isEnabled());
  ui.RadioGroup4->item(0)->click();
  EXPECT_EQ(ui.RadioGroup2->itemIndex(), 0);
  EXPECT_FALSE(ui.CheckBox7->isEnabled());
}

TEST(FormTools, EqualTimePageAsksForTheMeshSizeOnlyWhenItsCommandCanRun) {
  ScratchDir dir;
  RecordedForm w(dir.places());
  Ui::TForm1& ui = w.form->controls();
  int asked = 0;
  // The handler counts how often the mesh size is asked for.
  QObject::connect(w.form.get(), &TForm1::meshSizeRequested, [&] { ++asked; });
  ui.PageControl1->setCurrentIndex(1);
  EXPECT_EQ(asked, 0);  // no buildings yet: Button6 is disabled
  ui.Button6->setEnabled(true);
  // Leaving page 1 and entering it again with Button6 enabled asks for the mesh size exactly once.
  ui.PageControl1->setCurrentIndex(0);
  ui.PageControl1->setCurrentIndex(1);
  EXPECT_EQ(asked, 1);
}

TEST(FormTools, RatioTablePage) {
  ScratchDir dir;
  RecordedForm w(dir.places());
  Ui::TForm1& ui = w.form->controls();
  ui.PageControl1->setCurrentIndex(7);
  QStringList lines = ui.Memo1->toPlainText().split('\n');
  ASSERT_EQ(lines.size(), 19);
  EXPECT_EQ(lines[0], QStringLiteral("影倍率表 [ 緯度 = 36.0000°] [ 冬至 ]"));
  EXPECT_TRUE(lines[10].startsWith(QStringLiteral("12:00\t")));

  // CheckBox12 turns the title's latitude to three decimals, and CheckBox13 to degrees, minutes
  // and seconds.
  ui.CheckBox12->click();
  lines = ui.Memo1->toPlainText().split('\n');
  EXPECT_EQ(lines[0], QStringLiteral("影倍率表 [ 緯度 = 36.000°] [ 冬至 ]"));
  ui.CheckBox13->click();
  EXPECT_EQ(ui.Memo1->toPlainText().split('\n')[0],
            QStringLiteral("影倍率表 [ 緯度 = 36°0′0″] [ 冬至 ]"));

  // A latitude that is not a number: the message names it and the table stays.
  const QString before = ui.Memo1->toPlainText();
  // 4O has a letter O. Entering page 7 again rebuilds the table and meets the bad number: there is
  // one message with an empty caption, and the old table stays.
  ui.Edit5->setText(QStringLiteral("4O"));
  ui.PageControl1->setCurrentIndex(0);
  ui.PageControl1->setCurrentIndex(7);
  ASSERT_EQ(w.messages->size(), 1u);
  EXPECT_EQ(w.messages->front().text, QStringLiteral("'4O' is not a valid floating point value"));
  EXPECT_EQ(w.messages->front().caption, QString());
  EXPECT_EQ(ui.Memo1->toPlainText(), before);
}

// Qt's own dialogs speak the window's language with Qt's Japanese translation (scripts/setup
// installs it); without it the window works all the same.
TEST(FormStart, StandardDialogsSpeakJapaneseWhenQtsTranslationIsThere) {
  // test::App() makes sure an application exists before any translator is installed.
  test::App();
  ScratchDir dir;
  {
    SCOPED_TRACE("no translation anywhere");
    QTranslator none;
    // The scratch folder holds no translation, so installing fails. The form still starts without
    // messages, and Qt texts stay in English.
    EXPECT_FALSE(InstallJapaneseQtTexts(*QCoreApplication::instance(), none, {QString::fromStdString(dir.path().string())}));
    RecordedForm w(dir.places());
    EXPECT_TRUE(w.messages->empty());
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Cancel"));
  }
  QTranslator japanese;
  ASSERT_TRUE(InstallJapaneseQtTexts(*QCoreApplication::instance(), japanese,
                                     QtTranslationFolders(QString::fromStdString(dir.path().string()))))
      << "scripts/setup installs qt6-translations-l10n";
  EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("キャンセル"));
  // The dialog of File > 名前を付けて DXF 保存, as the CAD window opens it.
  QFileDialog dialog(nullptr, QString(), QString(), QStringLiteral("DXF (*.dxf)"));
  // The non-native dialog is built from Qt widgets, so its Save button can be found and its text
  // read.
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.show();
  QApplication::processEvents();
  const auto* buttons = dialog.findChild<QDialogButtonBox*>();
  ASSERT_NE(buttons, nullptr);
  EXPECT_TRUE(buttons->button(QDialogButtonBox::Save)->text().contains(QStringLiteral("保存")))
      << buttons->button(QDialogButtonBox::Save)->text().toStdString();
  EXPECT_TRUE(dialog.grab().save(test::ScreenshotDir() + QStringLiteral("/save_dialog.png")));
  dialog.hide();
  // The translator is removed so that later tests see Qt's English texts.
  QCoreApplication::removeTranslator(&japanese);
}

TEST(FormPages, ScreenshotOfEveryPage) {
  ScratchDir dir;
  {
    // The acquisition is kept from a box export in a separate scratch folder. The form then starts
    // with a building already acquired.
    ScratchDir scratch;
    WriteFile(scratch.path() / "x.dxf", test::BoxExport(4000, 3000, 10000));
    ASSERT_TRUE(KeepAcquisition(dir.places(), scratch.path() / "x.dxf").done());
  }
  RecordedForm w(dir.places());
  w.form->show();
  Ui::TForm1& ui = w.form->controls();
  // Something to look at: a building in the preview, points in the grids.
  w.form->N6Click(w.form->popupMenu2().actions()[0]);
  FillGrid(*ui.StringGrid1, 3);
  FillGrid(*ui.StringGrid2, 3);
  for (int page = 0; page < ui.PageControl1->count(); ++page) {
    ui.PageControl1->setCurrentIndex(page);
    // Events are processed before the grab so that each page is laid out and painted.
    QApplication::processEvents();
    const QString file = (test::ScreenshotDir() + QStringLiteral("/page%1.png")).arg(page);
    EXPECT_TRUE(w.form->grab().save(file)) << file.toStdString();
  }
  // Drawing the preview and switching through every page raise no message box.
  EXPECT_TRUE(w.messages->empty());
}

}  // namespace
}  // namespace zole
