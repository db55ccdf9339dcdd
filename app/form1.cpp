#include "app/form1.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QInputDialog>
#include <QKeyEvent>
#include <QMenu>
#include <QMessageBox>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QTableWidget>
#include <algorithm>
#include <fstream>
#include <iostream>
#include <sstream>

#include "app/angle_text.h"
#include "app/form_settings.h"
#include "app/input_filters.h"
#include "app/radio_group.h"
#include "app/string_grid.h"
#include "app/up_down.h"
#include "dxf/codepage.h"
#include "geometry/number_text.h"
#include "geometry/sun.h"
#include "ui_form1.h"

namespace zole {

namespace {

constexpr int kPageEqualTime = 1;
constexpr int kPageSpecificPoints = 2;
constexpr int kPageRatioTable = 7;
constexpr int kGridRowHeight = 19;
constexpr int kSkyListNameColumn = 3;
// Six columns of the ratio table across the memo, the longest header ("太陽方位角") in one.
constexpr int kMemoTabStop = 60;
constexpr int kMemoFontPixels = 11;

// A city list is code page 932 or UTF-8, told apart as every user's text file is.
QStringList CityListLines(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  QString text = QString::fromStdString(TextFileToUtf8(bytes.str()).text);
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  QStringList lines = text.split(QLatin1Char('\n'));
  if (!lines.isEmpty() && lines.back().isEmpty()) lines.removeLast();
  return lines;
}

void SetUpGrid(QTableWidget& grid, const QStringList& headers) {
  grid.setColumnCount(static_cast<int>(headers.size()));
  grid.setHorizontalHeaderLabels(headers);
  grid.verticalHeader()->hide();
  grid.verticalHeader()->setDefaultSectionSize(kGridRowHeight);
  grid.horizontalHeader()->setFixedHeight(kGridRowHeight);
  grid.horizontalHeader()->setHighlightSections(false);
  grid.setWordWrap(false);
  SetRowCount(grid, 2);
}

}  // namespace

TForm1::TForm1(FilePlaces places, WindowSystem& windows, HostClock& clock, QWidget* parent)
    : QWidget(parent),
      ui(std::make_unique<Ui::TForm1>()),
      places_(std::move(places)),
      clock_(clock),
      link_(windows, clock) {
  ui->setupUi(this);
  QFont face = font();
  face.setFamilies(
      {QStringLiteral("IPAGothic"), QStringLiteral("MS UI Gothic"), QStringLiteral("Meiryo UI")});
  face.setPixelSize(12);
  setFont(face);
  setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                 Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint |
                 Qt::MSWindowsFixedSizeDialogHint);
  setFixedSize(size());
  // Eight captions must fit the width of the small window.
  ui->PageControl1->setStyleSheet(QStringLiteral("QTabBar::tab { padding: 3px 5px; }"));
  ui->PageControl1->setUsesScrollButtons(false);
  QFont memoFace = face;
  memoFace.setPixelSize(kMemoFontPixels);
  ui->Memo1->setFont(memoFace);
  ui->Memo1->setTabStopDistance(kMemoTabStop);
  QPixmap blank(ui->Image2->size());
  blank.fill(Qt::black);  // the preview's canvas until there is something to show
  ui->Image2->setPixmap(blank);

  for (TRadioGroup* group : findChildren<TRadioGroup*>()) group->adoptItems();
  ui->UpDown5->setAssociate(ui->Edit9);
  ui->UpDown1->setAssociate(ui->Edit1);
  ui->UpDown2->setAssociate(ui->Edit16);
  ui->UpDown6->setAssociate(ui->Edit14);

