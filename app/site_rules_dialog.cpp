#include "app/site_rules_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <cerrno>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>

#include "app/command_support.h"
#include "app/form1.h"
#include "dxf/atomic_file.h"
#include "dxf/unicode.h"
#include "geometry/number_text.h"
#include "geometry/units.h"
#include "host/insertion.h"
#include "host/selection_export.h"
#include "settings/study_settings.h"
#include "sky/sky_texts.h"
#include "slant/sky_check_drawing.h"
#include "slant/slant_drawing.h"
#include "slant/zone_table.h"
#include "study/params.h"
#include "ui_form1.h"

namespace zole {

namespace {

constexpr int kBoxWidth = 56;
constexpr int kTableRows = 5;    // shown without scrolling
constexpr int kStudyLines = 5;

// The table's columns.
enum Column { kKind, kX, kY, kWidth, kSetback, kCentre, kColumns };
// The check's columns.
enum CheckColumn { kCheckRule, kCheckPoint, kCheckPlanned, kCheckConforming, kCheckMargin, kCheckPasses, kCheckColumns };

const QString kTitle = QStringLiteral("天空率の規則");
const QString kSelectingSite = QStringLiteral("CAD で敷地の線分を選択（Enter：確定）");
const QString kPickingRoad = QStringLiteral("CAD で道路に接する敷地境界線上の点を指示（Esc：取り消し）");
const QString kNoUseZone = QStringLiteral("（用途地域なし：数値で指定）");
const QString kRoad = QStringLiteral("道路");
const QString kNeighbour = QStringLiteral("隣地");
// What an empty number box shows where the zone's table has no number for it: the authority
// sets it (the box must be filled), or the zone has no such rule.
const QString kGivenByAuthority = QStringLiteral("要指定");
const QString kNotApplied = QStringLiteral("なし");
const QString kNoBuildingData = QStringLiteral("建物データがありません．");

QString Q(const std::string& text) { return QString::fromStdString(text); }
QString Q(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }
QString Number(double value) { return Q(FormatGeneral(value)); }
QString Number(const std::optional<double>& value) { return value ? Number(*value) : QString(); }

// An empty box gives nothing: the file leaves the key out.
std::optional<double> Optional(NumberBoxes& read, const QString& text, std::string_view caption) {
  if (text.trimmed().isEmpty()) return std::nullopt;
  return read(text, caption);
}

const QString kRulesFault = QStringLiteral("天空率の規則を使えません：\n");

// A refusal of the rules library, said with the row of the table an entry of "edges" is.
QString RulesFault(const QString& lead, const std::string& message) {
  QString text = lead + Q(message);
  constexpr std::string_view kEdges = "edges[";
  if (message.rfind(kEdges, 0) == 0) {
    if (const auto row = ParseInteger(message.substr(kEdges.size(), message.find(']') - kEdges.size()))) {
      text += QStringLiteral("\n（表の %1 行目）").arg(*row + 1);
    }
  }
  return text;
}

QLineEdit* NumberBox(QWidget* parent, const QString& objectName) {
  auto* box = new QLineEdit(parent);
  box->setObjectName(objectName);
  box->setFixedWidth(kBoxWidth);
  box->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  return box;
}

QPushButton* Button(QWidget* parent, const QString& objectName, const QString& text, const QString& hint = {}) {
  auto* b = new QPushButton(text, parent);
  b->setObjectName(objectName);
  b->setAutoDefault(false);
  if (!hint.isEmpty()) b->setToolTip(hint);
  return b;
}

GivenSlant ReadSlant(NumberBoxes& read, const SiteRulesDialog::SlantBoxes& boxes, std::string_view firstCaption,
                     std::string_view secondCaption) {
  GivenSlant g;
  if (boxes.none->isChecked()) {
    g.form = GivenSlant::Form::Null;
    return g;
  }
  g.first = Optional(read, boxes.first->text(), firstCaption);
  g.second = Optional(read, boxes.second->text(), secondCaption);
  if (g.first || g.second) g.form = GivenSlant::Form::Numbers;
  return g;
}

void ShowSlant(const SiteRulesDialog::SlantBoxes& boxes, const GivenSlant& given) {
  boxes.none->setChecked(given.form == GivenSlant::Form::Null);
  boxes.first->setText(Number(given.first));
  boxes.second->setText(Number(given.second));
}

// The user's work in the CAD with the dialog out of the way as well as the window under it.
class AwayWithDialog {
 public:
  AwayWithDialog(QDialog& dialog, TForm1& form, const QString& waitingFor)
      : minimized_(dialog), away_(form, waitingFor) {}

