#include "app/form_settings.h"

#include <QCheckBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QScreen>
#include <QWidget>
#include <algorithm>
#include <string_view>
#include <variant>
#include <vector>

#include "app/radio_group.h"
#include "app/up_down.h"
#include "settings/ini_file.h"
#include "ui_form1.h"

namespace zole {

namespace {

using Form = Ui::TForm1;

struct TextBox {
  QLineEdit* Form::*box;
  std::string_view fallback;
};
struct ItemIndex {
  TRadioGroup* Form::*group;
  int fallback;
};
struct CheckBox {
  QCheckBox* Form::*box;
  bool fallback;
};
struct ListItemCheck {
  int item;  // of CheckListBox1
};
struct SmoothingFactor {};  // UpDown5 with Edit9
struct WindowLeft {};
struct WindowTop {};
// Written at close, never read.
struct WrittenIndex {
  TRadioGroup* Form::*group;
};

using Control = std::variant<TextBox, ItemIndex, CheckBox, ListItemCheck, SmoothingFactor,
                             WindowLeft, WindowTop, WrittenIndex>;

struct Setting {
  std::string_view section;
  std::string_view key;
  Control control;
};

constexpr int kHourItems = 14;
constexpr int kSmoothingDefault = 4;

// In reading order. Writing differs in two places, see WriteOrder().
std::vector<Setting> ReadOrder() {
  std::vector<Setting> s = {
      {"Form", "Left", WindowLeft{}},
      {"Form", "Top", WindowTop{}},
      {"Common", "ido1", TextBox{&Form::Edit3, "36"}},
      {"Common", "ido2", TextBox{&Form::Edit5, "0"}},
      {"Common", "ido3", TextBox{&Form::Edit23, "0"}},
      {"Common", "makita", TextBox{&Form::Edit12, "90.0"}},
      {"Common", "takasa", TextBox{&Form::Edit4, "4.0"}},
      {"Tokutei", "takasa", TextBox{&Form::Edit6, "0.0"}},
      {"Common", "takasa2", TextBox{&Form::Edit38, "300.0"}},
      {"Common", "kisetsu", ItemIndex{&Form::RadioGroup1, 0}},
      {"Jikoku", "kaishi", TextBox{&Form::Edit2, "8.0"}},
      {"Jikoku", "owari", TextBox{&Form::Edit7, "16.0"}},
      {"Jikoku", "kankaku", TextBox{&Form::Edit11, "1.0"}},
  };
  static constexpr const char* kHourKeys[kHourItems] = {"chk0",  "chk1",  "chk2",  "chk3", "chk4",
                                                        "chk5",  "chk6",  "chk7",  "chk8", "chk9",
                                                        "chk10", "chk11", "chk12", "chk13"};
  for (int i = 0; i < kHourItems; ++i) s.push_back({"Touji", kHourKeys[i], ListItemCheck{i}});
  const std::vector<Setting> rest = {
      {"Touji", "kankaku", ItemIndex{&Form::RadioGroup3, 1}},
      {"Touji", "kankaku2", ItemIndex{&Form::RadioGroup5, 1}},
      {"Touji", "kankaku3", ItemIndex{&Form::RadioGroup6, 1}},
      {"Touji", "tyokusen", SmoothingFactor{}},
      {"Touji", "tyokuchk", CheckBox{&Form::CheckBox8, true}},
      {"Nini", "kankaku", WrittenIndex{&Form::RadioGroup3}},
      {"Hekimen", "senjou", CheckBox{&Form::CheckBox4, true}},
      {"Tenku", "Takasa", TextBox{&Form::Edit17, "0"}},
      {"Tenku", "Menseki", ItemIndex{&Form::RadioGroup2, 0}},
      {"Tenku", "Hankei", TextBox{&Form::Edit15, "25"}},
      {"Tenku", "Kyuseki", CheckBox{&Form::CheckBox3, true}},
      {"Tenku", "Syakudo", TextBox{&Form::Edit19, "200"}},
      {"Tenku", "Moji", TextBox{&Form::Edit20, "3.0"}},
      {"Tenku", "tateiti", CheckBox{&Form::CheckBox5, true}},
      {"Tenku", "HankeiB", TextBox{&Form::Edit21, "100"}},
      {"Tenku", "NextRow", CheckBox{&Form::CheckBox9, false}},
      {"Tenku", "MemoriB", TextBox{&Form::Edit24, "10"}},
      {"Tenku", "HatchB", TextBox{&Form::Edit25, "2"}},
      {"Tenku", "Memori", TextBox{&Form::Edit13, "0"}},
      {"Tenku", "Hatch", TextBox{&Form::Edit18, "0"}},
      {"Tenku", "KyusekiB", CheckBox{&Form::CheckBox6, true}},
      {"Tenku", "MojiB", TextBox{&Form::Edit22, "10.0"}},
      {"Tenku", "tateitiB", CheckBox{&Form::CheckBox7, true}},
      {"Layer", "Jikoku", TextBox{&Form::Edit27, "ZOLE_JIKOKU"}},
      {"Layer", "Touji", TextBox{&Form::Edit28, "ZOLE_TOUJI"}},
      {"Layer", "Hekimen", TextBox{&Form::Edit29, "ZOLE_HEKIMEN"}},
      {"Layer", "Hwaku", TextBox{&Form::Edit30, "ZOLE_HWAKU"}},
      {"Layer", "Htouji", TextBox{&Form::Edit31, "ZOLE_HTOJI"}},  // sic: no U in the value
      {"Layer", "Nini", TextBox{&Form::Edit32, "ZOLE_NINI"}},
      {"Layer", "Tenku", TextBox{&Form::Edit33, "ZOLE_TENKU"}},
      {"Layer", "Tmemori", TextBox{&Form::Edit34, "ZOLE_TMEMORI"}},
      {"Layer", "Thatch", TextBox{&Form::Edit35, "ZOLE_THATCH"}},
      {"Layer", "Tsansya", TextBox{&Form::Edit36, "ZOLE_TSANSYA"}},
      {"Layer", "Ttateiti", TextBox{&Form::Edit37, "ZOLE_TTATEITI"}},
      {"Tenku", "IkkatsuA", TextBox{&Form::Edit8, "75"}},
      {"Tenku", "IkkatsuB", TextBox{&Form::Edit40, "300"}},
      {"Tenku", "Kaiten", CheckBox{&Form::CheckBox10, true}},
      {"Hizolezu", "Jikokunomi", CheckBox{&Form::CheckBox11, true}},
      {"Bairitsu", "jihunbyou", CheckBox{&Form::CheckBox13, false}},
      {"Bairitsu", "keat", CheckBox{&Form::CheckBox12, false}},
  };
  s.insert(s.end(), rest.begin(), rest.end());
  return s;
}

// Reading order, except that KyusekiB, MojiB and tateitiB come right before NextRow.
std::vector<Setting> WriteOrder() {
  std::vector<Setting> s = ReadOrder();
  const auto at = [&](std::string_view key) {
    return std::find_if(s.begin(), s.end(),
                        [&](const Setting& x) { return x.section == "Tenku" && x.key == key; });
  };
  const auto first = at("KyusekiB");
  std::rotate(at("NextRow"), first, first + 3);
  return s;
}

struct Reader {
  const IniFile& ini;
  Form& ui;
  QWidget& window;
  QPoint centred;
  const Setting& s;

