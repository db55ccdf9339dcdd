// Page 等時間: the compliance check of the shadow regulation (Button26) on the acquired
// buildings and a site outline selected in the CAD, with the limits of Edit50 (beyond 5 m) and
// Edit51 (beyond 10 m); the verdict is said and the drawing inserted at the origin.

#include <cmath>

#include "app/form1.h"
#include "dxf/reader.h"
#include "dxf/segments.h"
#include "evaluation/compliance.h"
#include "geometry/number_text.h"
#include "geometry/sun.h"
#include "host/selection_export.h"
#include "ui_form1.h"

namespace zole {

namespace {

constexpr double kMetre = 1000;
constexpr int kDefaultEvaluation = 1;  // "30秒", RadioGroup5's item when none is chosen
const QString kNoBuildings = QStringLiteral("基準データが作成されていません．");

QString Q(const std::string& text) { return QString::fromStdString(text); }

// The study's inputs as the equal-time diagram reads them (pages 時刻 and 等時間).
ComplianceParams ReadComplianceParams(NumberBoxes& read, const Ui::TForm1& ui) {
  ComplianceParams p;
  p.where.site = ReadSite(read, ui);
  const int season = ui.RadioGroup1->itemIndex();
  p.where.season = season >= 0 && season <= 2 ? static_cast<Season>(season) : Season::Winter;
  p.where.fromHour = read(*ui.Edit2, "開始時刻");
  p.where.toHour = read(*ui.Edit7, "終了時刻");
  p.where.planeHeight = read(*ui.Edit4, "測定面の高さ") * kMetre;
  p.limits = {read(*ui.Edit50, "5 m の規制時間"), read(*ui.Edit51, "10 m の規制時間")};
  const int evaluation = ui.RadioGroup5->itemIndex();
  p.evaluation = static_cast<EvaluationStep>(evaluation >= 0 && evaluation <= 2 ? evaluation : kDefaultEvaluation);
  p.smooth = ui.CheckBox8->isChecked();
  p.smoothing = ui.UpDown5->position();
  p.textHeight = ui.Edit38->text().toStdString();
  p.layer = ui.Edit28->text().toStdString();
  return p;
}

std::string Signed(double hours) { return (hours < 0 ? "-" : "") + FormatTimeSeconds(std::fabs(hours)); }

// The verdict with the worst figures of each line and of the mesh beyond it.
std::string VerdictMessage(const ComplianceResult& r) {
  std::string text = r.Verdict();
  for (const LineCheck& l : r.lines) {
    text += "\n" + FormatGeneral(l.distance / kMetre) + " m ライン：最大 " + FormatTimeSeconds(l.worst.hours) + "（規制 " +
            FormatGeneral(l.limit) + " 時間、余裕 " + Signed(l.margin()) + "）";
  }
  for (const RegionCheck& g : r.region) {
    text += "\n" + FormatGeneral(g.distance / kMetre) + " m の外側：";
    text += g.worst ? "規制時間以上 " + std::to_string(g.cells) + " セル、最大 " + FormatTimeSeconds(g.worst->hours)
                    : std::string("規制時間以上のセルなし");
  }
  return text;
}

}  // namespace

void TForm1::ConnectCheck() { connect(ui->Button26, &QPushButton::clicked, this, &TForm1::Button26Click); }

void TForm1::Button26Click() {
  const CommandTurn turn(commandRunning_);
  if (!turn.granted()) return;
  if (ws.AryBuild.empty()) return ShowMessage(kNoBuildings);
  NumberBoxes read;
  const ComplianceParams p = ReadComplianceParams(read, *ui);
  if (read.failed()) return ShowMessage(read.message());
  if (const Outcome o = CheckComplianceParams(p); o.refused()) return ShowMessage(Q(o.message));
  if (!ActivateHostOrSay()) return;
  const ScopedDisable busy({ui->Button2, ui->Button3, ui->Button17, ui->Button4, ui->Button5, ui->Button6,
                            ui->Button8, ui->Button9, ui->Button11, ui->Button26});
  SelectionExport exported;
  {
    AwayInCad away(*this);
    exported = ExportSelection(link_, places_.Exchange(), kExportWaitMs);
  }
  for (const WindowMessage& m : ExportMessages(exported)) ShowMessage(m.text, m.caption);
  if (exported.count < 1) return;
  const std::vector<TLineEnt> site = ConvertToLines(exported.drawing, kChordsPerTurn, false);
  ComplianceResult result;
  {
    LabelledRunContext ctx(*this, *ui->Label2, {ui->Button7});
    result = CheckCompliance(p, site, ws, mesh_, ctx);
  }
  if (result.outcome.stopped()) return;
  if (result.outcome.refused()) return ShowMessage(Q(result.outcome.message));
  InsertDrawingExploded(ComplianceDrawing(result, p, ExportLines), "-INsERT", AtOrigin());
  ShowMessage(Q(VerdictMessage(result)));
}

}  // namespace zole