 private:
  struct Minimized {
    explicit Minimized(QDialog& d) : dialog(&d), shown(d.isVisible()) {
      if (shown) d.showMinimized();
    }
    ~Minimized() {
      if (!shown || !dialog) return;
      dialog->showNormal();
      dialog->raise();
      dialog->activateWindow();
    }
    Minimized(const Minimized&) = delete;
    Minimized& operator=(const Minimized&) = delete;
    QPointer<QDialog> dialog;
    bool shown;
  };
  Minimized minimized_;
  TForm1::AwayInCad away_;
};

std::string KindName(SlantKind kind) {
  switch (kind) {
    case SlantKind::Road: return "道路斜線";
    case SlantKind::Neighbour: return "隣地斜線";
    case SlantKind::North: return "北側斜線";
  }
  return "";
}

// What the rules made: each rule's points, the buildings, and the readings taken.
QString StudyText(const SlantStudy& s) {
  std::string text;
  for (const SlantRule& r : s.rules) {
    text += KindName(r.kind) + " " + std::to_string(r.number) + "：測定点 " + std::to_string(r.points.size()) +
            " 点（間隔 " + FormatGeneral(r.spacing / kMetre) + " m 以下），適合建築物 " + s.buildings[r.building].name +
            "\n";
  }
  text += "解釈（特定行政庁の判断に委ねられる点は素直な読み方による）：\n";
  for (const std::string& reading : s.readings) text += "・" + reading + "\n";
  return Q(text);
}

QString RuleName(const SlantRule& r) { return Q(KindName(r.kind) + " " + std::to_string(r.number)); }

// The verdict with the point that decides it: the closest point (近接点) of least margin over
// every rule, the one failing by the most when the plan fails.
QString VerdictText(const SlantStudy& s, const SkyCheck& c) {
  int points = 0, failing = 0;
  const RuleCheck* worst = nullptr;
  for (const RuleCheck& rc : c.rules) {
    for (const PointCheck& p : rc.points) {
      ++points;
      failing += p.passes ? 0 : 1;
    }
    if (rc.closest && (!worst || *rc.points[*rc.closest].margin < *worst->points[*worst->closest].margin)) worst = &rc;
  }
  const QString asked = Q(FormatFixed(c.margin, kSkyFigureDecimals));
  QString text = QStringLiteral("天空率による判定：");
  if (c.complies()) {
    text += QStringLiteral("適合\n全 %1 測定点で計画建築物の天空率が適合建築物の天空率に余裕 %2 を加えた値以上です．")
                .arg(points)
                .arg(asked);
  } else {
    text += QStringLiteral("不適合\n%1 測定点のうち %2 点が不適合です（求める余裕 %3）．")
                .arg(points)
                .arg(failing)
                .arg(asked);
  }
  if (worst) {
    const PointCheck& p = worst->points[*worst->closest];
    text += QStringLiteral("\n%1 %2 の近接点 %3：計画 %4 / 適合 %5，差 %6")
                .arg(RuleName(s.rules[worst->rule]), worst->passes() ? QStringLiteral("適合") : QStringLiteral("不適合"),
                     Q(p.name), Q(FigureText(p.planned.rounded)), Q(FigureText(p.conforming.rounded)),
                     Q(MarginText(p.margin)));
  }
  return text;
}

}  // namespace

std::filesystem::path RulesFileBeside(const std::filesystem::path& drawing) {
  return std::filesystem::path(drawing).replace_extension(".rules.json");
}

SiteRulesDialog::SiteRulesDialog(TForm1& form, std::filesystem::path rulesFile)
    : QDialog(&form), form_(form), rulesFile_(std::move(rulesFile)) {
  setObjectName(QStringLiteral("SiteRulesDialog"));
  setWindowTitle(kTitle);
  setWindowModality(Qt::WindowModal);
  setFont(form.font());

  auto* layout = new QVBoxLayout(this);
  c_.rulesFileLabel = new QLabel(QStringLiteral("規則ファイル：") + Q(PathToUtf8(rulesFile_)), this);
  c_.rulesFileLabel->setObjectName(QStringLiteral("RulesFileLabel"));
  c_.rulesFileLabel->setWordWrap(true);
  layout->addWidget(c_.rulesFileLabel);

  auto* site = new QHBoxLayout;
  c_.selectSiteButton = Button(this, QStringLiteral("SelectSiteButton"), QStringLiteral("敷地を選択"),
                               QStringLiteral("CAD で敷地境界線の線分を選択"));
  c_.siteLabel = new QLabel(this);
  c_.siteLabel->setObjectName(QStringLiteral("SiteLabel"));
  site->addWidget(c_.selectSiteButton);
  site->addWidget(c_.siteLabel, 1);
  layout->addLayout(site);

  auto* zone = new QGroupBox(QStringLiteral("用途地域と斜線の数値（空欄は用途地域による）"), this);
  auto* zoneGrid = new QGridLayout(zone);
  c_.zoneBox = new QComboBox(zone);
  c_.zoneBox->setObjectName(QStringLiteral("ZoneBox"));
  c_.zoneBox->addItem(kNoUseZone);
  for (std::string_view name : UseZoneNames()) c_.zoneBox->addItem(Q(name));
  c_.farBox = NumberBox(zone, QStringLiteral("FarBox"));
  zoneGrid->addWidget(new QLabel(QStringLiteral("用途地域"), zone), 0, 0);
  zoneGrid->addWidget(c_.zoneBox, 0, 1, 1, 3);
  zoneGrid->addWidget(new QLabel(QStringLiteral("容積率"), zone), 0, 4);
  zoneGrid->addWidget(c_.farBox, 0, 5);
  zoneGrid->addWidget(new QLabel(QStringLiteral("%"), zone), 0, 6);
  struct Row {
    SlantBoxes* boxes;
    const char* name;
    const char* label;
    const char* first;
    const char* second;
  };
  const Row rows[] = {
      {&c_.road, "Road", "道路斜線", "勾配", "適用距離 m"},
      {&c_.neighbour, "Neighbour", "隣地斜線", "立上り m", "勾配"},
      {&c_.north, "North", "北側斜線", "立上り m", "勾配"},
  };
  int line = 1;
  for (const Row& r : rows) {
    const QString name = QString::fromLatin1(r.name);
    r.boxes->first = NumberBox(zone, name + (r.boxes == &c_.road ? QStringLiteral("SlopeBox") : QStringLiteral("RiseBox")));
    r.boxes->second =
        NumberBox(zone, name + (r.boxes == &c_.road ? QStringLiteral("RangeBox") : QStringLiteral("SlopeBox")));
    r.boxes->none = new QCheckBox(kNotApplied, zone);
    r.boxes->none->setObjectName(name + QStringLiteral("NoneBox"));
    r.boxes->none->setToolTip(QStringLiteral("この斜線を適用しない"));
    zoneGrid->addWidget(new QLabel(QString::fromUtf8(r.label), zone), line, 0);
    zoneGrid->addWidget(new QLabel(QString::fromUtf8(r.first), zone), line, 1);
    zoneGrid->addWidget(r.boxes->first, line, 2);
    zoneGrid->addWidget(new QLabel(QString::fromUtf8(r.second), zone), line, 3);
    zoneGrid->addWidget(r.boxes->second, line, 4);
    zoneGrid->addWidget(r.boxes->none, line, 5, 1, 2);
    QLineEdit* first = r.boxes->first;
    QLineEdit* second = r.boxes->second;
    connect(r.boxes->none, &QCheckBox::toggled, this, [first, second](bool none) {
      first->setEnabled(!none);
      second->setEnabled(!none);
    });
    ++line;
  }
  c_.groundBox = NumberBox(zone, QStringLiteral("GroundBox"));
  c_.groundBox->setText(QStringLiteral("0"));
  zoneGrid->addWidget(new QLabel(QStringLiteral("地盤面 m"), zone), line, 0);
  zoneGrid->addWidget(c_.groundBox, line, 2);
  layout->addWidget(zone);

  auto* edges = new QGroupBox(QStringLiteral("道路（指示しない辺は隣地）"), this);
  auto* edgeLayout = new QVBoxLayout(edges);
  auto* next = new QHBoxLayout;
  c_.roadWidthBox = NumberBox(edges, QStringLiteral("RoadWidthBox"));
  c_.roadSetbackBox = NumberBox(edges, QStringLiteral("RoadSetbackBox"));
  c_.roadSetbackBox->setText(QStringLiteral("0"));
  c_.roadCentreBox = NumberBox(edges, QStringLiteral("RoadCentreBox"));
  c_.roadCentreBox->setText(QStringLiteral("0"));
  c_.pickRoadButton = Button(edges, QStringLiteral("PickRoadButton"), QStringLiteral("道路を指示"),
                             QStringLiteral("道路に接する敷地境界線上の点を CAD で指示"));
  next->addWidget(new QLabel(QStringLiteral("幅員 m"), edges));
  next->addWidget(c_.roadWidthBox);
  next->addWidget(new QLabel(QStringLiteral("後退距離 m"), edges));
  next->addWidget(c_.roadSetbackBox);
  next->addWidget(new QLabel(QStringLiteral("路面中心 m"), edges));
  next->addWidget(c_.roadCentreBox);
  next->addWidget(c_.pickRoadButton);
  edgeLayout->addLayout(next);
  c_.edgeTable = new QTableWidget(0, kColumns, edges);
  c_.edgeTable->setObjectName(QStringLiteral("EdgeTable"));
  c_.edgeTable->setHorizontalHeaderLabels({QStringLiteral("種別"), QStringLiteral("X"), QStringLiteral("Y"),
                                           QStringLiteral("幅員 m"), QStringLiteral("後退距離 m"),
                                           QStringLiteral("路面中心 m")});
  c_.edgeTable->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
  c_.edgeTable->setSelectionBehavior(QAbstractItemView::SelectRows);
  c_.edgeTable->setSelectionMode(QAbstractItemView::SingleSelection);
  c_.edgeTable->setMinimumHeight(c_.edgeTable->horizontalHeader()->sizeHint().height() +
                                 kTableRows * c_.edgeTable->verticalHeader()->defaultSectionSize());
  edgeLayout->addWidget(c_.edgeTable);
  c_.removeEdgeButton = Button(edges, QStringLiteral("RemoveEdgeButton"), QStringLiteral("行を削除"));
  edgeLayout->addWidget(c_.removeEdgeButton, 0, Qt::AlignLeft);
  layout->addWidget(edges);

  auto* actions = new QHBoxLayout;
  c_.saveButton = Button(this, QStringLiteral("SaveRulesButton"), QStringLiteral("保存"),
                         QStringLiteral("規則ファイルを図面と同じフォルダに保存"));
  c_.insertPointsButton = Button(this, QStringLiteral("InsertPointsButton"), QStringLiteral("測定点を作図"),
                                 QStringLiteral("規則を保存し，測定点と測定線を CAD に挿入"));
  c_.insertBuildingsButton = Button(this, QStringLiteral("InsertBuildingsButton"), QStringLiteral("適合建築物を作図"),
                                    QStringLiteral("規則を保存し，適合建築物を 3D 面で CAD に挿入"));
  c_.closeButton = Button(this, QStringLiteral("CloseRulesButton"), QStringLiteral("閉じる"));
  actions->addWidget(c_.saveButton);
  actions->addWidget(c_.insertPointsButton);
  actions->addWidget(c_.insertBuildingsButton);
  actions->addStretch(1);
  actions->addWidget(c_.closeButton);
  layout->addLayout(actions);
  auto* check = new QGroupBox(QStringLiteral("天空率による判定（取得した建物を計画建築物として）"), this);
  auto* checkLayout = new QVBoxLayout(check);
  auto* checkActions = new QHBoxLayout;
  c_.skyMarginBox = NumberBox(check, QStringLiteral("SkyMarginBox"));
  c_.skyMarginBox->setText(QStringLiteral("0"));
  c_.skyMarginBox->setToolTip(QStringLiteral("計画建築物の天空率が適合建築物の天空率を上回るべき値（%）"));
  c_.skyCheckButton = Button(check, QStringLiteral("SkyCheckButton"), QStringLiteral("天空率で判定"),
                             QStringLiteral("規則を保存し，各測定点で計画建築物と適合建築物の天空率を比べる"));
  c_.insertSkyCheckButton =
      Button(check, QStringLiteral("InsertSkyCheckButton"), QStringLiteral("判定図を作図"),
             QStringLiteral("判定し，測定点の数値と各規則の近接点の天空図・求積表・建物位置確認表を CAD に挿入"));
  checkActions->addWidget(new QLabel(QStringLiteral("余裕 %"), check));
  checkActions->addWidget(c_.skyMarginBox);
  checkActions->addWidget(c_.skyCheckButton);
  checkActions->addWidget(c_.insertSkyCheckButton);
  checkActions->addStretch(1);
  checkLayout->addLayout(checkActions);
  c_.skyCheckTable = new QTableWidget(0, kCheckColumns, check);
  c_.skyCheckTable->setObjectName(QStringLiteral("SkyCheckTable"));
  c_.skyCheckTable->setHorizontalHeaderLabels({QStringLiteral("規則"), QStringLiteral("測定点"), QStringLiteral("計画"),
                                               QStringLiteral("適合"), QStringLiteral("差"), QStringLiteral("判定")});
  c_.skyCheckTable->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
  c_.skyCheckTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
  c_.skyCheckTable->setSelectionBehavior(QAbstractItemView::SelectRows);
  c_.skyCheckTable->setMinimumHeight(c_.skyCheckTable->horizontalHeader()->sizeHint().height() +
                                     kTableRows * c_.skyCheckTable->verticalHeader()->defaultSectionSize());
  checkLayout->addWidget(c_.skyCheckTable);
  layout->addWidget(check);

  c_.studyView = new QPlainTextEdit(this);
  c_.studyView->setObjectName(QStringLiteral("StudyView"));
  c_.studyView->setReadOnly(true);
  c_.studyView->setFixedHeight(c_.studyView->fontMetrics().lineSpacing() * kStudyLines);
  layout->addWidget(c_.studyView);

  connect(c_.selectSiteButton, &QPushButton::clicked, this, &SiteRulesDialog::SelectSite);
  connect(c_.pickRoadButton, &QPushButton::clicked, this, &SiteRulesDialog::PickRoadEdge);
  connect(c_.removeEdgeButton, &QPushButton::clicked, this, &SiteRulesDialog::RemoveEdge);
  connect(c_.saveButton, &QPushButton::clicked, this, &SiteRulesDialog::SaveRules);
  connect(c_.insertPointsButton, &QPushButton::clicked, this, &SiteRulesDialog::InsertMeasuringPoints);
  connect(c_.insertBuildingsButton, &QPushButton::clicked, this, &SiteRulesDialog::InsertConformingBuildings);
  connect(c_.closeButton, &QPushButton::clicked, this, &SiteRulesDialog::reject);
  connect(c_.skyCheckButton, &QPushButton::clicked, this, &SiteRulesDialog::JudgeBySkyFactor);
  connect(c_.insertSkyCheckButton, &QPushButton::clicked, this, &SiteRulesDialog::InsertSkyCheckDrawing);
  connect(c_.zoneBox, &QComboBox::currentIndexChanged, this, &SiteRulesDialog::ShowZoneNumbers);
  connect(c_.farBox, &QLineEdit::textChanged, this, &SiteRulesDialog::ShowZoneNumbers);

  c_.siteLabel->setText(QStringLiteral("敷地：未選択（作図の時に選択します）"));
  Load();
  ShowZoneNumbers();
}

SiteRulesDialog::~SiteRulesDialog() = default;

void SiteRulesDialog::Say(const QString& text) { form_.ShowMessage(text); }

void SiteRulesDialog::reject() {
  if (busy_) return;
  QDialog::reject();
}

void SiteRulesDialog::Load() {
  std::error_code ec;
  if (!std::filesystem::exists(rulesFile_, ec)) return;
  const QString lead = QStringLiteral("規則ファイルを読み込めません：") + Q(PathToUtf8(rulesFile_)) + QStringLiteral("\n");
  std::ifstream in(rulesFile_, std::ios::binary);
  if (!in) return Say(lead + Q(std::error_code(errno, std::generic_category()).message()));
  const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  const ParsedRules parsed = ParseSiteRules(text);
  if (parsed.outcome.refused()) return Say(RulesFault(lead, parsed.outcome.message));
  ShowRules(parsed.rules);
}

void SiteRulesDialog::ShowRules(const SiteRules& rules) {
  const int zone = rules.zone.use ? c_.zoneBox->findText(Q(JapaneseName(*rules.zone.use))) : 0;
  c_.zoneBox->setCurrentIndex(std::max(zone, 0));
  c_.farBox->setText(Number(rules.zone.farPercent));
  ShowSlant(c_.road, rules.zone.road);
  ShowSlant(c_.neighbour, rules.zone.neighbour);
  ShowSlant(c_.north, rules.zone.north);
  c_.groundBox->setText(Number(rules.groundM));
  c_.edgeTable->setRowCount(0);
  for (const EdgeEntry& e : rules.edges) {
    if (e.kind == EdgeKind::Road) {
      AddEdgeRow(e.kind, {Number(e.x), Number(e.y), Number(e.widthM), Number(e.setbackM), Number(e.centreHeightM)});
    } else {
      AddEdgeRow(e.kind, {Number(e.x), Number(e.y)});
    }
  }
}

void SiteRulesDialog::AddEdgeRow(EdgeKind kind, const std::vector<QString>& cells) {
  QTableWidget& table = *c_.edgeTable;
  const int row = table.rowCount();
  table.insertRow(row);
  auto* kindItem = new QTableWidgetItem(kind == EdgeKind::Road ? kRoad : kNeighbour);
  kindItem->setData(Qt::UserRole, static_cast<int>(kind));
  kindItem->setFlags(kindItem->flags() & ~Qt::ItemIsEditable);
  table.setItem(row, kKind, kindItem);
  for (int column = kX; column < kColumns; ++column) {
    const std::size_t k = static_cast<std::size_t>(column - kX);
    auto* item = new QTableWidgetItem(k < cells.size() ? cells[k] : QString());
    item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Adjacent land is named by its point alone.
    if (kind != EdgeKind::Road && column >= kWidth) item->setFlags(item->flags() & ~Qt::ItemIsEditable);
    table.setItem(row, column, item);
  }
  table.setCurrentCell(row, kWidth);
}

void SiteRulesDialog::ShowZoneNumbers() {
  const std::optional<UseZone> use = UseZoneNamed(c_.zoneBox->currentText().toStdString());
  const std::optional<double> far = ParseNumber(c_.farBox->text().toStdString());
  const ZoneSlants table = use ? SlantsOfZone(*use, far.value_or(0)) : ZoneSlants{};
  const auto open = [&](const std::string& rule, const std::string& key) {
    return std::any_of(table.open.begin(), table.open.end(),
                       [&](const std::string& o) { return o == rule || o == rule + "." + key; });
  };
  // The table's number, what the authority must give, or that the zone has no such rule.
  const auto show = [&](QLineEdit* box, const std::string& rule, const std::string& key, bool applies,
                        std::optional<double> value) {
    QString text;
    if (use) text = open(rule, key) ? kGivenByAuthority : !applies ? kNotApplied : Number(value);
    box->setPlaceholderText(text);
  };
  const auto& road = table.road;
  const auto& neighbour = table.neighbour;
  const auto& north = table.north;
  show(c_.road.first, "road", "slope", road.has_value(), road ? std::optional(road->slope) : std::nullopt);
  // The reach follows the floor-area ratio: none shown before one is given.
  show(c_.road.second, "road", "range_m", road.has_value(),
       road && far ? std::optional(road->rangeM) : std::nullopt);
  show(c_.neighbour.first, "neighbour", "rise_m", neighbour.has_value(),
       neighbour ? std::optional(neighbour->riseM) : std::nullopt);
  show(c_.neighbour.second, "neighbour", "slope", neighbour.has_value(),
       neighbour ? std::optional(neighbour->slope) : std::nullopt);
  show(c_.north.first, "north", "rise_m", north.has_value(), north ? std::optional(north->riseM) : std::nullopt);
  show(c_.north.second, "north", "slope", north.has_value(), north ? std::optional(north->slope) : std::nullopt);
}

std::optional<SiteRules> SiteRulesDialog::ReadRules() {
  NumberBoxes read;
  SiteRules r;
  r.zone.use = UseZoneNamed(c_.zoneBox->currentText().toStdString());
  r.zone.farPercent = Optional(read, c_.farBox->text(), "容積率");
  r.zone.road = ReadSlant(read, c_.road, "道路斜線の勾配", "道路斜線の適用距離");
  r.zone.neighbour = ReadSlant(read, c_.neighbour, "隣地斜線の立上り", "隣地斜線の勾配");
  r.zone.north = ReadSlant(read, c_.north, "北側斜線の立上り", "北側斜線の勾配");
  r.groundM = Optional(read, c_.groundBox->text(), "地盤面").value_or(0);
  const QTableWidget& table = *c_.edgeTable;
  for (int row = 0; row < table.rowCount(); ++row) {
    const auto cell = [&](int column) { return table.item(row, column) ? table.item(row, column)->text() : QString(); };
    const std::string at = "表の " + std::to_string(row + 1) + " 行目の";
    EdgeEntry e;
    e.kind = static_cast<EdgeKind>(table.item(row, kKind)->data(Qt::UserRole).toInt());
    e.x = read(cell(kX), at + "X");
    e.y = read(cell(kY), at + "Y");
    if (e.kind == EdgeKind::Road) {
      e.widthM = read(cell(kWidth), at + "幅員");
      e.setbackM = Optional(read, cell(kSetback), at + "後退距離").value_or(0);
      e.centreHeightM = Optional(read, cell(kCentre), at + "路面中心").value_or(0);
    }
    r.edges.push_back(e);
  }
  if (read.failed()) {
    Say(read.message());
    return std::nullopt;
  }
  // The library's checks on exactly the text the file will hold: what is used is what it reads.
  ParsedRules parsed = ParseSiteRules(SiteRulesJson(r));
  if (parsed.outcome.refused()) {
    Say(RulesFault(kRulesFault, parsed.outcome.message));
    return std::nullopt;
  }
  if (const ResolvedZone resolved = ResolveZone(parsed.rules); resolved.outcome.refused()) {
    Say(RulesFault(kRulesFault, resolved.outcome.message));
    return std::nullopt;
  }
  return std::move(parsed.rules);
}

bool SiteRulesDialog::SelectSiteInCad() {
  SelectionExport exported;
  std::vector<WindowMessage> said;
  {
    AwayWithDialog away(*this, form_, kSelectingSite);
    exported = ExportSelection(form_.link(), form_.places().Exchange(), kExportWaitMs);
    said = ExportMessages(exported);
  }
  for (const WindowMessage& m : said) form_.ShowMessage(m.text, m.caption);
  if (exported.count < 1) return false;
  std::vector<TLineEnt> segments = SelectionSegments(exported);
  SiteSides sides;
  {
    WindowRunContext ctx = form_.RunContextFor({});
    sides = TraceSiteSides(segments, ctx);
  }
  if (sides.outcome.refused()) {
    Say(QStringLiteral("敷地境界線を使えません：\n") + Q(sides.outcome.message));
    return false;
  }
  site_ = std::move(segments);
  siteSides_ = sides.sides.size();
  c_.siteLabel->setText(QStringLiteral("敷地：%1 辺").arg(siteSides_));
  return true;
}

std::optional<SlantStudy> SiteRulesDialog::MakeStudy(const SiteRules& rules) {
  NumberBoxes read;
  const double north = read(*form_.controls().Edit12, "真北");
  if (read.failed()) {
    Say(read.message());
    return std::nullopt;
  }
  SlantStudy study;
  {
    WindowRunContext ctx = form_.RunContextFor({});
    study = MakeSlantStudy({rules, north}, site_, ctx);
  }
  if (!study.outcome.done()) {
    if (study.outcome.refused()) Say(RulesFault(kRulesFault, study.outcome.message));
    return std::nullopt;
  }
  c_.studyView->setPlainText(StudyText(study));
  return study;
}

bool SiteRulesDialog::WriteRules(const SiteRules& rules) {
  if (const auto failure = WriteFileAtomically(rulesFile_, SiteRulesJson(rules))) {
    Say(QStringLiteral("規則ファイルを保存できませんでした：\n") + Q(failure->Message()));
    return false;
  }
  return true;
}

ScopedDisable SiteRulesDialog::DisableCommands() {
  return ScopedDisable({c_.selectSiteButton, c_.pickRoadButton, c_.removeEdgeButton, c_.saveButton,
                        c_.insertPointsButton, c_.insertBuildingsButton, c_.closeButton, c_.skyCheckButton,
                        c_.insertSkyCheckButton});
}

void SiteRulesDialog::SelectSite() {
  const CommandTurn turn(busy_);
  if (!turn.granted()) return;
  if (!form_.ActivateHostOrSay()) return;
  const ScopedDisable disabled = DisableCommands();
  SelectSiteInCad();
}

void SiteRulesDialog::PickRoadEdge() {
  const CommandTurn turn(busy_);
  if (!turn.granted()) return;
  if (!form_.ActivateHostOrSay()) return;
  const ScopedDisable disabled = DisableCommands();
  PickResult pick;
  {
    AwayWithDialog away(*this, form_, kPickingRoad);
    pick = form_.link().PickPoint();
  }
  for (const WindowMessage& m : PickMessages(pick)) form_.ShowMessage(m.text, m.caption);
  if (pick.status != PromptResult::Finished) return;
  AddEdgeRow(EdgeKind::Road, {Number(static_cast<double>(pick.point.x)), Number(static_cast<double>(pick.point.y)),
                              c_.roadWidthBox->text().trimmed(), c_.roadSetbackBox->text().trimmed(),
                              c_.roadCentreBox->text().trimmed()});
}

void SiteRulesDialog::RemoveEdge() {
  if (busy_) return;
  const int row = c_.edgeTable->currentRow();
  if (row >= 0) c_.edgeTable->removeRow(row);
}

void SiteRulesDialog::SaveRules() {
  const CommandTurn turn(busy_);
  if (!turn.granted()) return;
  const std::optional<SiteRules> rules = ReadRules();
  if (!rules) return;
  // With the site known, an entry far from every side or two entries on one side are found now.
  if (!site_.empty() && !MakeStudy(*rules)) return;
  if (WriteRules(*rules)) c_.studyView->appendPlainText(QStringLiteral("保存しました：") + Q(PathToUtf8(rulesFile_)));
}

std::optional<SlantLayers> SiteRulesDialog::ReadLayers() {
  const IniFile& ini = form_.settingsAsRead();
  SlantLayers layers;
  layers.lines = settings::Read(ini, settings::kSlant.linesLayer);
  layers.points = settings::Read(ini, settings::kSlant.pointsLayer);
  layers.conformingPrefix = settings::Read(ini, settings::kSlant.conformingLayer);
  layers.textHeight = TypedNumber(form_.controls().Edit38->text().toStdString());
  for (const std::string& layer : {layers.lines, layers.points, layers.conformingPrefix}) {
    if (const Outcome o = CheckLayerName(layer); o.refused()) {
      Say(Q(o.message));
      return std::nullopt;
    }
  }
  if (const Outcome o = CheckTextHeight(layers.textHeight); o.refused()) {
    Say(Q(o.message));
    return std::nullopt;
  }
  return layers;
}

void SiteRulesDialog::InsertMeasuringPoints() { InsertDrawing(Drawing::MeasuringPoints); }

void SiteRulesDialog::InsertConformingBuildings() { InsertDrawing(Drawing::ConformingBuildings); }

void SiteRulesDialog::InsertDrawing(Drawing which) {
  const CommandTurn turn(busy_);
  if (!turn.granted()) return;
  const std::optional<SiteRules> rules = ReadRules();
  if (!rules) return;
  const std::optional<SlantLayers> read = ReadLayers();
  if (!read) return;
  const SlantLayers& layers = *read;
  if (!form_.ActivateHostOrSay()) return;
  const ScopedDisable disabled = DisableCommands();
  if (site_.empty() && !SelectSiteInCad()) return;
  const std::optional<SlantStudy> study = MakeStudy(*rules);
  if (!study || !WriteRules(*rules)) return;
  // Both are in drawing coordinates: inserted exploded at the origin, each under its own spelling.
  if (which == Drawing::MeasuringPoints) {
    form_.InsertDrawingExploded(MeasuringPointsDrawing(*study, layers, form_.exportLines()), "-insERT", AtOrigin());
  } else {
    form_.InsertDrawingExploded(ConformingDrawing(*study, layers.conformingPrefix, form_.exportLines()), "-inSERT",
                                AtOrigin());
  }
}

void SiteRulesDialog::JudgeBySkyFactor() { CheckBySkyFactor(SkyCheckOutput::Verdict); }

void SiteRulesDialog::InsertSkyCheckDrawing() { CheckBySkyFactor(SkyCheckOutput::Drawing); }

void SiteRulesDialog::CheckBySkyFactor(SkyCheckOutput output) {
  const CommandTurn turn(busy_);
  if (!turn.granted()) return;
  const std::optional<SiteRules> rules = ReadRules();
  if (!rules) return;
  // The planned building is what the window has acquired, as its other sky commands take it.
  if (form_.workspace().AryBuild.empty()) return Say(kNoBuildingData);
  NumberBoxes read;
  const double margin = read(*c_.skyMarginBox, "余裕");
  const SkyPointParams sheet = form_.ReadListMapParams(read);
  if (read.failed()) return Say(read.message());
  if (const Outcome o = CheckSkyMargin(margin); o.refused()) return Say(Q(o.message));
  const std::optional<SlantLayers> layers = ReadLayers();
  if (!layers) return;
  if (!form_.ActivateHostOrSay()) return;
  const ScopedDisable disabled = DisableCommands();
  if (site_.empty() && !SelectSiteInCad()) return;
  const std::optional<SlantStudy> study = MakeStudy(*rules);
  if (!study || !WriteRules(*rules)) return;
  // A copy: the acquisition may be replaced while the CAD is waited on.
  const std::vector<TLineEnt> planned = form_.workspace().AryBuild;
  SkyCheck check;
  {
    WindowRunContext ctx = form_.RunContextFor({});
    check = CheckSkyFactors(*study, planned, {sheet.map, margin}, ctx);
  }
  if (check.outcome.stopped()) return;
  if (check.outcome.refused()) return Say(Q(check.outcome.message));
  ShowSkyCheck(*study, check);
  if (output == SkyCheckOutput::Verdict) return Say(VerdictText(*study, check));
  const Ui::TForm1& ui = form_.controls();
  const SkyCheckDrawingParams params{
      sheet,
      SkyTextParamsOf(sheet.map, {ui.Edit3->text().toStdString(), ui.Edit5->text().toStdString(),
                                  ui.Edit23->text().toStdString(), 0, ""}),
      ui.CheckBox10->isChecked(), *layers};
  SkyCheckSheets sheets;
  {
    WindowRunContext ctx = form_.RunContextFor({});
    sheets = SkyCheckDrawing(*study, check, planned, params, form_.exportLines(), ctx);
  }
  if (sheets.stopped) return;
  // In drawing coordinates, as the measuring points: exploded at the origin.
  form_.InsertDrawingExploded(sheets.drawing, "-iNSErt", AtOrigin());
}

void SiteRulesDialog::ShowSkyCheck(const SlantStudy& study, const SkyCheck& check) {
  QTableWidget& table = *c_.skyCheckTable;
  table.setRowCount(0);
  for (const RuleCheck& rc : check.rules) {
    const QString rule = RuleName(study.rules[rc.rule]);
    for (const PointCheck& p : rc.points) {
      const int row = table.rowCount();
      table.insertRow(row);
      const QString cells[kCheckColumns] = {rule,
                                            Q(p.name),
                                            Q(FigureText(p.planned.rounded)),
                                            Q(FigureText(p.conforming.rounded)),
                                            Q(MarginText(p.margin)),
                                            p.passes ? QStringLiteral("可") : QStringLiteral("否")};
      for (int column = 0; column < kCheckColumns; ++column) {
        auto* item = new QTableWidgetItem(cells[column]);
        if (column >= kCheckPlanned) item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        table.setItem(row, column, item);
      }
    }
  }
  c_.studyView->appendPlainText(VerdictText(study, check));
}

}  // namespace zole