  void operator()(const TextBox& c) const {
    (ui.*c.box)->setText(QString::fromStdString(ini.ReadString(s.section, s.key, c.fallback)));
  }
  void operator()(const ItemIndex& c) const {
    TRadioGroup* group = ui.*c.group;
    const long long index = ini.ReadInteger(s.section, s.key, c.fallback);
    // A command indexes its tables with the choice; a hand-edited value must not leave none.
    group->setItemIndex(index >= 0 && index < group->count() ? static_cast<int>(index)
                                                             : c.fallback);
  }
  void operator()(const CheckBox& c) const {
    (ui.*c.box)->setChecked(ini.ReadBool(s.section, s.key, c.fallback));
  }
  void operator()(const ListItemCheck& c) const {
    const bool on = ini.ReadBool(s.section, s.key, true);
    ui.CheckListBox1->item(c.item)->setCheckState(on ? Qt::Checked : Qt::Unchecked);
  }
  void operator()(const SmoothingFactor&) const {
    const long long n = ini.ReadInteger(s.section, s.key, kSmoothingDefault);
    ui.UpDown5->setPosition(
        static_cast<int>(std::clamp<long long>(n, ui.UpDown5->minimum(), ui.UpDown5->maximum())));
  }
  void operator()(const WindowLeft&) const {
    window.move(static_cast<int>(ini.ReadInteger(s.section, s.key, centred.x())), window.y());
  }
  void operator()(const WindowTop&) const {
    window.move(window.x(), static_cast<int>(ini.ReadInteger(s.section, s.key, centred.y())));
  }
  void operator()(const WrittenIndex&) const {}
};

struct Writer {
  IniFile& ini;
  const Form& ui;
  const QWidget& window;
  const Setting& s;

  void operator()(const TextBox& c) const {
    ini.WriteString(s.section, s.key, (ui.*c.box)->text().toStdString());
  }
  void operator()(const ItemIndex& c) const {
    ini.WriteInteger(s.section, s.key, (ui.*c.group)->itemIndex());
  }
  void operator()(const WrittenIndex& c) const {
    ini.WriteInteger(s.section, s.key, (ui.*c.group)->itemIndex());
  }
  void operator()(const CheckBox& c) const {
    ini.WriteBool(s.section, s.key, (ui.*c.box)->isChecked());
  }
  void operator()(const ListItemCheck& c) const {
    ini.WriteBool(s.section, s.key, ui.CheckListBox1->item(c.item)->checkState() == Qt::Checked);
  }
  void operator()(const SmoothingFactor&) const {
    ini.WriteInteger(s.section, s.key, ui.UpDown5->position());
  }
  void operator()(const WindowLeft&) const { ini.WriteInteger(s.section, s.key, window.x()); }
  void operator()(const WindowTop&) const { ini.WriteInteger(s.section, s.key, window.y()); }
};

// A window whose title bar lies on no screen (the monitor it was on is gone) cannot be
// reached; it is centred instead.
bool TitleBarVisible(const QPoint& topLeft, const QSize& size) {
  const QRect titleBar(topLeft, QSize(size.width(), 20));
  for (const QScreen* screen : QGuiApplication::screens()) {
    if (screen->availableGeometry().intersects(titleBar)) return true;
  }
  return false;
}

}  // namespace

void ReadWindowSettings(const IniFile& ini, Ui::TForm1& ui, QWidget& window, const QRect& screen) {
  const QSize size = window.frameGeometry().size();
  // Truncated toward zero, as integer division does.
  const QPoint centred(screen.x() + (screen.width() - size.width()) / 2,
                       screen.y() + (screen.height() - size.height()) / 2);
  for (const Setting& s : ReadOrder()) std::visit(Reader{ini, ui, window, centred, s}, s.control);
  if (!TitleBarVisible(window.pos(), size)) window.move(centred);
}

void WriteWindowSettings(IniFile& ini, const Ui::TForm1& ui, const QWidget& window) {
  for (const Setting& s : WriteOrder()) std::visit(Writer{ini, ui, window, s}, s.control);
}

}  // namespace zole