  messageSink_ = [this](const QString& text, const QString& caption) { MessageBoxFor(*this, text, caption)->exec(); };
  choiceSink_ = [this](const QString& text, const QStringList& choices) -> std::optional<int> {
    QMessageBox box(QMessageBox::Question, QGuiApplication::applicationDisplayName(), text, QMessageBox::NoButton,
                    this);
    box.setFont(font());
    std::vector<QAbstractButton*> buttons;
    for (const QString& choice : choices) buttons.push_back(box.addButton(choice, QMessageBox::AcceptRole));
    box.addButton(QMessageBox::Cancel);
    if (!buttons.empty()) box.setDefaultButton(static_cast<QPushButton*>(buttons.front()));
    box.exec();
    const auto chosen = std::find(buttons.begin(), buttons.end(), box.clickedButton());
    if (chosen == buttons.end()) return std::nullopt;
    return static_cast<int>(chosen - buttons.begin());
  };
  textSink_ = [this](const QString& label, const QString& initial) -> std::optional<QString> {
    QInputDialog dialog(this);
    dialog.setFont(font());
    dialog.setWindowTitle(QGuiApplication::applicationDisplayName());
    dialog.setLabelText(label);
    dialog.setTextValue(initial);
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return dialog.textValue();
  };
  BuildPopupMenus();
  InstallKeyFilters();
  ConnectHandlers();
  ConnectAcquisition();
  ConnectShadow();
  ConnectPoints();
  ConnectWall();
  ConnectSky();
  ConnectCheck();
  ConnectSkyList();
  FormCreate();
}

TForm1::~TForm1() { FormDestroy(); }

void TForm1::ShowMessage(const QString& text, const QString& caption) {
  messageSink_(text, caption);
}

void TForm1::FormCreate() {
  LoadCityList();
  GB_hyoukaidx = -1;
  GB_toujiidx = -1;
  ui->PageControl1->setCurrentIndex(0);

  SetUpGrid(*ui->StringGrid1,
            {QStringLiteral("番号"), QStringLiteral(" X座標"), QStringLiteral(" Y座標"),
             QStringLiteral(" 測定点"), QStringLiteral(" 測定面"), QStringLiteral(" 内接"),
             QStringLiteral(" 外接")});
  // Wide enough for the values they show (FitColumns again once they hold some), the name the rest.
  FitColumns(*ui->StringGrid1, kSkyListNameColumn);

  SetUpGrid(*ui->StringGrid2,
            {QStringLiteral("番号"), QStringLiteral(" X座標"), QStringLiteral(" Y座標"),
             QStringLiteral(" 測定点"), QStringLiteral(" 日影時間"), QStringLiteral(" 入時刻 1"),
             QStringLiteral(" 出時刻 1"), QStringLiteral(" 入時刻 2"), QStringLiteral(" 出時刻 2"),
             QStringLiteral(" 入時刻 3"), QStringLiteral(" 出時刻 3")});
  ui->StringGrid2->horizontalHeader()->setDefaultSectionSize(64);
  ui->StringGrid2->setColumnWidth(0, 30);

  ui->RadioGroup1->setItemIndex(0);
  ui->CheckListBox1->item(0)->setCheckState(Qt::Checked);
  for (QLabel* label : {ui->Label22, ui->Label2, ui->Label24, ui->Label26}) label->clear();
  ui->ComboBox1->setCurrentIndex(-1);  // shows "都市参照" until a city is chosen

  ShowAbout();
  ini_ = LoadIniFile(places_.Ini());
  const QScreen* screen = QGuiApplication::primaryScreen();
  ReadWindowSettings(ini_, *ui, *this, screen ? screen->geometry() : QRect(0, 0, 1024, 768));
  RadioGroup1Click();
  RadioGroup2Click();
}

void TForm1::FormDestroy() {
  WriteWindowSettings(ini_, *ui, *this);
  const std::string error = SaveIniFile(places_.Ini(), ini_);
  if (!error.empty()) {
    std::cerr << "Zole: settings not saved: " << error << '\n';
    ShowMessage(QString::fromStdString(error));
  }
}

void TForm1::ShowAbout() {
  ui->LabelVersion->setText(QStringLiteral("バージョン " ZOLE_VERSION));
  const QString where = places_.BesideProgram()
                            ? QStringLiteral("設定ファイル：実行ファイルと同じフォルダ")
                            : QStringLiteral("設定ファイル：ユーザーの設定フォルダ");
  const QString folder = QString::fromStdString(places_.dataDir.string());
  ui->LabelSettingsPlace->setText(where + QStringLiteral("\n") + folder);
  ui->LabelSettingsPlace->setToolTip(folder);
}

void TForm1::LoadCityList() {
  for (const std::filesystem::path& path : places_.CityListCandidates()) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) continue;
    ui->ComboBox1->clear();
    ui->ComboBox1->addItems(CityListLines(path));
    return;
  }
}

