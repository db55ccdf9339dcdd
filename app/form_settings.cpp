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
#include "settings/keys.h"
#include "settings/study_settings.h"
#include "ui_form1.h"

namespace zole {

namespace {

using Form = Ui::TForm1;
using settings::CountKey;
using settings::FlagKey;
using settings::IndexKey;
using settings::Key;
using settings::TextKey;

struct TextBox {
  TextKey entry;
  QLineEdit* Form::*box;
};
struct ItemIndex {
  IndexKey entry;
  TRadioGroup* Form::*group;
};
struct CheckBox {
  FlagKey entry;
  QCheckBox* Form::*box;
};
struct ListItemCheck {
  FlagKey entry;
  int item;  // of CheckListBox1
};
struct SmoothingFactor {  // UpDown5 with Edit9
  CountKey entry;
};
struct WindowLeft {
  Key entry;
};
struct WindowTop {
  Key entry;
};
// Written at close, never read.
struct WrittenIndex {
  Key entry;
  TRadioGroup* Form::*group;
};

using Setting = std::variant<TextBox, ItemIndex, CheckBox, ListItemCheck, SmoothingFactor,
                             WindowLeft, WindowTop, WrittenIndex>;

Key KeyOf(const Setting& s) {
  return std::visit([](const auto& c) { return Key{c.entry.section, c.entry.key}; }, s);
}

// In reading order. Writing differs in two places, see WriteOrder().
std::vector<Setting> ReadOrder() {
  using settings::kBoundary, settings::kEqualTime, settings::kHourly, settings::kMeasuringMarks,
      settings::kRatioTable, settings::kSite, settings::kSky, settings::kSpecificPoints, settings::kWall,
      settings::kWindow;
  std::vector<Setting> s = {
      WindowLeft{kWindow.left},
      WindowTop{kWindow.top},
      TextBox{kSite.latDegrees, &Form::Edit3},
      TextBox{kSite.latMinutes, &Form::Edit5},
      TextBox{kSite.latSeconds, &Form::Edit23},
      TextBox{kSite.north, &Form::Edit12},
      TextBox{kSite.planeHeight, &Form::Edit4},
      TextBox{kSpecificPoints.planeHeight, &Form::Edit6},
      TextBox{kSite.textHeight, &Form::Edit38},
      ItemIndex{kSite.season, &Form::RadioGroup1},
      TextBox{kSite.fromHour, &Form::Edit2},
      TextBox{kSite.toHour, &Form::Edit7},
      TextBox{kHourly.step, &Form::Edit11},
  };
  for (std::size_t i = 0; i < kEqualTime.hours.size(); ++i) {
    s.push_back(ListItemCheck{kEqualTime.hours[i], static_cast<int>(i)});
  }
  const std::vector<Setting> rest = {
      ItemIndex{kSpecificPoints.step, &Form::RadioGroup3},
      ItemIndex{kEqualTime.evaluation, &Form::RadioGroup5},
      ItemIndex{kWall.evaluation, &Form::RadioGroup6},
      SmoothingFactor{kEqualTime.smoothing},
      CheckBox{kEqualTime.smooth, &Form::CheckBox8},
      WrittenIndex{kSpecificPoints.stepCopy, &Form::RadioGroup3},
      CheckBox{kWall.onWallLine, &Form::CheckBox4},
      TextBox{kSky.planeHeight, &Form::Edit17},
      ItemIndex{kSky.areaTarget, &Form::RadioGroup2},
      TextBox{kSky.typeA.radius, &Form::Edit15},
      CheckBox{kSky.typeA.areaTable, &Form::CheckBox3},
      TextBox{kSky.scale, &Form::Edit19},
      TextBox{kSky.typeA.textSize, &Form::Edit20},
      CheckBox{kSky.typeA.positionTable, &Form::CheckBox5},
      TextBox{kSky.typeB.radius, &Form::Edit21},
      CheckBox{kSky.nextRow, &Form::CheckBox9},
      TextBox{kSky.typeB.ticks, &Form::Edit24},
      TextBox{kSky.typeB.hatch, &Form::Edit25},
      TextBox{kSky.typeA.ticks, &Form::Edit13},
      TextBox{kSky.typeA.hatch, &Form::Edit18},
      CheckBox{kSky.typeB.areaTable, &Form::CheckBox6},
      TextBox{kSky.typeB.textSize, &Form::Edit22},
      CheckBox{kSky.typeB.positionTable, &Form::CheckBox7},
      TextBox{kHourly.layer, &Form::Edit27},
      TextBox{kEqualTime.layer, &Form::Edit28},
      TextBox{kWall.layer, &Form::Edit29},
      TextBox{kWall.frameLayer, &Form::Edit30},
      TextBox{kWall.equalTimeLayer, &Form::Edit31},
      TextBox{kSpecificPoints.layer, &Form::Edit32},
      TextBox{kSky.mapLayer, &Form::Edit33},
      TextBox{kSky.ticksLayer, &Form::Edit34},
      TextBox{kSky.hatchLayer, &Form::Edit35},
      TextBox{kSky.triangleTableLayer, &Form::Edit36},
      TextBox{kSky.positionTableLayer, &Form::Edit37},
      TextBox{kSky.typeA.batchPitch, &Form::Edit8},
      TextBox{kSky.typeB.batchPitch, &Form::Edit40},
      CheckBox{kSky.rotate, &Form::CheckBox10},
      CheckBox{kHourly.timeOnly, &Form::CheckBox11},
      CheckBox{kRatioTable.dms, &Form::CheckBox13},
      CheckBox{kRatioTable.threeDecimals, &Form::CheckBox12},
      TextBox{kEqualTime.limit5, &Form::Edit50},
      TextBox{kEqualTime.limit10, &Form::Edit51},
      TextBox{kBoundary.layer, &Form::BoundaryLayerBox},
      TextBox{kMeasuringMarks.layer, &Form::MarkLayerBox},
  };
  s.insert(s.end(), rest.begin(), rest.end());
  return s;
}

// Reading order, except that KyusekiB, MojiB and tateitiB come right before NextRow.
std::vector<Setting> WriteOrder() {
  std::vector<Setting> s = ReadOrder();
  const auto at = [&](const auto& entry) {
    return std::find_if(s.begin(), s.end(), [&](const Setting& x) {
      return KeyOf(x).section == entry.section && KeyOf(x).key == entry.key;
    });
  };
  const auto first = at(settings::kSky.typeB.areaTable);
  std::rotate(at(settings::kSky.nextRow), first, first + 3);
  return s;
}

struct Reader {
  const IniFile& ini;
  Form& ui;
  QWidget& window;
  QPoint centred;