void TForm1::BuildPopupMenus() {
  PopupMenu1 = new QMenu(this);
  PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
  N2 = PopupMenu1->addAction(QStringLiteral("順位を反転"));
  N2->setObjectName(QStringLiteral("N2"));
  PopupMenu1->addSeparator()->setObjectName(QStringLiteral("N3"));
  N1 = PopupMenu1->addAction(QStringLiteral("すべてをクリップボードにコピー"));
  N1->setObjectName(QStringLiteral("N1"));

  PopupMenu2 = new QMenu(this);
  PopupMenu2->setObjectName(QStringLiteral("PopupMenu2"));
  N8 = PopupMenu2->addAction(QStringLiteral("直前に取得した図形を採用"));
  N8->setObjectName(QStringLiteral("N8"));
  N6 = PopupMenu2->addAction(QStringLiteral("その１つ前に取得した図形を採用"));
  N6->setObjectName(QStringLiteral("N6"));
  PopupMenu2->addSeparator()->setObjectName(QStringLiteral("N4"));
  N5 = PopupMenu2->addAction(QStringLiteral("取り消し"));
  N5->setObjectName(QStringLiteral("N5"));
}

void TForm1::InstallKeyFilters() {
  keyFilter_ = new KeyFilter(this);
  for (const BoxFilter& f : kBoxFilters) {
    auto* box =
        findChild<QLineEdit*>(QString::fromUtf8(f.box.data(), static_cast<int>(f.box.size())));
    auto* next = f.next.empty() ? nullptr
                                : findChild<QLineEdit*>(QString::fromUtf8(
                                      f.next.data(), static_cast<int>(f.next.size())));
    KeyFilter::EnterAction onEnter;
    if (box == ui->Edit26) onEnter = [this] { Edit26KeyPress(); };
    keyFilter_->Install(box, f.keys, next, std::move(onEnter));
  }
}

void TForm1::ConnectHandlers() {
  connect(ui->RadioGroup1, &TRadioGroup::clicked, this, &TForm1::RadioGroup1Click);
  connect(ui->RadioGroup2, &TRadioGroup::clicked, this, &TForm1::RadioGroup2Click);
  connect(ui->RadioGroup4, &TRadioGroup::clicked, this, &TForm1::RadioGroup4Click);
  connect(ui->PageControl1, &QTabWidget::currentChanged, this, &TForm1::PageControl1Change);
  for (QAbstractButton* b :
       std::initializer_list<QAbstractButton*>{ui->SpeedButton3, ui->CheckBox12, ui->CheckBox13}) {
    connect(b, &QAbstractButton::clicked, this, &TForm1::SpeedButton3Click);
  }
  connect(ui->ComboBox1, &QComboBox::activated, this, &TForm1::ComboBox1Change);
  for (QToolButton* b : {ui->SpeedButton6, ui->SpeedButton7}) {
    connect(b, &QToolButton::clicked, this, [this, b] { SpeedButton6Click(b); });
  }
  connect(ui->Edit10, &QLineEdit::textEdited, this, &TForm1::Edit10Change);
  connect(ui->Edit26, &QLineEdit::textEdited, this, &TForm1::Edit26Change);
  for (QTableWidget* grid : {ui->StringGrid1, ui->StringGrid2}) {
    connect(grid, &QTableWidget::customContextMenuRequested, this, [this, grid](const QPoint& at) {
      PopupMenu1->popup(grid->viewport()->mapToGlobal(at));
    });
  }
  connect(N1, &QAction::triggered, this, &TForm1::N1Click);
  connect(N2, &QAction::triggered, this, &TForm1::N2Click);
  connect(ui->Button10, &QPushButton::clicked, this, &TForm1::StopRun);
  connect(ui->Button7, &QPushButton::clicked, this, &TForm1::StopRun);
}

void TForm1::RadioGroup1Click() {
  const int index = ui->RadioGroup1->itemIndex();
  if (index >= 0 && index <= 2) ws.sun.SunDecl = SeasonDeclination(static_cast<Season>(index));
}

void TForm1::RadioGroup2Click() {
  const int index = ui->RadioGroup2->itemIndex();
  for (QCheckBox* box : {ui->CheckBox3, ui->CheckBox6, ui->CheckBox5, ui->CheckBox7}) {
    box->setEnabled(index > 0);
  }
  ui->RadioGroup4->setItemIndex(index);
}

void TForm1::RadioGroup4Click() {
  ui->RadioGroup2->setItemIndex(ui->RadioGroup4->itemIndex());
  RadioGroup2Click();
}