  void operator()(const TextBox& c) const {
    (ui.*c.box)->setText(QString::fromStdString(settings::Read(ini, c.entry)));
  }
  void operator()(const ItemIndex& c) const {
    (ui.*c.group)->setItemIndex(settings::Read(ini, c.entry));
  }
  void operator()(const CheckBox& c) const {
    (ui.*c.box)->setChecked(settings::Read(ini, c.entry));
  }
  void operator()(const ListItemCheck& c) const {
    const bool on = settings::Read(ini, c.entry);
    ui.CheckListBox1->item(c.item)->setCheckState(on ? Qt::Checked : Qt::Unchecked);
  }
  void operator()(const SmoothingFactor& c) const {
    ui.UpDown5->setPosition(settings::Read(ini, c.entry));
  }
  void operator()(const WindowLeft& c) const {
    const long long left = ini.ReadInteger(c.entry.section, c.entry.key, centred.x());
    window.move(static_cast<int>(left), window.y());
  }
  void operator()(const WindowTop& c) const {
    const long long top = ini.ReadInteger(c.entry.section, c.entry.key, centred.y());
    window.move(window.x(), static_cast<int>(top));
  }
  void operator()(const WrittenIndex&) const {}
};

struct Writer {
  IniFile& ini;
  const Form& ui;
  const QWidget& window;

  void operator()(const TextBox& c) const {
    settings::Write(ini, c.entry, (ui.*c.box)->text().toStdString());
  }
  void operator()(const ItemIndex& c) const {
    settings::Write(ini, c.entry, (ui.*c.group)->itemIndex());
  }
  void operator()(const WrittenIndex& c) const {
    ini.WriteInteger(c.entry.section, c.entry.key, (ui.*c.group)->itemIndex());
  }
  void operator()(const CheckBox& c) const {
    settings::Write(ini, c.entry, (ui.*c.box)->isChecked());
  }
  void operator()(const ListItemCheck& c) const {
    settings::Write(ini, c.entry, ui.CheckListBox1->item(c.item)->checkState() == Qt::Checked);
  }
  void operator()(const SmoothingFactor& c) const {
    settings::Write(ini, c.entry, ui.UpDown5->position());
  }
  void operator()(const WindowLeft& c) const {
    ini.WriteInteger(c.entry.section, c.entry.key, window.x());
  }
  void operator()(const WindowTop& c) const {
    ini.WriteInteger(c.entry.section, c.entry.key, window.y());
  }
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
  for (const Setting& s : ReadOrder()) std::visit(Reader{ini, ui, window, centred}, s);
  if (!TitleBarVisible(window.pos(), size)) window.move(centred);
}

void WriteWindowSettings(IniFile& ini, const Ui::TForm1& ui, const QWidget& window) {
  for (const Setting& s : WriteOrder()) std::visit(Writer{ini, ui, window}, s);
}

}  // namespace zole