void TForm1::PageControl1Change() {
  switch (ui->PageControl1->currentIndex()) {
    case kPageEqualTime:
      if (ui->Button6->isEnabled()) emit meshSizeRequested();
      break;
    case kPageRatioTable:
      SpeedButton3Click();
      break;
    default:
      break;
  }
}

void TForm1::SpeedButton3Click() {
  RatioTableParams params;
  params.latDeg = ui->Edit3->text().toStdString();
  params.latMin = ui->Edit5->text().toStdString();
  params.latSec = ui->Edit23->text().toStdString();
  params.threeDecimals = ui->CheckBox12->isChecked();
  params.dms = ui->CheckBox13->isChecked();
  const auto table = ShadowRatioTable(params);
  if (const auto* bad = std::get_if<NotANumber>(&table)) {
    ShowMessage(QString::fromStdString(NotANumberMessage(bad->text)));
    return;
  }
  QStringList lines;
  for (const std::string& line : std::get<std::vector<std::string>>(table)) {
    lines << QString::fromStdString(line);
  }
  ui->Memo1->setPlainText(lines.join(QLatin1Char('\n')));
}

void TForm1::ComboBox1Change() {
  const DmsText dms = LatitudeFromCityEntry(ui->ComboBox1->currentText().toStdString());
  ui->Edit3->setText(QString::fromStdString(dms.degrees));
  ui->Edit5->setText(QString::fromStdString(dms.minutes));
  ui->Edit23->setText(QString::fromStdString(dms.seconds));
}

void TForm1::SpeedButton6Click(const QObject* sender) {
  if (sender == ui->SpeedButton6) {
    const DmsText dms{ui->Edit46->text().toStdString(), ui->Edit47->text().toStdString(),
                      ui->Edit48->text().toStdString()};
    ui->Edit49->setText(QString::fromStdString(DecimalFromDms(dms)));
  } else {
    const DmsText dms = DmsFromDecimal(ui->Edit49->text().toStdString());
    ui->Edit46->setText(QString::fromStdString(dms.degrees));
    ui->Edit47->setText(QString::fromStdString(dms.minutes));
    ui->Edit48->setText(QString::fromStdString(dms.seconds));
  }
}

void TForm1::Edit10Change() {
  QTableWidget& grid = *ui->StringGrid1;
  const int row = CurrentRow(grid);
  if (row > 0 && !Cell(grid, 1, row).isEmpty()) SetCell(grid, 3, row, ui->Edit10->text());
}

void TForm1::Edit26Change() {
  QTableWidget& grid = *ui->StringGrid1;
  const int row = CurrentRow(grid);
  if (row == 0 || Cell(grid, 1, row).isEmpty() || Cell(grid, 2, row).isEmpty()) return;
  SetCell(grid, 4, row, ui->Edit26->text());
  // The sky factors shown no longer belong to the heights: recalculate before drawing.
  for (QPushButton* b : {ui->Button13, ui->Button14, ui->Button18, ui->Button24})
    b->setEnabled(false);
}

void TForm1::Edit26KeyPress() {
  QTableWidget& grid = *ui->StringGrid1;
  const int row = CurrentRow(grid);
  if (row == 0 || Cell(grid, 1, row).isEmpty() || Cell(grid, 2, row).isEmpty()) return;
  if (!ui->Edit26->text().trimmed().isEmpty()) SetCell(grid, 4, row, ui->Edit26->text());
  SetCurrentRow(grid, row + 1 < RowCount(grid) ? row + 1 : 1);
  ui->Edit10->setFocus(Qt::OtherFocusReason);
}

QTableWidget& TForm1::PopupGrid() {
  return ui->PageControl1->currentIndex() == kPageSpecificPoints ? *ui->StringGrid2
                                                                 : *ui->StringGrid1;
}

void TForm1::N1Click() {
  QGuiApplication::clipboard()->setText(TabSeparatedText(GridRows(PopupGrid())));
}

void TForm1::N2Click() { ReverseDataRows(PopupGrid()); }

bool TForm1::FormKeyPress(const QKeyEvent& key) { return !FormKeyAllowed(key); }

void TForm1::keyPressEvent(QKeyEvent* event) {
  if (FormKeyPress(*event)) {
    event->accept();
    return;
  }
  QWidget::keyPressEvent(event);
}

}  // namespace zole
